#pragma once

#include <string>
#include <string_view>

namespace nodequest::sim {

// Finds the first firmware version string in a file that streams past in pieces, as a device learns
// what it is being upgraded to: "V" after a byte that is no letter or digit, then numbers joined by
// dots, at least two of them ("V2.1" or "V2.1.0"). Only a few bytes are held, however large the file.
class VersionScan {
  public:
    void feed(std::string_view bytes);
    // The version found so far; the file's end also ends a version running up to it.
    std::string found() const;

  private:
    void take(char byte);
    bool candidateComplete() const;

    static constexpr std::size_t kLongest = 32;
    std::string m_found;
    std::string m_candidate;
    bool m_afterWordByte = false;
};

}  // namespace nodequest::sim
