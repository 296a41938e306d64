#pragma once
// The timing of a video file of the 影像框: its frame period and frame count, read from the
// main header at the start of an AVI file ("RIFF" … "AVI " "LIST" … "hdrl" "avih"). The
// system's animation control plays a file only at its own rate; the unit steps through the
// frames itself at another 播放速率, and needs these two numbers for it.
#include <cstddef>
#include <cstdint>

namespace lumo::units {

struct AviTiming {
  uint32_t microsecondsPerFrame = 0;
  uint32_t frames = 0;
};

// The number of leading bytes of a file that hold the main header.
inline constexpr size_t kAviHeaderBytes = 64;

// False when the bytes do not start an AVI file with a main header, or its period or frame
// count is 0.
bool ReadAviTiming(const uint8_t* data, size_t size, AviTiming* out);

// The period of one frame played at `rate` times the file's speed, in milliseconds (at least
// 1, at most a minute).
uint32_t FramePeriodMs(const AviTiming& timing, double rate);

}  // namespace lumo::units
