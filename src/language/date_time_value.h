#pragma once
// The date-time value of statement code: a double counting days since 1899-12-30, whose
// fraction is the time of day (for days before that date the fraction still counts forward
// from midnight).
#include <cstdint>

namespace lumo {

struct DateTimeFields {
  int32_t year = 1899, month = 12, day = 30;
  int32_t hour = 0, minute = 0, second = 0;
};

// Splits a value into its fields, rounded to the second; false for values that are not finite
// or lie outside the years 100 to 9999.
bool SplitDateTime(double value, DateTimeFields* out);
// The value of the fields (no normalisation; the fields must be in range).
double JoinDateTime(const DateTimeFields& f);

}  // namespace lumo
