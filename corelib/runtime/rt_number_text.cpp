#include "runtime/rt_number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lumo::rt {

namespace {

// A finite, non-negative number rounded to `significant` significant digits: its digits
// without trailing zeros ("0" for zero) and the decimal exponent of the first one
// (123.4 is "1234" with exponent 2).
struct Rounded {
  std::string digits;
  int exponent = 0;
};

Rounded RoundToSignificant(double v, int significant) {
  Rounded r;
  if (v == 0) {
    r.digits = "0";
    return r;
  }
  // "%.*e" rounds correctly: d.ddd...e±XX (the exponent has two or more digits).
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", std::clamp(significant, 1, 17) - 1, v);
  const char* p = buf;
  for (; *p && *p != 'e' && *p != 'E'; ++p)
    if (*p >= '0' && *p <= '9') r.digits += *p;
  if (*p) r.exponent = std::atoi(p + 1);
  while (r.digits.size() > 1 && r.digits.back() == '0') r.digits.pop_back();
  return r;
}

}  // namespace

std::string NumberText(double v, int significant) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  if (v == 0) return "0";
  // A whole number below 10^15 is written with all its digits: every one of them is exact.
  if (v == std::trunc(v) && std::fabs(v) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  const Rounded r = RoundToSignificant(std::fabs(v), significant);
  std::string out = v < 0 ? "-" : "";
  const std::string& d = r.digits;
  if (r.exponent < -4 || r.exponent >= significant) {
    out += d[0];
    if (d.size() > 1) out += "." + d.substr(1);
    const int e = std::abs(r.exponent);
    out += r.exponent < 0 ? "e-" : "e+";
    if (e < 10) out += '0';
    return out + std::to_string(e);
  }
  if (r.exponent < 0) return out + "0." + std::string(size_t(-r.exponent - 1), '0') + d;
  const size_t whole = size_t(r.exponent) + 1;
  if (d.size() <= whole) return out + d + std::string(whole - d.size(), '0');
  return out + d.substr(0, whole) + "." + d.substr(whole);
}

void DecimalDigits(double v, std::string* whole, std::string* fraction) {
  if (v >= 1e15) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    *whole = buf;
    fraction->clear();
    return;
  }
  const Rounded r = RoundToSignificant(v, kDoubleDigits);
  if (r.digits == "0") {
    *whole = "0";
    fraction->clear();
  } else if (r.exponent < 0) {
    *whole = "0";
    *fraction = std::string(size_t(-r.exponent - 1), '0') + r.digits;
  } else {
    const size_t n = size_t(r.exponent) + 1;
    *whole = r.digits.substr(0, std::min(n, r.digits.size()));
    whole->resize(n, '0');
    *fraction = r.digits.size() > n ? r.digits.substr(n) : std::string();
  }
}

}  // namespace lumo::rt
