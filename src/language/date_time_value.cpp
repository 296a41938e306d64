/*
 * Converts between the date-time double and civil fields. Civil dates become day counts from
 * 1970-01-01 through a March-based, 400-year-era calendar computation, and kEpochOffset shifts
 * those counts to the value's own zero day, 1899-12-30. The time of day is rounded to whole
 * seconds on the way out.
 */
#include "language/date_time_value.h"

#include <cmath>

namespace lumo {

namespace {

// Days from 1970-01-01 of a civil date and back (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Counting the year from March puts the leap day at its end; an era of 400 years is always
  // 146097 days.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int32_t* y, int32_t* m, int32_t* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *d = int32_t(doy - (153 * mp + 2) / 5 + 1);
  *m = int32_t(mp < 10 ? mp + 3 : mp - 9);
  *y = int32_t(yoe + era * 400 + (*m <= 2));
}

// Negative: 1899-12-30 lies 25569 days before 1970-01-01.
const int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);  // relative to 1970-01-01
// Values beyond year 9999 or before year 100.
constexpr double kMaxDays = 2958465.99999;
constexpr double kMinDays = -657434.99999;

}  // namespace

bool SplitDateTime(double value, DateTimeFields* out) {
  if (!std::isfinite(value) || value > kMaxDays || value < kMinDays) return false;
  // Truncation goes toward zero, and the fraction is taken as its absolute value, so -1.25 gives
  // day -1 and 06:00, that is 1899-12-29 06:00.
  double whole = std::trunc(value);
  double fraction = std::fabs(value - whole);
  int64_t days = int64_t(whole);
  int64_t seconds = int64_t(std::llround(fraction * 86400.0));
  // Rounding can reach a full day (a fraction of 0.999999 rounds to 86400 seconds), which is
  // carried into the day count.
  if (seconds >= 86400) {
    seconds -= 86400;
    ++days;
  }
  CivilFromDays(days + kEpochOffset, &out->year, &out->month, &out->day);
  out->hour = int32_t(seconds / 3600);
  out->minute = int32_t(seconds / 60 % 60);
  out->second = int32_t(seconds % 60);
  return true;
}

double JoinDateTime(const DateTimeFields& f) {
  int64_t days = DaysFromCivil(f.year, f.month, f.day) - kEpochOffset;
  double time = (f.hour * 3600.0 + f.minute * 60.0 + f.second) / 86400.0;
  // Before the zero day the time is subtracted, so 1899-12-29 06:00 gives -1 - 0.25 = -1.25, the
  // value SplitDateTime splits back.
  return days >= 0 ? double(days) + time : double(days) - time;
}

}  // namespace lumo
