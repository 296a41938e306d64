#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets (./lumo fuzz) from the tree's fixtures.

usage: make_fuzz_seeds.py TREE LUMOC OUT

For each target a folder OUT/<target>/ is filled:
  program_file, runtime_compile  the program files of tests/fixtures/container, and every
                                 program text of tests/fixtures/programs and tests/fixtures/run
                                 imported into a program file by LUMOC
  program_import                 those program texts in GBK, as the import reads them
  payload_walk                   resource-200 payloads: installed, standalone with plain and
                                 compressed files, with a refused name, cut short
  executable_icon                icon files with a 16 x 16 and a 32 x 32 16-colour image
  colour_scheme                  a colour scheme file
  phrases                        a phrase file
  settings                       (nothing: the target starts from valid records itself)
Seeds are made anew on every run; nothing here is committed.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as fh:
        fh.write(data)


def program_texts(tree):
    for sub in ("programs", "run"):
        d = os.path.join(tree, "tests", "fixtures", sub)
        for f in sorted(os.listdir(d)):
            if f.endswith(".txt"):
                yield os.path.join(d, f)


def compressed_image(data):
    return struct.pack("<II", 0x033E0F0D, len(data)) + zlib.compress(data)


def payload(files, mode=1, build=1234, end=True):
    out = bytes([mode]) + struct.pack("<I", build)
    for name, data in files:
        out += b"\x01" + name + b"\x00" + struct.pack("<I", len(data)) + data
    return out + (b"\x00" if end else b"")


def icon_file():
    # Two entries: 16 x 16 and 32 x 32, 16 colours, with images of the sizes the template holds.
    images = [(16, 296), (32, 744)]
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, data = b"", b""
    for side, size in images:
        entries += struct.pack("<BBBBHHII", side, side, 16, 0, 1, 4, size, offset + len(data))
        data += bytes((i * 7) & 0xFF for i in range(size))
    return head + entries + data


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    tree, lumoc, out = sys.argv[1:]
    shutil.rmtree(out, ignore_errors=True)

    programs = os.path.join(out, "program_file")
    container = os.path.join(tree, "tests", "fixtures", "container")
    for f in sorted(os.listdir(container)):
        with open(os.path.join(container, f), "rb") as fh:
            write(programs, f, fh.read())
    with tempfile.TemporaryDirectory() as tmp:
        for path in program_texts(tree):
            base = os.path.splitext(os.path.basename(path))[0]
            target = os.path.join(tmp, base + ".lumo")
            result = subprocess.run([lumoc, "import", path, target], capture_output=True)
            if result.returncode == 0:
                with open(target, "rb") as fh:
                    write(programs, base + ".lumo", fh.read())
            else:
                print("make_fuzz_seeds: %s does not import: %s" %
                      (path, result.stderr.decode("utf-8", "replace").strip()), file=sys.stderr)
            with open(path, "rb") as fh:
                text = fh.read().decode("utf-8")
            write(os.path.join(out, "program_import"), base + ".txt", text.encode("gbk"))
    shutil.copytree(programs, os.path.join(out, "runtime_compile"))

    walk = os.path.join(out, "payload_walk")
    core = b"MZ core library image" * 8
    write(walk, "installed", b"\x00")
    write(walk, "standalone", payload([(b"@tamrin.lmr", compressed_image(core)),
                                       (b"readme.txt", b"plain file"),
                                       (b"@data.bin", compressed_image(bytes(range(256))))]))
    write(walk, "refused_name", payload([(b"..\\evil.dll", b"x"), (b"CON.txt", b"y"),
                                         (b"ok.txt", b"z")]))
    write(walk, "no_files", payload([]))
    write(walk, "cut", payload([(b"a.txt", b"abcdef")], end=False)[:-3])

    write(os.path.join(out, "executable_icon"), "two_images.ico", icon_file())

    colours = struct.pack("<I", 0x029454AB) + b"".join(
        struct.pack("<I", (i * 0x0A0B0C) & 0xFFFFFF) for i in range(29))
    write(os.path.join(out, "colour_scheme"), "scheme.clr", colours)

    phrases = "数值 相乘\r\n相除\t计算机　取整\r\n数值\r\n英文word 混合\x1a之后".encode("gbk")
    write(os.path.join(out, "phrases"), "name.txt", phrases)
    os.makedirs(os.path.join(out, "settings"), exist_ok=True)


if __name__ == "__main__":
    main()
