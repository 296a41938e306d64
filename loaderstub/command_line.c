#include "command_line.h"

static int IsBlank(char c) { return c == ' ' || c == '\t'; }

static const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

void LumoSplitStubCommandLine(const char* line, LumoStubCommandLine* out) {
  const char* p = SkipBlanks(line);
  out->libraryPath = 0;
  out->libraryPathLength = 0;
  /* The program's name: quoted up to the closing quote, or up to the first blank. */
  if (*p == '"') {
    ++p;
    while (*p && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p && !IsBlank(*p)) ++p;
  }
  p = SkipBlanks(p);
  if (p[0] == '/' && p[1] == 'l' && p[2] == 'i' && p[3] == 'b' && p[4] == '"') {
    const char* path = p + 5;
    const char* end = path;
    while (*end && *end != '"') ++end;
    out->libraryPath = path;
    out->libraryPathLength = (size_t)(end - path);
    p = end;
    if (*p == '"') ++p;
    p = SkipBlanks(p);
  }
  out->arguments = p;
}
