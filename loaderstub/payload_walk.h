#ifndef LUMO_LOADERSTUB_PAYLOAD_WALK_H
#define LUMO_LOADERSTUB_PAYLOAD_WALK_H
/*
 * The loader stub's reading of a built program's resource 200 (portable C: no windows.h, no
 * allocation, no C library calls, so the stub links it without a run time and the native tests
 * run it under the sanitizers).
 *
 * The resource starts with a mode byte. 0: the support libraries are installed on the machine
 * and nothing else is read here. Any other value: a standalone program, followed by the core
 * library's 4-byte build number and the stored files, each
 *   marker byte (non-zero), zero-terminated GBK name, 4-byte little-endian size, data;
 * ended by a zero marker. A name starting with "@" holds a CompressedImage.
 *
 * Nothing in the data is trusted: every read stays inside `size`; a truncated entry ends the
 * walk and the entries reported before it stand.
 */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What the walk found. */
enum LumoWalkStatus {
  LUMO_WALK_EMPTY = 0,      /* no byte at all: not even a mode */
  LUMO_WALK_INSTALLED = 1,  /* mode 0: nothing to unpack */
  LUMO_WALK_DONE = 2,       /* standalone, every entry read up to the zero marker */
  LUMO_WALK_NO_FILES = 3,   /* standalone, the first marker is 0 */
  LUMO_WALK_TRUNCATED = 4   /* standalone, the data ends inside the header or an entry */
};

/* One stored file, as handed to the callback. */
typedef struct LumoPayloadEntry {
  const char* name;          /* zero-terminated GBK name, the leading "@" dropped */
  size_t nameLength;         /* bytes of `name` */
  int compressed;            /* the stored name started with "@": `data` is a CompressedImage */
  int isCore;                /* the name is the core library's ("tamrin." + anything) */
  const uint8_t* data;
  uint32_t size;
} LumoPayloadEntry;

typedef void (*LumoPayloadEntryFn)(void* context, const LumoPayloadEntry* entry);

typedef struct LumoPayloadWalk {
  int status;                /* enum LumoWalkStatus */
  uint8_t mode;
  uint32_t coreBuild;        /* standalone, when the header was complete */
  unsigned entries;          /* entries handed to the callback */
  unsigned skipped;          /* complete entries whose name was refused (nothing written) */
  const char* coreName;      /* the last entry recognised as the core library, or NULL */
} LumoPayloadWalk;

/*
 * Walks `payload`. Each complete entry with a safe name (LumoStoredNameIsSafe with
 * `maxNameBytes`) goes to `fn`, in order; a complete entry with any other name is counted in
 * `skipped` and not reported. `fn` may be NULL. Returns `out->status`.
 */
int LumoWalkPayload(const uint8_t* payload, size_t size, size_t maxNameBytes,
                    LumoPayloadEntryFn fn, void* context, LumoPayloadWalk* out);

/*
 * Whether a stored file's name (the "@" already dropped), written into the temporary
 * directory, names a file of that directory itself. Refused: an empty name or one longer than
 * `maxNameBytes`; a path separator "\" or "/" (the trail byte of a GBK character is not one);
 * ".." anywhere; ":" anywhere (a drive "X:" or a stream of another file); characters no file
 * name may hold (control characters, * ? " < > |); a name that is only dots; a device name
 * (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension), which opens the device
 * instead of a file; a lead byte without its trail byte.
 */
int LumoStoredNameIsSafe(const char* name, size_t length, size_t maxNameBytes);

/* Whether a name is the core library's: "tamrin" followed by a dot, in any case. */
int LumoIsCoreLibraryName(const char* name, size_t length);

#ifdef __cplusplus
}
#endif

#endif
