/*
 * Splits the loader stub's command line into the text handed on and an optional /lib"..." library
 * path. Both public functions run one SplitLine over an index-based reader, then turn its offsets
 * into pointers into the caller's line. Nothing is copied, so the line must outlive the result.
 */
#include "command_line.h"

/* The split over either form of the line: `line` holds bytes, or 16-bit units when `wide`. */
typedef struct Split {
  size_t arguments;
  int hasLibrary;
  size_t libraryPath;
  size_t libraryPathLength;
} Split;

/* Gives unit i as an unsigned value. Every scan stops at a zero unit, so no read passes the line's
   terminator. */
static unsigned At(const void* line, int wide, size_t i) {
  return wide ? ((const uint16_t*)line)[i] : ((const unsigned char*)line)[i];
}

static int IsBlank(unsigned c) { return c == ' ' || c == '\t'; }

static size_t SkipBlanks(const void* line, int wide, size_t i) {
  while (IsBlank(At(line, wide, i))) ++i;
  return i;
}

static void SplitLine(const void* line, int wide, Split* out) {
  size_t i = SkipBlanks(line, wide, 0);
  out->hasLibrary = 0;
  out->libraryPath = 0;
  out->libraryPathLength = 0;
  /* The program's name: quoted up to the closing quote, or up to the first blank. */
  if (At(line, wide, i) == '"') {
    ++i;
    while (At(line, wide, i) && At(line, wide, i) != '"') ++i;
    if (At(line, wide, i) == '"') ++i;
  } else {
    while (At(line, wide, i) && !IsBlank(At(line, wide, i))) ++i;
  }
  i = SkipBlanks(line, wide, i);
  /* The && chain stops at the first mismatch, so a terminator ends it before any later unit is
     read. The match is case-sensitive. */
  if (At(line, wide, i) == '/' && At(line, wide, i + 1) == 'l' && At(line, wide, i + 2) == 'i' &&
      At(line, wide, i + 3) == 'b' && At(line, wide, i + 4) == '"') {
    size_t end = i + 5;
    while (At(line, wide, end) && At(line, wide, end) != '"') ++end;
    out->hasLibrary = 1;
    out->libraryPath = i + 5;
    /* For `"a.exe" /lib"C:\t.lmr" x y` the path starts after the quote and is 8 units long, and
       arguments points at "x y". An unclosed quote runs the path to the terminator and leaves the
       arguments empty. */
    out->libraryPathLength = end - (i + 5);
    i = end;
    if (At(line, wide, i) == '"') ++i;
    i = SkipBlanks(line, wide, i);
  }
  out->arguments = i;
}

void LumoSplitStubCommandLine(const char* line, LumoStubCommandLine* out) {
  Split split;
  SplitLine(line, 0, &split);
  out->arguments = line + split.arguments;
  out->libraryPath = split.hasLibrary ? line + split.libraryPath : 0;
  out->libraryPathLength = split.libraryPathLength;
}

void LumoSplitStubCommandLineWide(const uint16_t* line, LumoStubCommandLineWide* out) {
  Split split;
  SplitLine(line, 1, &split);
  out->arguments = line + split.arguments;
  out->libraryPath = split.hasLibrary ? line + split.libraryPath : 0;
  out->libraryPathLength = split.libraryPathLength;
}
