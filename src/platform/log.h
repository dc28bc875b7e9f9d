#pragma once

#include <cstdarg>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace nodequest {

// The diagnostic log memo. Every subsystem appends printf-style entries in the order they happen;
// entries are kept for the whole run and optionally mirrored to a file. Workers log too, so appends
// are serialised.
class Log {
  public:
    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Appends one formatted entry. The format carries its own line breaks, as the entries do.
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void vprintf(const char* format, va_list args);
    void append(const std::string& entry);

    // Mirrors every later entry to the file; false when it cannot be opened.
    bool mirrorTo(const std::string& path);

    std::vector<std::string> entries() const;
    std::string text() const;
    bool contains(const std::string& fragment) const;
    void clear();

  private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_entries;
    std::ofstream m_mirror;
};

}  // namespace nodequest
