#include "platform/log.h"

#include <cstdio>

#include "platform/utf8_path.h"

namespace nodequest {

void Log::printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
}

void Log::vprintf(const char* format, va_list args) {
    va_list sizing;
    va_copy(sizing, args);
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    if (length < 0) {
        return;
    }
    std::string entry(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(entry.data(), entry.size(), format, args);
    entry.resize(static_cast<size_t>(length));
    append(entry);
}

void Log::append(const std::string& entry) {
    std::lock_guard lock(m_mutex);
    m_entries.push_back(entry);
    if (m_mirror.is_open()) {
        m_mirror << entry;
        if (entry.empty() || entry.back() != '\n') {
            m_mirror << '\n';
        }
        m_mirror.flush();
    }
}

bool Log::mirrorTo(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_mirror.open(PathFromUtf8(path), std::ios::app);
    return m_mirror.is_open();
}

std::vector<std::string> Log::entries() const {
    std::lock_guard lock(m_mutex);
    return m_entries;
}

std::string Log::text() const {
    std::lock_guard lock(m_mutex);
    std::string all;
    for (const auto& entry : m_entries) {
        all += entry;
    }
    return all;
}

bool Log::contains(const std::string& fragment) const {
    std::lock_guard lock(m_mutex);
    for (const auto& entry : m_entries) {
        if (entry.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void Log::clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

}  // namespace nodequest
