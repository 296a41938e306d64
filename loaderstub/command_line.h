#ifndef LUMO_LOADERSTUB_COMMAND_LINE_H
#define LUMO_LOADERSTUB_COMMAND_LINE_H
/*
 * The loader stub's reading of its own command line (portable C, no C library calls).
 *
 * The program's name comes first, in quotes or up to the first blank; the arguments follow
 * after blanks. When they begin with /lib directly followed by a quote, the text up to the next
 * quote (or the end) is the core library to load, and what follows that quote and its blanks
 * is the command line handed on; otherwise the whole argument text is handed on.
 *
 * The stub splits both forms of its command line: the narrow one (in the ANSI code page) gives
 * the text handed on, the wide one the library's path, which the ANSI code page may not be
 * able to spell. The structure (blanks, quotes, /lib) is ASCII, so both splits agree on it.
 */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LumoStubCommandLine {
  const char* arguments;    /* the command line handed on (points into the line) */
  const char* libraryPath;  /* /lib"...": the path's first character, else NULL */
  size_t libraryPathLength; /* characters of the path, without the closing quote */
} LumoStubCommandLine;

typedef struct LumoStubCommandLineWide {
  const uint16_t* arguments;
  const uint16_t* libraryPath;
  size_t libraryPathLength;
} LumoStubCommandLineWide;

void LumoSplitStubCommandLine(const char* line, LumoStubCommandLine* out);
void LumoSplitStubCommandLineWide(const uint16_t* line, LumoStubCommandLineWide* out);

#ifdef __cplusplus
}
#endif

#endif
