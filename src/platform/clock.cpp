#include "platform/clock.h"

#include <ctime>

namespace korvanth {

TimeOfDay readTimeOfDay() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    TimeOfDay time;
    time.hours = local.tm_hour;
    time.minutes = local.tm_min;
    // A leap second reads as the last second of the minute.
    time.seconds = local.tm_sec > 59 ? 59 : local.tm_sec;
    time.hundredths = static_cast<int>(now.tv_nsec / 10000000);
    return time;
}

}  // namespace korvanth
