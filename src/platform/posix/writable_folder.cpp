#include "platform/writable_folder.h"

#include <unistd.h>

namespace nodequest {

bool IsWritableFolder(const std::filesystem::path& folder) {
    return ::access(folder.c_str(), W_OK) == 0;
}

}  // namespace nodequest
