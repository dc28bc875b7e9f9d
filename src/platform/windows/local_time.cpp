#include "platform/local_time.h"

namespace nodequest {

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    localtime_s(&local, &when);
    return local;
}

}  // namespace nodequest
