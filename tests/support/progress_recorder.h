#pragma once

#include <string>
#include <vector>

#include "deviceops/upload_progress.h"

namespace nodequest::testing_support {

// Keeps every progress step, label and notice an upload reports, in order.
class ProgressRecorder : public UploadProgressSink {
  public:
    void progressChanged(int position) override { positions.push_back(position); }
    void labelChanged(const std::string& text) override { labels.push_back(text); }
    void noticeShown(const std::string& text) override { notices.push_back(text); }
    std::vector<int> positions;
    std::vector<std::string> labels;
    std::vector<std::string> notices;
};

}  // namespace nodequest::testing_support
