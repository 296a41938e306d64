/*
 * Reads the local wall-clock time and a monotonic millisecond count, and sleeps through Win32; a
 * non-positive sleep length returns at once.
 */
#include "platform/clock.h"

#include <windows.h>

namespace lumo {

LocalTime LocalTimeNow() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

int64_t MonotonicMilliseconds() { return int64_t(GetTickCount64()); }

void SleepMilliseconds(int32_t milliseconds) {
  if (milliseconds > 0) Sleep(DWORD(milliseconds));
}

}  // namespace lumo
