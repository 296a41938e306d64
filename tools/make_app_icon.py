#!/usr/bin/env python3
"""Draws the icon of lumo.exe (icon resource 127, also the icon of .lumo files): a blue tile
with a white "L" and an orange light in its upper right corner, at 16, 32 and 48 pixels, each
32-bit with alpha and a mask, smoothed by 4 x 4 supersampling. Writes an .ico file. Run again
after changing the picture:
    tools/make_app_icon.py src/shell/win32/res/lumo.ico
"""
import struct
import sys

SIZES = (16, 32, 48)
SAMPLES = 4


def inside_rounded(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(u, v):
    """The picture in unit coordinates (0..1, y down): RGBA or None where transparent."""
    if not inside_rounded(u, v, 0.03, 0.03, 0.97, 0.97, 0.18):
        return None
    # The light: an orange disc with a yellow core.
    d2 = (u - 0.70) ** 2 + (v - 0.30) ** 2
    if d2 <= 0.07 ** 2:
        return (255, 236, 120, 255)
    if d2 <= 0.13 ** 2:
        return (255, 150, 30, 255)
    # The letter: a vertical stroke and a foot.
    if 0.22 <= u <= 0.38 and 0.18 <= v <= 0.80:
        return (255, 255, 255, 255)
    if 0.22 <= u <= 0.80 and 0.66 <= v <= 0.80:
        return (255, 255, 255, 255)
    # The tile: blue, darker towards the bottom, with a thin darker rim.
    rim = not inside_rounded(u, v, 0.08, 0.08, 0.92, 0.92, 0.14)
    t = v
    r, g, b = int(20 - 10 * t), int(130 - 60 * t), int(225 - 60 * t)
    if rim:
        r, g, b = r // 2, g * 2 // 3, b * 3 // 4
    return (r, g, b, 255)


def render(n):
    """Rows bottom-up of BGRA pixels, as an icon's bitmap stores them."""
    rows = []
    for y in range(n - 1, -1, -1):
        row = []
        for x in range(n):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((x + (sx + 0.5) / SAMPLES) / n, (y + (sy + 0.5) / SAMPLES) / n)
                    if c is None:
                        continue
                    for i in range(3):
                        acc[i] += c[i] * c[3]
                    acc[3] += c[3]
            count = SAMPLES * SAMPLES
            alpha = acc[3] // count
            if acc[3]:
                rgb = [acc[i] // acc[3] for i in range(3)]
            else:
                rgb = [0, 0, 0]
            row.append((rgb[2], rgb[1], rgb[0], alpha))
        rows.append(row)
    return rows


def image_bytes(n):
    rows = render(n)
    header = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b''.join(bytes(p) for row in rows for p in row)
    mask_stride = ((n + 31) // 32) * 4
    mask = bytearray()
    for row in rows:
        bits = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p[3] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + bytes(mask)


def main(path):
    images = [image_bytes(n) for n in SIZES]
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for n, data in zip(SIZES, images):
        out += struct.pack('<BBBBHHII', n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1])
