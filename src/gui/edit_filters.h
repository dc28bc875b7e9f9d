#pragma once

#include "netconfig/text_filters.h"

class QLineEdit;

namespace nodequest::gui {

using TextFilter = FilteredText (*)(std::string_view text, int caret);

// Every text the edit takes, typed or set, passes the filter; the caret moves back by what was removed.
void FilterOnChange(QLineEdit* edit, TextFilter filter);

}  // namespace nodequest::gui
