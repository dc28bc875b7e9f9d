#include "support/process_resources.h"

#include <filesystem>

namespace nodequest::test {
namespace {

long entries(const char* folder) {
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

}  // namespace

long ThreadCount() {
    return entries("/proc/self/task");
}

long OpenHandleCount() {
    return entries("/proc/self/fd");
}

}  // namespace nodequest::test
