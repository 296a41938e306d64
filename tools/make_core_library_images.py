#!/usr/bin/env python3
"""Draws the core library's LIB_BITMAP: 16x16 pictures side by side on white (the transparent
colour, 0xFFFFFF; drawn white uses 0xF8F8F8). First one picture per window unit that the unit
box lists (the core library's window-unit types 4 to 46, in type order), then one per command
category (1 to 16, in category order; the category texts name these as images 44 to 59).
Writes a 24-bit BMP. Run again after changing a picture:
    tools/make_core_library_images.py corelib/win32/res/lib_bitmap.bmp
"""
import math
import struct
import sys

W = H = 16
WHITE = (255, 255, 255)  # transparent
PAPER = (248, 248, 248)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
FACE = (192, 192, 192)
LIGHT = (224, 224, 224)
BLUE = (0, 0, 192)
NAVY = (0, 0, 128)
SKY = (96, 160, 240)
RED = (208, 0, 0)
GREEN = (0, 144, 0)
YELLOW = (240, 208, 0)
BROWN = (144, 96, 32)
ORANGE = (240, 128, 0)
PURPLE = (128, 0, 160)

pictures = []


class Pic:
    def __init__(self, name):
        self.name = name
        self.px = [[WHITE] * W for _ in range(H)]
        pictures.append(self)

    def dot(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        self.rect(x0, y0, x1, y0, c)
        self.rect(x0, y1, x1, y1, c)
        self.rect(x0, y0, x0, y1, c)
        self.rect(x1, y0, x1, y1, c)

    def box(self, x0, y0, x1, y1, fill, edge=BLACK):
        self.rect(x0, y0, x1, y1, fill)
        self.frame(x0, y0, x1, y1, edge)

    def raised(self, x0, y0, x1, y1):
        self.rect(x0, y0, x1, y1, FACE)
        self.rect(x0, y0, x1, y0, PAPER)
        self.rect(x0, y0, x0, y1, PAPER)
        self.rect(x0, y1, x1, y1, BLACK)
        self.rect(x1, y0, x1, y1, BLACK)
        self.rect(x0 + 1, y1 - 1, x1 - 1, y1 - 1, GREY)
        self.rect(x1 - 1, y0 + 1, x1 - 1, y1 - 1, GREY)

    def line(self, x0, y0, x1, y1, c):
        steps = max(abs(x1 - x0), abs(y1 - y0)) or 1
        for s in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * s / steps), round(y0 + (y1 - y0) * s / steps), c)

    def circle(self, cx, cy, r, c, fill=None):
        for y in range(H):
            for x in range(W):
                d = math.hypot(x - cx, y - cy)
                if fill is not None and d < r - 0.5:
                    self.dot(x, y, fill)
                elif abs(d - r) < 0.6:
                    self.dot(x, y, c)

    def tri_down(self, cx, y, c, size=3):
        for k in range(size):
            self.rect(cx - (size - 1 - k), y + k, cx + (size - 1 - k), y + k, c)

    def tri_up(self, cx, y, c, size=3):
        for k in range(size):
            self.rect(cx - k, y + k, cx + k, y + k, c)

    def tri_left(self, x, cy, c, size=3):
        for k in range(size):
            self.rect(x + k, cy - k, x + k, cy + k, c)

    def tri_right(self, x, cy, c, size=3):
        for k in range(size):
            self.rect(x + k, cy - (size - 1 - k), x + k, cy + (size - 1 - k), c)

    def glyph(self, x, y, rows, c):
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch == '#':
                    self.dot(x + dx, y + dy, c)


# ---- window units (types 4 .. 46)
p = Pic("标签")
p.glyph(2, 3, ["  ##   ", " #  #  ", "#    # ", "###### ", "#    # ", "#    # ", "#    # "], BLACK)
p.rect(9, 10, 13, 10, GREY)
p.rect(9, 7, 13, 7, GREY)

p = Pic("编辑框")
p.box(0, 3, 15, 12, PAPER)
p.rect(1, 4, 14, 4, GREY)
p.glyph(3, 5, ["###", " # ", " # ", " # ", "###"], BLACK)
p.rect(8, 7, 12, 7, GREY)

p = Pic("图片框")
p.box(0, 1, 15, 14, SKY)
p.circle(11, 5, 2, YELLOW, YELLOW)
for x in range(1, 15):
    h = 12 - abs(x - 6) if x < 10 else 12 - abs(x - 12) - 1
    p.rect(x, max(h, 5), x, 13, GREEN)

p = Pic("外形框")
p.frame(0, 1, 9, 10, BLUE)
p.circle(10, 10, 4.5, RED, PAPER)

p = Pic("画板")
p.box(0, 2, 13, 15, PAPER)
p.line(2, 12, 7, 6, BLUE)
p.line(7, 6, 10, 10, BLUE)
p.line(9, 0, 15, 6, BROWN)
p.line(10, 0, 15, 5, BROWN)
p.rect(14, 6, 15, 7, BLACK)

p = Pic("选择框")
p.box(0, 3, 9, 12, PAPER)
p.line(2, 7, 4, 9, BLACK)
p.line(4, 9, 8, 5, BLACK)
p.line(2, 8, 4, 10, BLACK)
p.rect(11, 7, 15, 8, GREY)

p = Pic("按钮")
p.raised(0, 3, 15, 12)
p.rect(4, 7, 11, 8, BLACK)

p = Pic("单选框")
p.circle(4.5, 7.5, 4, BLACK, PAPER)
p.rect(3, 6, 6, 9, BLACK)
p.rect(11, 7, 15, 8, GREY)

p = Pic("热键框")
p.box(0, 3, 15, 12, PAPER)
p.glyph(2, 5, ["#  #", "# # ", "##  ", "# # ", "#  #"], BLACK)
p.glyph(7, 6, [" # ", "###", " # "], GREY)
p.glyph(11, 5, ["###", "#  ", "## ", "#  ", "#  "], BLACK)

p = Pic("组合框")
p.box(0, 4, 15, 11, PAPER)
p.raised(10, 5, 14, 10)
p.tri_down(12, 7, BLACK, 2)
p.rect(2, 7, 8, 8, GREY)

p = Pic("列表框")
p.box(0, 0, 15, 15, PAPER)
for y in (3, 6, 9, 12):
    p.rect(2, y, 12, y, GREY)
p.rect(1, 5, 14, 7, NAVY)
p.rect(2, 6, 12, 6, PAPER)

p = Pic("选择列表框")
p.box(0, 0, 15, 15, PAPER)
for y in (2, 7, 12):
    p.frame(2, y, 4, y + 2, BLACK)
    p.rect(7, y + 1, 13, y + 1, GREY)
p.dot(3, 8, BLACK)
p.dot(3, 3, BLACK)

p = Pic("横向滚动条")
p.rect(0, 4, 15, 11, LIGHT)
p.raised(0, 4, 4, 11)
p.raised(11, 4, 15, 11)
p.raised(6, 4, 9, 11)
p.tri_left(1, 7, BLACK, 2)
p.tri_right(13, 7, BLACK, 2)

p = Pic("纵向滚动条")
p.rect(4, 0, 11, 15, LIGHT)
p.raised(4, 0, 11, 4)
p.raised(4, 11, 11, 15)
p.raised(4, 6, 11, 9)
p.tri_up(7, 1, BLACK, 2)
p.tri_down(7, 13, BLACK, 2)

p = Pic("进度条")
p.box(0, 4, 15, 11, PAPER, GREY)
for x in (2, 5, 8):
    p.rect(x, 6, x + 1, 9, BLUE)

p = Pic("滑块条")
p.rect(1, 7, 14, 8, GREY)
p.rect(1, 8, 14, 8, PAPER)
p.raised(5, 2, 9, 12)
for x in range(1, 15, 3):
    p.dot(x, 14, BLACK)

p = Pic("选择夹")
p.box(0, 5, 15, 15, FACE)
p.box(0, 1, 6, 5, FACE)
p.rect(1, 5, 5, 5, FACE)
p.frame(6, 2, 11, 5, BLACK)
p.rect(7, 3, 10, 4, LIGHT)

p = Pic("影像框")
p.rect(0, 1, 15, 14, BLACK)
for x in range(1, 15, 3):
    p.rect(x, 2, x + 1, 3, PAPER)
    p.rect(x, 12, x + 1, 13, PAPER)
p.rect(2, 5, 6, 10, SKY)
p.rect(9, 5, 13, 10, SKY)

p = Pic("日期框")
p.box(0, 4, 15, 11, PAPER)
p.glyph(2, 6, ["## ##", "     ", "## ##"], BLACK)
p.raised(10, 5, 14, 10)
p.tri_down(12, 7, BLACK, 2)

p = Pic("月历")
p.box(0, 1, 15, 15, PAPER)
p.rect(1, 2, 14, 4, NAVY)
for y in (6, 9, 12):
    for x in (2, 5, 8, 11):
        p.rect(x, y, x + 1, y + 1, GREY)
p.rect(8, 9, 9, 10, RED)

p = Pic("驱动器框")
p.box(0, 5, 15, 12, FACE)
p.rect(2, 8, 9, 9, BLACK)
p.rect(12, 9, 13, 10, GREEN)

p = Pic("目录框")
p.box(0, 4, 14, 14, YELLOW, BROWN)
p.box(0, 2, 6, 4, YELLOW, BROWN)
p.rect(1, 6, 13, 6, (255, 240, 160))

p = Pic("文件框")
p.box(2, 0, 13, 15, PAPER)
p.rect(10, 0, 13, 3, WHITE)
p.line(10, 0, 13, 3, BLACK)
p.frame(10, 0, 10, 3, BLACK)
p.rect(10, 3, 13, 3, BLACK)
for y in (6, 8, 10, 12):
    p.rect(4, y, 11, y, GREY)

p = Pic("颜色选择器")
p.box(0, 0, 7, 7, RED)
p.box(8, 0, 15, 7, GREEN)
p.box(0, 8, 7, 15, BLUE)
p.box(8, 8, 15, 15, YELLOW)

p = Pic("超级链接框")
p.glyph(1, 3, ["#   #", "#   #", "#####", "#   #", "#   #"], BLUE)
p.glyph(8, 3, ["#####", "  #  ", "  #  ", "  #  ", "  #  "], BLUE)
p.rect(1, 10, 14, 10, BLUE)
p.line(9, 11, 12, 14, BLACK)
p.line(9, 11, 9, 15, BLACK)

p = Pic("调节器")
p.raised(3, 0, 12, 7)
p.raised(3, 8, 12, 15)
p.tri_up(7, 2, BLACK, 3)
p.tri_down(7, 10, BLACK, 3)

p = Pic("时钟")
p.circle(7.5, 7.5, 7, BLACK, PAPER)
p.line(7, 7, 7, 3, BLACK)
p.line(7, 7, 11, 9, RED)
for (x, y) in ((7, 1), (13, 7), (7, 13), (1, 7)):
    p.dot(x, y, BLACK)

p = Pic("通用对话框")
p.box(0, 1, 15, 14, FACE)
p.rect(1, 2, 14, 4, NAVY)
p.box(2, 7, 9, 9, PAPER)
p.raised(10, 10, 14, 13)

p = Pic("工具条")
p.rect(0, 4, 15, 11, FACE)
for x in (1, 6, 11):
    p.raised(x, 5, x + 3, 10)
p.rect(2, 7, 3, 8, BLUE)
p.rect(7, 7, 8, 8, RED)
p.rect(12, 7, 13, 8, GREEN)

p = Pic("状态条")
p.frame(0, 0, 15, 15, GREY)
p.rect(0, 11, 15, 15, FACE)
p.frame(1, 12, 8, 14, GREY)
p.frame(10, 12, 14, 14, GREY)

p = Pic("树型框")
p.rect(2, 1, 5, 3, BLUE)
p.rect(3, 4, 3, 12, GREY)
for y in (6, 11):
    p.rect(4, y, 6, y, GREY)
    p.rect(7, y - 1, 10, y + 1, GREEN)
p.rect(8, 8, 8, 8, GREY)
p.rect(12, 7, 14, 9, YELLOW)

p = Pic("数据报")
p.box(0, 3, 15, 12, PAPER)
p.line(0, 3, 7, 8, BLACK)
p.line(15, 3, 8, 8, BLACK)

p = Pic("客户")
p.box(1, 1, 14, 10, SKY)
p.rect(6, 11, 9, 12, GREY)
p.rect(3, 13, 12, 14, GREY)

p = Pic("服务器")
p.box(3, 0, 12, 15, FACE)
for y in (2, 5, 8):
    p.rect(5, y, 10, y + 1, GREY)
p.rect(10, 12, 11, 13, GREEN)

p = Pic("端口")
p.box(1, 4, 14, 11, FACE)
for x in (3, 6, 9, 12):
    p.dot(x, 6, BLACK)
for x in (4, 7, 10):
    p.dot(x, 9, BLACK)

p = Pic("托盘图标")
p.rect(0, 8, 15, 15, FACE)
p.frame(0, 8, 15, 15, GREY)
p.rect(2, 10, 5, 13, RED)
p.rect(7, 10, 10, 13, GREEN)
p.glyph(12, 10, ["##", "##", "  ", "  "], BLACK)

p = Pic("超级列表框")
p.box(0, 0, 15, 15, PAPER)
p.rect(1, 1, 14, 3, FACE)
p.rect(6, 1, 6, 3, GREY)
for y in (5, 8, 11):
    p.rect(2, y, 3, y + 1, BLUE)
    p.rect(5, y + 1, 13, y + 1, GREY)

p = Pic("分组框")
p.frame(0, 3, 15, 15, GREY)
p.rect(2, 3, 9, 3, WHITE)
p.rect(3, 2, 8, 4, BLACK)
p.rect(4, 3, 7, 3, WHITE)

p = Pic("富文本框")
p.box(0, 0, 15, 15, PAPER)
p.rect(2, 3, 8, 4, RED)
p.rect(2, 7, 12, 7, BLUE)
p.rect(2, 10, 10, 10, BLACK)
p.rect(2, 13, 7, 13, GREEN)

p = Pic("IP地址框")
p.box(0, 4, 15, 11, PAPER)
for x in (2, 6, 10):
    p.rect(x, 6, x + 2, 9, GREY)
for x in (5, 9, 13):
    p.dot(x, 9, BLACK)

p = Pic("图形按钮")
p.raised(0, 1, 15, 14)
p.rect(4, 4, 11, 10, SKY)
p.circle(9, 6, 1, YELLOW, YELLOW)
p.rect(4, 9, 11, 10, GREEN)

p = Pic("外部数据库")
p.rect(2, 3, 13, 12, FACE)
p.rect(2, 3, 2, 12, BLACK)
p.rect(13, 3, 13, 12, BLACK)
p.circle(7.5, 3, 5.5, BLACK, LIGHT)
for x in range(3, 13):
    p.dot(x, 13, BLACK)
p.rect(3, 7, 12, 7, GREY)

p = Pic("外部记录集")
p.box(0, 1, 15, 14, PAPER)
p.rect(1, 2, 14, 4, FACE)
for y in (7, 10):
    p.rect(1, y, 14, y, GREY)
for x in (5, 10):
    p.rect(x, 2, x, 13, GREY)

UNITS = len(pictures)

# ---- command categories (1 .. 16)
p = Pic("流程控制")
p.box(5, 0, 10, 3, SKY)
p.rect(7, 4, 8, 6, BLACK)
p.line(7, 6, 2, 9, BLACK)
p.line(8, 6, 13, 9, BLACK)
p.box(0, 10, 5, 13, GREEN)
p.box(10, 10, 15, 13, RED)

p = Pic("算术运算")
p.rect(1, 3, 6, 3, BLACK)
p.rect(3, 1, 4, 6, BLACK)
p.rect(1, 4, 6, 4, BLACK)
p.rect(9, 3, 14, 4, BLACK)
p.line(2, 14, 6, 10, BLACK)
p.line(2, 10, 6, 14, BLACK)
p.rect(9, 11, 14, 11, BLACK)
p.rect(9, 13, 14, 13, BLACK)

p = Pic("逻辑比较")
p.line(1, 3, 6, 7, BLUE)
p.line(6, 8, 1, 12, BLUE)
p.rect(9, 5, 14, 6, BLACK)
p.rect(9, 9, 14, 10, BLACK)

p = Pic("位运算")
p.glyph(1, 2, [" # ", "## ", " # ", " # ", "###"], BLACK)
p.glyph(6, 2, ["###", "# #", "# #", "# #", "###"], BLACK)
p.glyph(11, 2, [" # ", "## ", " # ", " # ", "###"], BLACK)
p.glyph(1, 9, ["###", "# #", "# #", "# #", "###"], BLUE)
p.glyph(6, 9, [" # ", "## ", " # ", " # ", "###"], BLUE)
p.glyph(11, 9, ["###", "# #", "# #", "# #", "###"], BLUE)

p = Pic("容器操作")
p.box(1, 4, 14, 14, (255, 240, 160), BROWN)
p.rect(1, 4, 14, 6, BROWN)
p.glyph(6, 8, ["# #", "# #", " # "], BLACK)

p = Pic("数组操作")
for x in (0, 5, 10):
    p.box(x, 5, x + 5, 10, PAPER)
p.rect(6, 7, 9, 8, BLUE)

p = Pic("环境存取")
p.circle(7.5, 7.5, 5, BLACK, FACE)
p.circle(7.5, 7.5, 2, BLACK, PAPER)
for (x, y) in ((7, 0), (8, 0), (7, 15), (8, 15), (0, 7), (0, 8), (15, 7), (15, 8)):
    p.rect(min(x, 14) if x else 0, y, min(x, 14) + 1 if x else 1, y, BLACK)

p = Pic("文本操作")
p.rect(2, 1, 13, 3, BLACK)
p.rect(6, 4, 9, 14, BLACK)

p = Pic("数值转换")
p.glyph(0, 4, [" # ", "## ", " # ", " # ", "###"], BLACK)
p.rect(5, 6, 9, 6, RED)
p.tri_right(9, 6, RED, 3)
p.glyph(12, 4, [" # ", "# #", "###", "# #", "# #"], BLUE)
p.rect(0, 12, 15, 12, GREY)

p = Pic("时间操作")
p.rect(3, 0, 12, 1, BROWN)
p.rect(3, 14, 12, 15, BROWN)
p.line(4, 2, 7, 7, BLACK)
p.line(11, 2, 8, 7, BLACK)
p.line(7, 8, 4, 13, BLACK)
p.line(8, 8, 11, 13, BLACK)
p.rect(6, 11, 9, 13, YELLOW)
p.rect(5, 3, 10, 3, YELLOW)

p = Pic("字节集操作")
for i, x in enumerate((0, 4, 8, 12)):
    p.box(x, 4, x + 3, 11, SKY if i % 2 else PAPER)

p = Pic("磁盘操作")
p.box(1, 1, 14, 14, NAVY)
p.rect(4, 2, 11, 6, PAPER)
p.rect(9, 3, 10, 5, NAVY)
p.rect(3, 9, 12, 13, FACE)

p = Pic("文件读写")
p.box(1, 0, 11, 15, PAPER)
for y in (3, 6, 9):
    p.rect(3, y, 9, y, GREY)
p.line(8, 14, 14, 8, ORANGE)
p.line(9, 14, 15, 8, ORANGE)
p.dot(8, 15, BLACK)

p = Pic("系统处理")
p.box(0, 1, 15, 14, FACE)
p.rect(1, 2, 14, 4, NAVY)
p.raised(12, 2, 14, 4)
p.rect(2, 6, 13, 13, PAPER)

p = Pic("媒体播放")
p.circle(7.5, 7.5, 7, BLACK, GREEN)
p.tri_right(6, 7, PAPER, 4)
p.rect(5, 4, 5, 11, PAPER)

p = Pic("程序调试")
p.circle(7.5, 8.5, 4.5, BLACK, RED)
p.rect(7, 4, 8, 13, BLACK)
p.circle(7.5, 3, 1.5, BLACK, BLACK)
for y in (6, 9, 12):
    p.rect(1, y, 3, y, BLACK)
    p.rect(12, y, 14, y, BLACK)

CATEGORIES = len(pictures) - UNITS
assert UNITS == 43 and CATEGORIES == 16, (UNITS, CATEGORIES)

n = len(pictures)
stride = (W * n * 3 + 3) & ~3
data = bytearray()
for y in reversed(range(H)):
    row = bytearray()
    for pic in pictures:
        for (r, g, b) in pic.px[y]:
            row += bytes((b, g, r))
    row += b"\0" * (stride - len(row))
    data += row
header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
info = struct.pack("<IiiHHIIiiII", 40, W * n, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
with open(sys.argv[1], "wb") as f:
    f.write(header + info + data)
print(f"{sys.argv[1]}: {n} pictures ({UNITS} units, {CATEGORIES} categories)")
