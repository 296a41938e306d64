#!/usr/bin/env python3
"""Turns the linked loader stub into the template the environment's builder fills.

The linked image has three sections (.text, .rdata, .data). This script
- appends the .rsrc section (header and data, with its RVAs computed): the default icons, the
  icon group and resource 200 holding "LUMO" and a zero byte, every entry in language 2052;
- fixes up the resource data directory, SizeOfImage, SizeOfInitializedData, the section
  count and the checksum;
- places .rsrc at the end of a 40960-byte file, and fails with a message naming the overflow
  when the code does not leave room for it;
- writes the finished stub, and a C++ source holding the image with its seven longest runs of
  zero bytes cut out, followed by the table of those runs.
"""
import argparse
import struct
import sys

IMAGE_SIZE = 40960
PAGE = 4096
RSRC_RAW_SIZE = 0x1000
RSRC_VIRTUAL_SIZE = 0x560
RSRC_RAW_OFFSET = IMAGE_SIZE - RSRC_RAW_SIZE
LANGUAGE = 2052
PAYLOAD = b"LUMO\0"
ZERO_RUNS = 7

# Offsets within the .rsrc data; the builder relies on them.
DATA_ENTRY_OFFSETS = (216, 232, 248, 264)
ICON16_OFFSET = 288
ICON32_OFFSET = 584
GROUP_OFFSET = 1328
PAYLOAD_OFFSET = 1368

RT_ICON, RT_RCDATA, RT_GROUP_ICON = 3, 10, 14
PAYLOAD_ID, GROUP_ID = 200, 101


def fail(message):
    sys.exit("make_stub_template: " + message)


def align(value, to):
    return (value + to - 1) // to * to


# ---- the default icons ----

# The 16 colours of the palette (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
NAVY, BLUE, WHITE = 4, 12, 15
TRANSPARENT = None


def draw_icon(size):
    """A blue square with a navy rim and a white "L"; the four corner pixels are transparent.
    Rows top-down, each pixel a palette index or TRANSPARENT."""
    unit = size // 16  # 1 for 16x16, 2 for 32x32
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            edge_x = x < unit or x >= size - unit
            edge_y = y < unit or y >= size - unit
            if edge_x and edge_y:
                row.append(TRANSPARENT)
            elif edge_x or edge_y:
                row.append(NAVY)
            elif (4 * unit <= x < 7 * unit and 3 * unit <= y < 13 * unit) or \
                 (4 * unit <= x < 12 * unit and 10 * unit <= y < 13 * unit):
                row.append(WHITE)
            else:
                row.append(BLUE)
        pixels.append(row)
    return pixels


def icon_image(size):
    """BITMAPINFOHEADER (double height), 16-colour palette, 4-bit colour rows and 1-bit
    transparency rows, both bottom-up and padded to 32 bits."""
    pixels = draw_icon(size)
    xor_stride = align(size * 4, 32) // 8
    and_stride = align(size, 32) // 8
    xor_rows, and_rows = b"", b""
    for row in reversed(pixels):
        xor = bytearray(xor_stride)
        mask = bytearray(and_stride)
        for x, p in enumerate(row):
            if p is TRANSPARENT:
                mask[x // 8] |= 0x80 >> (x % 8)
                p = 0
            xor[x // 2] |= p << (4 if x % 2 == 0 else 0)
        xor_rows += bytes(xor)
        and_rows += bytes(mask)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0,
                         len(xor_rows) + len(and_rows), 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    return header + palette + xor_rows + and_rows


def icon_group(images):
    """GRPICONDIR with one entry per (size, bytes, id)."""
    data = struct.pack("<HHH", 0, 1, len(images))
    for size, length, icon_id in images:
        data += struct.pack("<BBBBHHIH", size % 256, size % 256, 16, 0, 1, 4, length, icon_id)
    return data


# ---- the resource section ----

def resource_directory(named, ids):
    return struct.pack("<IIHHHH", 0, 0, 0, 0, named, ids)


def directory_entry(ident, offset, subdirectory):
    return struct.pack("<II", ident, offset | (0x80000000 if subdirectory else 0))


def build_rsrc(rsrc_rva):
    icon16 = icon_image(16)
    icon32 = icon_image(32)
    group = icon_group([(16, len(icon16), 1), (32, len(icon32), 2)])
    # (type, name, data offset, data), in the order of the data entries.
    resources = [
        (RT_ICON, 1, ICON16_OFFSET, icon16),
        (RT_ICON, 2, ICON32_OFFSET, icon32),
        (RT_RCDATA, PAYLOAD_ID, PAYLOAD_OFFSET, PAYLOAD),
        (RT_GROUP_ICON, GROUP_ID, GROUP_OFFSET, group),
    ]
    types = sorted({t for t, _, _, _ in resources})
    names_of = {t: [r for r in resources if r[0] == t] for t in types}

    # Root, then one name directory per type, then one language directory per resource.
    root_size = 16 + 8 * len(types)
    name_dir_offsets, offset = {}, root_size
    for t in types:
        name_dir_offsets[t] = offset
        offset += 16 + 8 * len(names_of[t])
    language_dir_offsets = {}
    for t in types:
        for r in names_of[t]:
            language_dir_offsets[(t, r[1])] = offset
            offset += 16 + 8
    if offset != DATA_ENTRY_OFFSETS[0]:
        fail("resource directories end at %d, not %d" % (offset, DATA_ENTRY_OFFSETS[0]))

    out = bytearray(RSRC_RAW_SIZE)

    def put(at, data):
        out[at:at + len(data)] = data

    put(0, resource_directory(0, len(types)) +
        b"".join(directory_entry(t, name_dir_offsets[t], True) for t in types))
    data_entry_of = {}
    for index, r in enumerate(resources):
        data_entry_of[(r[0], r[1])] = DATA_ENTRY_OFFSETS[index]
    for t in types:
        put(name_dir_offsets[t], resource_directory(0, len(names_of[t])) +
            b"".join(directory_entry(r[1], language_dir_offsets[(t, r[1])], True)
                     for r in sorted(names_of[t], key=lambda r: r[1])))
        for r in names_of[t]:
            put(language_dir_offsets[(t, r[1])], resource_directory(0, 1) +
                directory_entry(LANGUAGE, data_entry_of[(t, r[1])], False))
    for index, (t, name, at, data) in enumerate(resources):
        put(DATA_ENTRY_OFFSETS[index], struct.pack("<IIII", rsrc_rva + at, len(data), 0, 0))
        put(at, data)
    end = DATA_ENTRY_OFFSETS[-1] + 16
    for at, data in sorted((r[2], r[3]) for r in resources):
        if at < end:
            fail("resource data overlaps at %d" % at)
        end = at + len(data)
    if align(end, 4) != RSRC_VIRTUAL_SIZE:
        fail("resource data ends at %d, not within %d" % (end, RSRC_VIRTUAL_SIZE))
    return bytes(out)


# ---- the image ----

def u16(b, at):
    return struct.unpack_from("<H", b, at)[0]


def u32(b, at):
    return struct.unpack_from("<I", b, at)[0]


def pe_checksum(image, field):
    """The image checksum: 16-bit words added with end-around carry (the checksum field counted
    as zero), plus the file length."""
    total = 0
    for (word,) in struct.iter_unpack("<H", image):
        total += word
    total -= u16(image, field) + u16(image, field + 2)
    while total > 0xFFFF:
        total = (total & 0xFFFF) + (total >> 16)
    return total + len(image)


def make_image(linked):
    if linked[:2] != b"MZ":
        fail("the linked stub is no executable")
    pe = u32(linked, 60)
    if linked[pe:pe + 4] != b"PE\0\0":
        fail("the linked stub has no PE signature")
    fh = pe + 4
    sections = u16(linked, fh + 2)
    opt_size = u16(linked, fh + 16)
    oh = fh + 20
    if u16(linked, oh) != 0x10B:
        fail("the linked stub is not a 32-bit image")
    if u32(linked, oh + 32) != PAGE or u32(linked, oh + 36) != PAGE:
        fail("section and file alignment must both be %d" % PAGE)
    directories = u32(linked, oh + 92)
    if directories < 6:
        fail("the linked stub has only %d data directories" % directories)
    if u32(linked, oh + 96 + 8) == 0:
        fail("the linked stub has no import directory")
    if u32(linked, oh + 96 + 5 * 8) or u32(linked, oh + 96 + 5 * 8 + 4):
        fail("the linked stub carries base relocations")
    table = oh + opt_size
    names = []
    sizes = []
    headers = []
    last_va_end = 0
    raw_end = 0
    for i in range(sections):
        sh = table + 40 * i
        name = linked[sh:sh + 8].rstrip(b"\0").decode("ascii", "replace")
        vsize, va, raw_size, raw_at = struct.unpack_from("<IIII", linked, sh + 8)
        if raw_at == 0:
            # Zero-initialised only: the linker still states its size as raw size, but nothing
            # of it is in the file; the loader fills it with zeros.
            raw_size = 0
        headers.append((sh, raw_size))
        names.append(name)
        sizes.append("%s %d/%d" % (name, vsize, raw_size))
        last_va_end = max(last_va_end, va + max(vsize, raw_size))
        if raw_size:
            raw_end = max(raw_end, raw_at + raw_size)
    if names != [".text", ".rdata", ".data"]:
        fail("the linked stub must have exactly the sections .text, .rdata, .data; it has %s"
             % ", ".join(names))
    size_of_headers = u32(linked, oh + 60)
    rsrc_header = table + 40 * sections
    if rsrc_header + 40 > size_of_headers:
        fail("no room for a fourth section header")
    if raw_end > RSRC_RAW_OFFSET or len(linked) > RSRC_RAW_OFFSET:
        fail("the stub's code does not fit: its sections end at %d bytes, %d bytes past the %d "
             "that %d bytes of image leave before .rsrc; make the code smaller"
             % (max(raw_end, len(linked)), max(raw_end, len(linked)) - RSRC_RAW_OFFSET,
                RSRC_RAW_OFFSET, IMAGE_SIZE))

    image = bytearray(IMAGE_SIZE)
    image[:len(linked)] = linked
    for sh, raw_size in headers:
        struct.pack_into("<I", image, sh + 16, raw_size)
    rsrc_rva = align(last_va_end, PAGE)
    struct.pack_into("<8sIIIIIIHHI", image, rsrc_header, b".rsrc", RSRC_VIRTUAL_SIZE, rsrc_rva,
                     RSRC_RAW_SIZE, RSRC_RAW_OFFSET, 0, 0, 0, 0, 0x40000040)
    struct.pack_into("<H", image, fh + 2, sections + 1)
    struct.pack_into("<I", image, oh + 8, u32(linked, oh + 8) + RSRC_RAW_SIZE)
    struct.pack_into("<I", image, oh + 56, align(rsrc_rva + RSRC_VIRTUAL_SIZE, PAGE))
    struct.pack_into("<II", image, oh + 96 + 2 * 8, rsrc_rva, RSRC_VIRTUAL_SIZE)
    image[RSRC_RAW_OFFSET:] = build_rsrc(rsrc_rva)
    struct.pack_into("<I", image, oh + 64, pe_checksum(image, oh + 64))
    return bytes(image), {"sections": ", ".join(sizes), "raw_end": raw_end}


# ---- the stored form ----

def zero_runs(image):
    runs, i = [], 0
    while i < len(image):
        if image[i] == 0:
            j = i
            while j < len(image) and image[j] == 0:
                j += 1
            runs.append((i, j - i))
            i = j
        else:
            i += 1
    return runs


def cut(image):
    """The seven longest zero runs (the earlier of equal runs first), in offset order, and the
    bytes left when they are removed."""
    runs = sorted(zero_runs(image), key=lambda r: (-r[1], r[0]))[:ZERO_RUNS]
    runs.sort()
    if len(runs) != ZERO_RUNS:
        fail("the image has fewer than %d zero runs" % ZERO_RUNS)
    stored, at = bytearray(), 0
    for offset, length in runs:
        stored += image[at:offset]
        at = offset + length
    stored += image[at:]
    return bytes(stored), runs


def restore(stored, runs):
    buffer = bytearray(IMAGE_SIZE)
    buffer[:len(stored)] = stored
    for offset, length in runs:
        buffer[offset + length:] = buffer[offset:IMAGE_SIZE - length]
        buffer[offset:offset + length] = bytes(length)
    return bytes(buffer)


def write_source(path, stored, runs):
    lines = [
        "// Generated by loaderstub/make_stub_template.py from the linked loader stub.",
        "// The stub image with its %d longest runs of zero bytes cut out." % ZERO_RUNS,
        '#include "template/stub_template.h"',
        "",
        "namespace lumo {",
        "namespace {",
        "",
        "const uint8_t kStored[%d] = {" % len(stored),
    ]
    for i in range(0, len(stored), 20):
        lines.append("    " + ",".join(str(b) for b in stored[i:i + 20]) + ",")
    lines += [
        "};",
        "",
        "}  // namespace",
        "",
        "const StubTemplate& EmbeddedStubTemplate() {",
        "  static const StubTemplate stub{kStored, sizeof kStored, {{",
    ]
    lines += ["      {%d, %d}," % r for r in runs]
    lines += [
        "  }}};",
        "  return stub;",
        "}",
        "",
        "}  // namespace lumo",
        "",
    ]
    with open(path, "w") as f:
        f.write("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("linked", help="the stub as linked, with three sections")
    parser.add_argument("--exe", required=True, help="where to write the finished stub")
    parser.add_argument("--source", required=True, help="where to write the C++ source")
    args = parser.parse_args()
    with open(args.linked, "rb") as f:
        linked = f.read()
    image, info = make_image(linked)
    stored, runs = cut(image)
    if restore(stored, runs) != image:
        fail("the stored form does not restore the image")
    with open(args.exe, "wb") as f:
        f.write(image)
    write_source(args.source, stored, runs)
    print("loader stub: %s (bytes used/in the file); code and data end at %d of %d bytes; "
          "%d bytes stored" % (info["sections"], info["raw_end"], RSRC_RAW_OFFSET, len(stored)))


if __name__ == "__main__":
    main()
