/*
 * Checks stored file names and walks a resource-200 payload. LumoWalkPayload collects its findings
 * in a local LumoPayloadWalk, which is copied to out on every return, and bounds each read by
 * size. It hands each complete entry with a safe name to the callback, marking the core library by
 * name.
 */
#include "payload_walk.h"

/* Little-endian 32-bit value; the caller has checked that four bytes are there. */
static uint32_t LoadLE32(const uint8_t* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

/* A lead byte is 0x81 to 0xFE and a trail byte is 0x40 to 0xFE without 0x7F, so a trail may be
   0x5C or 0x7C. */
static int IsLeadByte(uint8_t c) { return c >= 0x81 && c <= 0xFE; }
static int IsTrailByte(uint8_t c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

static uint8_t AsciiLower(uint8_t c) { return (c >= 'A' && c <= 'Z') ? (uint8_t)(c + 32) : c; }

/* Whether the first `length` bytes of `s` equal the lower-case ASCII `word`, in any case. */
static int EqualsIgnoringCase(const uint8_t* s, size_t length, const char* word) {
  /* word must be lower case. The match holds only when word ends exactly at length, so "cons"
     against "con" fails. */
  size_t i = 0;
  for (; i < length; ++i) {
    if (word[i] == 0 || AsciiLower(s[i]) != (uint8_t)word[i]) return 0;
  }
  return word[i] == 0;
}

/* Whether the part of a name before its first dot (trailing blanks ignored) is a device. */
static int IsDeviceName(const uint8_t* s, size_t length) {
  static const char* const kDevices[] = {"con", "prn", "aux", "nul"};
  static const char* const kNumbered[] = {"com", "lpt"};
  size_t base = 0, i;
  while (base < length && s[base] != '.') ++base;
  while (base > 0 && s[base - 1] == ' ') --base;
  /* The base stops at the first dot and drops trailing blanks, so "NUL .txt" gives the base "NUL"
     and is a device. */
  for (i = 0; i < sizeof kDevices / sizeof kDevices[0]; ++i) {
    if (EqualsIgnoringCase(s, base, kDevices[i])) return 1;
  }
  if (base == 4 && s[3] >= '1' && s[3] <= '9') {
    for (i = 0; i < sizeof kNumbered / sizeof kNumbered[0]; ++i) {
      if (EqualsIgnoringCase(s, 3, kNumbered[i])) return 1;
    }
  }
  return 0;
}

int LumoStoredNameIsSafe(const char* name, size_t length, size_t maxNameBytes) {
  const uint8_t* s = (const uint8_t*)name;
  size_t i = 0;
  int onlyDots = 1;
  if (length == 0 || length > maxNameBytes) return 0;
  while (i < length) {
    uint8_t c = s[i];
    if (IsLeadByte(c)) {
      /* A double-byte character: its trail byte may be 0x5C, which is no separator here. */
      if (i + 1 >= length || !IsTrailByte(s[i + 1])) return 0;
      onlyDots = 0;
      i += 2;
      continue;
    }
    if (c < 0x20 || c == 0x7F || c == 0x80 || c == 0xFF) return 0;
    switch (c) {
      case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
        return 0;
      case '.':
        /* A single dot passes but leaves onlyDots set, so a name of dots alone is refused after
           the loop. Two dots in a row are refused at once. */
        if (i + 1 < length && s[i + 1] == '.') return 0;
        break;
      default:
        onlyDots = 0;
        break;
    }
    ++i;
  }
  if (onlyDots) return 0;
  return !IsDeviceName(s, length);
}

int LumoIsCoreLibraryName(const char* name, size_t length) {
  return length >= 7 && EqualsIgnoringCase((const uint8_t*)name, 6, "tamrin") && name[6] == '.';
}

int LumoWalkPayload(const uint8_t* payload, size_t size, size_t maxNameBytes,
                    LumoPayloadEntryFn fn, void* context, LumoPayloadWalk* out) {
  size_t pos;
  LumoPayloadWalk walk = {LUMO_WALK_EMPTY, 0, 0, 0, 0, 0};
  if (payload == 0 || size == 0) {
    *out = walk;
    return walk.status;
  }
  /* size is at least 1 here, so the check below that subtracts 1 cannot wrap. A standalone payload
     needs six bytes: the mode, the four-byte build number and the first marker. */
  walk.mode = payload[0];
  if (walk.mode == 0) {
    walk.status = LUMO_WALK_INSTALLED;
    *out = walk;
    return walk.status;
  }
  /* Mode byte, build number, first marker. */
  if (size - 1 < 4 + 1) {
    walk.status = LUMO_WALK_TRUNCATED;
    *out = walk;
    return walk.status;
  }
  walk.coreBuild = LoadLE32(payload + 1);
  pos = 5;
  if (payload[pos] == 0) {
    walk.status = LUMO_WALK_NO_FILES;
    *out = walk;
    return walk.status;
  }
  for (;;) {
    size_t nameStart, nameEnd, left;
    uint32_t dataSize;
    const char* name;
    size_t nameLength;
    int compressed;
    if (pos >= size) {
      walk.status = LUMO_WALK_TRUNCATED;
      break;
    }
    if (payload[pos] == 0) {
      walk.status = LUMO_WALK_DONE;
      break;
    }
    /* Any non-zero marker starts an entry. The name ends at the next zero byte, which stays in the
       payload, so entry.name is zero-terminated. */
    nameStart = pos + 1;
    nameEnd = nameStart;
    while (nameEnd < size && payload[nameEnd] != 0) ++nameEnd;
    /* The terminator and the size field must both be there. */
    if (nameEnd >= size || size - nameEnd - 1 < 4) {
      walk.status = LUMO_WALK_TRUNCATED;
      break;
    }
    dataSize = LoadLE32(payload + nameEnd + 1);
    /* Example: marker 1 at 5, name "a", size 2, two data bytes. pos goes from 5 to 12, then to 14,
       where a zero marker ends the walk with DONE. */
    pos = nameEnd + 1 + 4;
    left = size - pos;
    if (dataSize > left) {
      walk.status = LUMO_WALK_TRUNCATED;
      break;
    }
    name = (const char*)payload + nameStart;
    nameLength = nameEnd - nameStart;
    compressed = nameLength > 0 && name[0] == '@';
    if (compressed) {
      ++name;
      --nameLength;
    }
    if (LumoStoredNameIsSafe(name, nameLength, maxNameBytes)) {
      LumoPayloadEntry entry;
      entry.name = name;
      entry.nameLength = nameLength;
      entry.compressed = compressed;
      entry.isCore = LumoIsCoreLibraryName(name, nameLength);
      entry.data = payload + pos;
      entry.size = dataSize;
      if (entry.isCore) walk.coreName = name;
      ++walk.entries;
      if (fn) fn(context, &entry);
    } else {
      ++walk.skipped;
    }
    /* dataSize is at most left, so pos never passes size. Refused entries advance here too. */
    pos += dataSize;
  }
  *out = walk;
  return walk.status;
}
