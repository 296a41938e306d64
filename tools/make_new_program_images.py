#!/usr/bin/env python3
"""Draws the images of the new-program dialog's lists (bitmap 288): four 32x32 pictures side by
side on magenta (the transparent colour): 0 program, 1 sample, 2 module, 3 wizard. Writes a
24-bit BMP. Run again after changing a picture:
    tools/make_new_program_images.py src/shell/win32/res/new_program_images.bmp
"""
import struct
import sys

W, H, N = 32, 32, 4
MAGENTA = (255, 0, 255)
img = [[MAGENTA] * (W * N) for _ in range(H)]


def rect(i, x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            img[y][i * W + x] = c


def frame(i, x0, y0, x1, y1, c):
    rect(i, x0, y0, x1, y0, c)
    rect(i, x0, y1, x1, y1, c)
    rect(i, x0, y0, x0, y1, c)
    rect(i, x1, y0, x1, y1, c)


def line(i, x0, y0, x1, y1, c):
    steps = max(abs(x1 - x0), abs(y1 - y0)) or 1
    for s in range(steps + 1):
        x = round(x0 + (x1 - x0) * s / steps)
        y = round(y0 + (y1 - y0) * s / steps)
        img[y][i * W + x] = c


BLACK, WHITE, GREY = (0, 0, 0), (255, 255, 255), (192, 192, 192)
BLUE, DARKBLUE, YELLOW, GREEN, RED = (0, 96, 192), (0, 0, 128), (255, 220, 0), (0, 160, 64), (200, 32, 32)

# 0 program: a window with a blue caption bar and two controls.
rect(0, 3, 5, 28, 27, WHITE)
rect(0, 3, 5, 28, 9, BLUE)
rect(0, 24, 6, 27, 8, GREY)
frame(0, 3, 5, 28, 27, BLACK)
rect(0, 7, 13, 18, 16, GREY)
frame(0, 7, 13, 18, 16, BLACK)
rect(0, 7, 20, 24, 23, WHITE)
frame(0, 7, 20, 24, 23, DARKBLUE)

# 1 sample: an open book with text lines.
rect(1, 2, 8, 15, 26, WHITE)
rect(1, 16, 8, 29, 26, WHITE)
frame(1, 2, 8, 15, 26, BLACK)
frame(1, 16, 8, 29, 26, BLACK)
for y in range(12, 24, 3):
    line(1, 5, y, 12, y, DARKBLUE)
    line(1, 19, y, 26, y, DARKBLUE)
rect(1, 15, 6, 16, 28, RED)

# 2 module: a green block with a connector notch on its right and a peg on top.
rect(2, 4, 10, 24, 27, GREEN)
frame(2, 4, 10, 24, 27, BLACK)
rect(2, 11, 5, 17, 9, GREEN)
frame(2, 11, 5, 17, 10, BLACK)
rect(2, 25, 15, 28, 21, GREEN)
frame(2, 24, 15, 28, 21, BLACK)
rect(2, 8, 14, 20, 15, WHITE)

# 3 wizard: a wand with a yellow star.
for d in range(0, 16):
    rect(3, 6 + d, 26 - d, 7 + d, 27 - d, BLACK if d < 13 else WHITE)
cx, cy = 23, 8
for dx, dy in [(0, -6), (0, 6), (-6, 0), (6, 0), (-4, -4), (4, 4), (-4, 4), (4, -4)]:
    line(3, cx, cy, cx + dx, cy + dy, YELLOW)
rect(3, cx - 1, cy - 1, cx + 1, cy + 1, RED)

stride = (W * N * 3 + 3) & ~3
pixels = bytearray()
for row in reversed(img):
    data = bytearray()
    for (r, g, b) in row:
        data += bytes((b, g, r))
    data += b"\0" * (stride - len(data))
    pixels += data
header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, W * N, H, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
with open(sys.argv[1], "wb") as f:
    f.write(header + info + pixels)
