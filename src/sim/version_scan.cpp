#include "sim/version_scan.h"

#include <cctype>

namespace nodequest::sim {

void VersionScan::feed(std::string_view bytes) {
    for (const char byte : bytes) {
        if (!m_found.empty()) {
            return;
        }
        take(byte);
    }
}

std::string VersionScan::found() const {
    return m_found.empty() && candidateComplete() ? m_candidate : m_found;
}

bool VersionScan::candidateComplete() const {
    return m_candidate.size() >= 4 && std::isdigit(static_cast<unsigned char>(m_candidate.back())) &&
           m_candidate.find('.') != std::string::npos;
}

void VersionScan::take(char byte) {
    const bool afterWordByte = m_afterWordByte;
    m_afterWordByte = std::isalnum(static_cast<unsigned char>(byte)) != 0;
    const bool digit = std::isdigit(static_cast<unsigned char>(byte)) != 0;
    if (!m_candidate.empty()) {
        const char last = m_candidate.back();
        const bool continues = (digit && m_candidate.size() < kLongest) ||
                               (byte == '.' && std::isdigit(static_cast<unsigned char>(last)));
        if (continues) {
            m_candidate += byte;
            return;
        }
        if (!m_afterWordByte && candidateComplete()) {
            m_found = m_candidate;
            return;
        }
        m_candidate.clear();
    }
    if (byte == 'V' && !afterWordByte) {
        m_candidate = "V";
    }
}

}  // namespace nodequest::sim
