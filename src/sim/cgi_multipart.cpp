/*
 * Turns a streamed multipart/form-data body of declared length into a ReceivedUpload. feed clips
 * input to that length and fills the head buffer until readHead finds the part header. After that,
 * feedFile hashes and version-scans exactly the counted file bytes and keeps the rest as the tail
 * that finish checks.
 */
#include "sim/cgi_multipart.h"

#include "common/sha256.h"

namespace nodequest::sim {
namespace {

constexpr std::size_t kHeadLimit = 8192;

// The quoted value after `key` in a header line ("" when absent).
std::string quotedAfter(std::string_view line, std::string_view key) {
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos) {
        return {};
    }
    const std::size_t start = at + key.size();
    const std::size_t end = line.find('"', start);
    return end == std::string_view::npos ? std::string() : std::string(line.substr(start, end - start));
}

}  // namespace

std::string BoundaryOf(std::string_view contentType) {
    const std::size_t at = contentType.find("boundary=");
    // Takes everything after "boundary=" to the end, so "multipart/form-data; boundary=XyZ" gives
    // "XyZ"; quotes or a later parameter would stay in it.
    return at == std::string_view::npos ? std::string() : std::string(contentType.substr(at + 9));
}

MultipartReceiver::MultipartReceiver(std::string_view contentType, std::size_t contentLength)
    : m_length(contentLength) {
    m_upload.boundary = BoundaryOf(contentType);
}

void MultipartReceiver::feed(std::string_view bytes) {
    // Bytes past the declared length are dropped, which keeps m_received at most m_length.
    bytes = bytes.substr(0, m_length - m_received);
    m_received += bytes.size();
    if (m_inFile) {
        feedFile(bytes);
        return;
    }
    m_head.append(bytes.substr(0, kHeadLimit));
    readHead();
}

void MultipartReceiver::readHead() {
    const std::size_t end = m_head.find("\r\n\r\n");
    if (end == std::string::npos) {
        return;
    }
    const std::string opening = "--" + m_upload.boundary + "\r\n";
    const std::string closing = "\r\n--" + m_upload.boundary + "--\r\n";
    const std::size_t headSize = end + 4;
    // Until the head starts with the opening boundary line and the length leaves room for the
    // closing line, nothing counts as file bytes, and finish then reports the upload incomplete.
    if (m_upload.boundary.empty() || m_head.compare(0, opening.size(), opening) != 0 ||
        m_length < headSize + closing.size()) {
        return;
    }
    const std::string_view disposition(m_head.data() + opening.size(), end - opening.size());
    if (disposition.rfind("Content-Disposition: form-data; name=\"", 0) != 0) {
        return;
    }
    m_upload.partName = quotedAfter(disposition, "name=\"");
    m_upload.fileName = quotedAfter(disposition, "filename=\"");
    m_inFile = true;
    // The file size is whatever lies between the head and the closing line; e.g. length 1000, a
    // 150-byte head and boundary "b" (9-byte closing line) give 841.
    m_fileLeft = m_length - headSize - closing.size();
    m_upload.size = m_fileLeft;
    const std::string rest = m_head.substr(headSize);
    m_head.clear();
    feedFile(rest);
}

void MultipartReceiver::feedFile(std::string_view bytes) {
    const std::size_t fileBytes = std::min(bytes.size(), m_fileLeft);
    m_hash.update(bytes.substr(0, fileBytes));
    m_version.feed(bytes.substr(0, fileBytes));
    m_fileLeft -= fileBytes;
    m_tail.append(bytes.substr(fileBytes));
}

ReceivedUpload MultipartReceiver::finish() {
    m_upload.sha256 = m_hash.finishHex();
    m_upload.version = m_version.found();
    m_upload.complete = m_inFile && m_received == m_length && m_fileLeft == 0 &&
                        m_tail == "\r\n--" + m_upload.boundary + "--\r\n";
    return m_upload;
}

}  // namespace nodequest::sim
