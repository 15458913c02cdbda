#!/usr/bin/python3
"""Draws the profile window's own small pictures (title buttons, edit and
dialog buttons, the title triangle, the level mark, the list arrow and the
radio indicators). Run once; the results are checked in."""
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent / "images"


def png(name, w, h, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    HERE.mkdir(parents=True, exist_ok=True)
    (HERE / name).write_bytes(data)


CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)


def title_button(name, back, mark):
    def pixel(x, y):
        if mark == "min" and 10 <= x <= 20 and 15 <= y <= 16:
            return WHITE
        if mark == "close" and 10 <= x <= 20 and 10 <= y <= 20 and (abs(x - y) <= 0 or abs(x + y - 30) <= 0):
            return WHITE
        return back
    png(name, 31, 32, pixel)


for state, back in (("", CLEAR), ("_hover", (255, 255, 255, 60)), ("_pressed", (0, 0, 0, 60))):
    title_button(f"min{state}.png", back, "min")
    title_button(f"close{state}.png", back if state == "" else ((232, 17, 35, 255) if state == "_hover" else (160, 10, 20, 255)), "close")


def button(name, fill, border):
    def pixel(x, y):
        if x in (0, 69) or y in (0, 26):
            return border
        return fill
    png(name, 70, 27, pixel)


button("edit.png", (244, 244, 244, 255), (174, 177, 180, 255))
button("edit_hover.png", (255, 255, 255, 255), (105, 163, 208, 255))
button("edit_pressed.png", (225, 230, 235, 255), (75, 146, 200, 255))
button("button.png", (250, 250, 250, 255), (174, 177, 180, 255))
button("button_hover.png", (85, 206, 254, 255), (57, 199, 255, 255))
button("button_pressed.png", (57, 199, 255, 255), (40, 160, 220, 255))


def triangle(x, y):
    return (244, 244, 244, 255) if abs(x - 7) <= 6 - y else CLEAR


png("triangle.png", 15, 7, lambda x, y: (244, 244, 244, 255) if abs(x - 7) <= y else CLEAR)
png("level.png", 16, 13, lambda x, y: (255, 200, 40, 255) if abs(x - 8) + abs(y - 6) <= 6 else CLEAR)
png("arrow.png", 20, 20, lambda x, y: (96, 99, 102, 255) if 8 <= y <= 12 and abs(x - 10) <= 12 - y else CLEAR)


def radio(checked):
    def pixel(x, y):
        d = (x - 7.5) ** 2 + (y - 7.5) ** 2
        if d <= 9 and checked:
            return (16, 176, 239, 255)
        if 36 <= d <= 56:
            return (174, 177, 180, 255)
        return CLEAR if d > 56 else WHITE
    return pixel


png("radio.png", 16, 16, radio(False))
png("radio_checked.png", 16, 16, radio(True))
