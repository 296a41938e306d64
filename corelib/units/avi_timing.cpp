/*
 * Parses the fixed-offset start of an AVI file for its frame period and frame count, and turns the
 * period into a timer interval for a chosen playback rate.
 */
#include "units/avi_timing.h"

#include <algorithm>
#include <cstring>

#include "base/le.h"

namespace lumo::units {

bool ReadAviTiming(const uint8_t* data, size_t size, AviTiming* out) {
  // RIFF size "AVI " | LIST size "hdrl" | "avih" size | dwMicroSecPerFrame … dwTotalFrames (+16)
  constexpr size_t kHeader = 32;
  // The period sits at byte 32 and the frame count 16 bytes later, so 52 bytes are the minimum.
  if (!data || size < kHeader + 20) return false;
  if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "AVI ", 4) != 0 ||
      std::memcmp(data + 12, "LIST", 4) != 0 || std::memcmp(data + 20, "hdrl", 4) != 0 ||
      std::memcmp(data + 24, "avih", 4) != 0 || LoadLE32(data + 28) < 20)
    return false;
  AviTiming t;
  t.microsecondsPerFrame = LoadLE32(data + kHeader);
  t.frames = LoadLE32(data + kHeader + 16);
  if (t.microsecondsPerFrame == 0 || t.frames == 0) return false;
  *out = t;
  return true;
}

uint32_t FramePeriodMs(const AviTiming& timing, double rate) {
  // A zero, negative or NaN rate counts as 1. For example, 66667 microseconds at rate 2 gives 33
  // ms.
  if (!(rate > 0)) rate = 1;
  const double ms = double(timing.microsecondsPerFrame) / 1000.0 / rate;
  return uint32_t(std::clamp(ms, 1.0, 60000.0));
}

}  // namespace lumo::units
