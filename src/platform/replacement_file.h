#pragma once

#include <filesystem>
#include <string_view>

namespace nodequest {

// Permission bits of a new file (POSIX numbering): readable and writable by its owner only.
constexpr unsigned kOwnerReadWrite = 0600;

// A file written under a temporary name in its destination's folder and renamed over the destination only
// once every byte is on disk, so a failed write (a full disk, a lost share) never leaves a half-written
// file in place of a good one.
class ReplacementFile {
  public:
    // Creates the temporary file with the permission bits `mode` (less the process's umask); isOpen()
    // tells whether that worked. On Windows, a mode without group and other bits gives the file an access
    // list naming this account alone, and the file is not created when that cannot be set.
    explicit ReplacementFile(std::filesystem::path destination, unsigned mode = 0666);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    // Removes the temporary file unless it was committed.
    ~ReplacementFile();

    bool isOpen() const { return m_descriptor >= 0; }
    // A failed write is remembered and makes the commit fail.
    void write(std::string_view bytes);
    // Flushes and closes the file and renames it over the destination; false when anything failed since
    // the file was created, the destination then being left as it was.
    bool commit();

  private:
    bool closeFile();

    std::filesystem::path m_destination;
    std::filesystem::path m_temporary;
    int m_descriptor = -1;
    bool m_failed = false;
};

}  // namespace nodequest
