#!/usr/bin/env python3
"""Mirrors the source tree for a compiler that cannot encode narrow literals as GBK.

The tree's sources are UTF-8 and g++ compiles them with -fexec-charset=GBK, so "程序段" is its
GBK bytes in the binary. clang knows no other execution character set than UTF-8. This script
copies the tree (everything but build/ and .git) into a mirror in which each non-ASCII
character of a plain narrow string or character literal is written as the octal escapes of its
GBK bytes ("\263\314..."), which any compiler turns into exactly the bytes g++ gives. Octal
escapes end after three digits, so a following letter or digit is never taken into them.
Comments and prefixed literals (L, u, U, u8: not converted by -fexec-charset either) are left
as they are; lines stay where they were, so messages and stack traces of the mirror name the
same line numbers as the tree.

A mirror file is written only when its content changes, so a build over the mirror recompiles
only what changed in the tree. Files gone from the tree are removed from the mirror.

usage: gbk_mirror.py TREE MIRROR
"""
import os
import subprocess
import sys

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp", ".inc")
SKIP_TOP = {"build", ".git"}


def literal_spans(text):
    """Yields (start, end) of the contents of every plain narrow string or character literal."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif c in "\"'":
            # A prefix (L, u, U, u8) or a raw string marker right before the quote.
            k = i
            while k > 0 and (text[k - 1].isalnum() or text[k - 1] == "_"):
                k -= 1
            prefix = text[k:i]
            if c == '"' and prefix.endswith("R"):
                close = text.find("(", i)
                delim = ")" + text[i + 1:close] + '"'
                j = text.find(delim, close)
                i = n if j < 0 else j + len(delim)
                continue
            # A digit separator (1'000) starts no literal.
            if c == "'" and prefix[:1].isdigit():
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            if prefix not in ("L", "u", "U", "u8"):
                yield i + 1, min(j, n)
            i = j + 1
        else:
            i += 1


def gbk_table(chars):
    """GBK bytes of each character, by iconv (the conversion g++ itself uses)."""
    chars = sorted(chars)
    if not chars:
        return {}
    joined = "\n".join(chars) + "\n"
    out = subprocess.run(["iconv", "-f", "UTF-8", "-t", "GBK"], input=joined.encode("utf-8"),
                         capture_output=True, check=True).stdout
    parts = out.split(b"\n")[:-1]
    if len(parts) != len(chars):
        raise SystemExit("gbk_mirror: iconv gave an unexpected result")
    return dict(zip(chars, parts))


def convert(text, table):
    pieces, last = [], 0
    for start, end in literal_spans(text):
        pieces.append(text[last:start])
        for ch in text[start:end]:
            if ord(ch) < 0x80:
                pieces.append(ch)
            else:
                pieces.append("".join("\\%03o" % b for b in table[ch]))
        last = end
    pieces.append(text[last:])
    return "".join(pieces)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    tree, mirror = (os.path.abspath(p) for p in sys.argv[1:])
    wanted = {}
    sources = {}
    for top in sorted(os.listdir(tree)):
        if top in SKIP_TOP:
            continue
        path = os.path.join(tree, top)
        walk = [(path, [], [top])] if os.path.isfile(path) else os.walk(path)
        for root, _dirs, files in walk:
            if root == path and os.path.isfile(path):
                root = tree
            for f in files:
                src = os.path.join(root, f)
                rel = os.path.relpath(src, tree)
                with open(src, "rb") as fh:
                    data = fh.read()
                if f.endswith(SOURCE_SUFFIXES):
                    try:
                        sources[rel] = data.decode("utf-8")
                    except UnicodeDecodeError:
                        wanted[rel] = data
                else:
                    wanted[rel] = data
    chars = set()
    for text in sources.values():
        for start, end in literal_spans(text):
            chars.update(ch for ch in text[start:end] if ord(ch) >= 0x80)
    table = gbk_table(chars)
    for rel, text in sources.items():
        wanted[rel] = convert(text, table).encode("utf-8")
    for rel, data in wanted.items():
        dst = os.path.join(mirror, rel)
        try:
            with open(dst, "rb") as fh:
                if fh.read() == data:
                    continue
        except OSError:
            pass
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        with open(dst, "wb") as fh:
            fh.write(data)
        src_mode = os.stat(os.path.join(tree, rel)).st_mode
        os.chmod(dst, src_mode & 0o777)
    for root, _dirs, files in os.walk(mirror):
        for f in files:
            rel = os.path.relpath(os.path.join(root, f), mirror)
            if rel not in wanted:
                os.remove(os.path.join(root, f))


if __name__ == "__main__":
    main()
