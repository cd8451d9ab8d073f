#include "platform/clock.h"

#include <ctime>

#include "platform/signals.h"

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

bool sleepFor(int milliseconds) {
    timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0) {
        if (pendingSignal() != 0) return true;
    }
    return false;
}

}  // namespace korvanth
