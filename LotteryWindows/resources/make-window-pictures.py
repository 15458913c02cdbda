#!/usr/bin/env python3
"""Draws the lottery windows' own pictures: the fallback tile, title icons,
the maximise and restore buttons, check-box marks and the selector bar's
arrows. Run once; the results are checked in."""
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
    path = HERE / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


CLEAR = (0, 0, 0, 0)


def tricker(x, y):
    # A grey ticket with a blue ball: the tile of a kind without its own picture.
    if (x - 50) ** 2 + (y - 44) ** 2 < 22 ** 2:
        return (46, 129, 193, 255)
    if 14 <= x < 86 and 20 <= y < 80:
        return (236, 240, 244, 255) if (x + y) % 11 else (210, 216, 222, 255)
    if 20 <= x < 80 and 84 <= y < 90:
        return (180, 188, 196, 255)
    return CLEAR


def trend_icon(colour):
    def pixel(x, y):
        w = max(x, 1)
        line = y - (12 - (x * 7 // w if x < 8 else 7 - (x - 8)))
        if abs(line) < 1.5 or x == 0 or y == 15:
            return colour
        return CLEAR
    return pixel


def history_icon(colour):
    def pixel(x, y):
        if (x - 7.5) ** 2 + (y - 7.5) ** 2 < 7 ** 2 and (x - 7.5) ** 2 + (y - 7.5) ** 2 > 5 ** 2:
            return colour
        if (x == 7 and 3 <= y <= 8) or (y == 8 and 7 <= x <= 11):
            return colour
        return CLEAR
    return pixel


def frame_button(shade, restore):
    def pixel(x, y):
        base = (255, 255, 255, shade)
        if restore:
            outer = 9 <= x <= 20 and 12 <= y <= 21 and (x in (9, 20) or y in (12, 21))
            inner = 12 <= x <= 23 and 9 <= y <= 18 and (x in (12, 23) or y in (9, 18)) and not (x < 21 and y > 11)
            if outer or inner:
                return (255, 255, 255, 255)
        elif 10 <= x <= 21 and 10 <= y <= 21 and (x in (10, 21) or y in (10, 11, 21)):
            return (255, 255, 255, 255)
        return base
    return pixel


def check(mark):
    def pixel(x, y):
        if x in (0, 13) or y in (0, 13):
            return (111, 175, 225, 255)
        if mark and (abs(y - (x + 2)) < 1.2 and x <= 5 or abs(y - (14 - x)) < 1.2 and x >= 5) and 2 <= x <= 11:
            return (46, 129, 193, 255)
        return (255, 255, 255, 255)
    return pixel


def arrow(x, y):
    return (69, 69, 69, 255) if 4 <= y <= 8 and abs(x - 7) <= 8 - y else CLEAR


def look(x, y):
    return (255, 255, 255, 255) if (x - 8) ** 2 + (y - 8) ** 2 < 25 and (x - 8) ** 2 + (y - 8) ** 2 > 9 or (x > 11 and y > 11 and abs(x - y) < 2) else CLEAR


WHITE = (255, 255, 255, 255)
BLUE = (46, 129, 193, 255)
png("Tricker.png", 100, 100, tricker)
png("zsti.png", 16, 16, trend_icon(BLUE))
png("zsticon.png", 16, 16, trend_icon(WHITE))
png("his.png", 16, 16, history_icon(BLUE))
png("hisIcon.png", 16, 16, history_icon(WHITE))
for suffix, shade in (("", 0), ("h", 40), ("p", 80)):
    png(f"max{suffix}.png", 31, 32, frame_button(shade, False))
    png(f"contract{suffix}.png", 31, 32, frame_button(shade, True))
png("checkSelect14.png", 14, 14, check(True))
# The checked mark under images/public is the widget kit's.
png("public/checkunSelect14.png", 14, 14, check(False))
png("01.png", 15, 12, arrow)
png("02.png", 18, 18, look)
