#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/sha256.h"
#include "sim/version_scan.h"

namespace nodequest::sim {

// What a simulated device made of one multipart upload.
struct ReceivedUpload {
    std::string path;  // request target without the query
    std::string boundary;
    std::string partName;
    std::string fileName;
    std::size_t size = 0;
    std::string sha256;     // lowercase hex of the file bytes
    bool complete = false;  // the whole body arrived and closed with its boundary
    std::string version;    // the first version string in the file bytes (see VersionScan), "" when none
};

// Reads a multipart/form-data body of known length as it streams in, the way a small embedded web
// server does: the part header up to its empty line, then the file bytes up to the closing boundary
// line, hashed on the way and never kept.
class MultipartReceiver {
  public:
    MultipartReceiver(std::string_view contentType, std::size_t contentLength);
    MultipartReceiver(const MultipartReceiver&) = delete;
    MultipartReceiver& operator=(const MultipartReceiver&) = delete;

    void feed(std::string_view bytes);
    std::size_t received() const { return m_received; }
    bool wantsMore() const { return m_received < m_length; }
    ReceivedUpload finish();

  private:
    void readHead();
    void feedFile(std::string_view bytes);

    std::size_t m_length;
    std::size_t m_received = 0;
    std::string m_head;  // the part header while it is still incomplete
    bool m_inFile = false;
    std::size_t m_fileLeft = 0;
    std::string m_tail;  // what follows the file bytes
    ReceivedUpload m_upload;
    Sha256 m_hash;
    VersionScan m_version;
};

// The boundary parameter of a multipart Content-Type value, "" when absent.
std::string BoundaryOf(std::string_view contentType);

}  // namespace nodequest::sim
