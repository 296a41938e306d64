#pragma once
// The wall clock and pauses, for the run time's time commands.
#include <cstdint>

namespace lumo {

struct LocalTime {
  int32_t year = 0, month = 0, day = 0;
  int32_t hour = 0, minute = 0, second = 0;
};

// The local date and time now.
LocalTime LocalTimeNow();
// A clock that only moves forward, in milliseconds from an unspecified start: for bounds on
// waits.
int64_t MonotonicMilliseconds();
// Pauses the calling thread (negative counts as 0).
void SleepMilliseconds(int32_t milliseconds);

}  // namespace lumo
