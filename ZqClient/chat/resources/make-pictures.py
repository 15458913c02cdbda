#!/usr/bin/python3
"""Draws the chat area's own small pictures (arrows, calendar and close
buttons, transfer marks) and the classic head pictures that ship in
images/headpic beside the program. Run once; the results are checked in."""
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent


def png(path, w, h, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


CLEAR = (0, 0, 0, 0)


def triangle(direction, colour, size=16, double=False):
    def pixel(x, y):
        c = size / 2
        dx = (c - x) if direction == "right" else (x - c)
        inside = abs(y - c + 0.5) <= (dx + 4) * 0.9 and -4 <= dx <= 3
        if double:
            dx2 = dx + 5
            inside = inside or (abs(y - c + 0.5) <= (dx2 + 4) * 0.9 and -4 <= dx2 <= 3)
        return colour if inside else CLEAR
    return pixel


img = HERE / "images" / "chatimages"
white = (255, 255, 255, 255)
blue = (29, 146, 235, 255)
grey = (150, 150, 150, 255)
png(img / "calLeft.png", 16, 16, triangle("left", white))
png(img / "calRight.png", 16, 16, triangle("right", white))
png(img / "comboArrow.png", 9, 5, lambda x, y: grey if abs(x - 4) <= 4 - y else CLEAR)
png(img / "left1.png", 20, 20, triangle("left", blue, 20))
png(img / "right1.png", 20, 20, triangle("right", blue, 20))
png(img / "left2.png", 20, 20, triangle("left", blue, 20, True))
png(img / "right2.png", 20, 20, triangle("right", blue, 20, True))
png(img / "ca.png", 20, 20, lambda x, y: blue if (3 <= x <= 16 and 4 <= y <= 16 and
                                                 (y in (4, 5, 6, 16) or x in (3, 16) or (x % 4 == 0 and y % 4 == 0)))
    else CLEAR)
png(img / "closeHisAndTran.png", 9, 9, lambda x, y: grey if x == y or x == 8 - y else CLEAR)
png(img / "tranSend.png", 40, 40, lambda x, y: (29, 146, 235, 255) if 8 <= x <= 31 and 4 <= y <= 35 else CLEAR)
png(img / "LabelTranSend.png", 13, 11, lambda x, y: blue if abs(y - 5) <= x / 2.4 else CLEAR)
png(img / "LabelTranRec.png", 13, 11, lambda x, y: (0, 170, 80, 255) if abs(y - 5) <= (12 - x) / 2.4 else CLEAR)
png(HERE / "images" / "cHistoryImages" / "up.png", 12, 5, lambda x, y: blue if abs(x - 5.5) <= y + 1 else CLEAR)

# Classic head pictures: a coloured disc with a face, one colour per number.
palette = [(231, 76, 60), (52, 152, 219), (46, 204, 113), (155, 89, 182), (241, 196, 15), (26, 188, 156),
           (230, 126, 34), (52, 73, 94), (236, 112, 160), (127, 140, 141), (41, 128, 185), (192, 57, 43)]
for n, (r, g, b) in enumerate(palette, start=1):
    def head(x, y, r=r, g=g, b=b):
        cx, cy = x - 19.5, y - 19.5
        if cx * cx + cy * cy > 19.5 * 19.5:
            return (r, g, b, 255)
        face = (cx * cx + (cy + 3) ** 2) <= 100
        body = cy > 9 and abs(cx) < 14
        if face or body:
            return (255, 255, 255, 255)
        return (r, g, b, 255)
    png(HERE / "headpic" / f"{n}.png", 40, 40, head)
