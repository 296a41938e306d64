/*
 * Local time, a monotonic millisecond count and sleeping, over the C and POSIX clocks.
 */
#include "platform/clock.h"

#include <ctime>

namespace lumo {

LocalTime LocalTimeNow() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

int64_t MonotonicMilliseconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void SleepMilliseconds(int32_t milliseconds) {
  if (milliseconds <= 0) return;
  timespec ts{milliseconds / 1000, long(milliseconds % 1000) * 1000000L};
  // When a signal interrupts nanosleep, it writes the time still left into ts, so the loop sleeps
  // only the remainder.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

}  // namespace lumo
