#!/usr/bin/env python3
"""Draws the seven tray frames of the main window: m1..m7 (a letter that
pulses, for waiting messages) and w1..w7 (a ring with a turning arc, while
connecting). Run once; the results are checked in."""
import math
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parent / "images" / "mainimage" / "menufalsh"
SIZE = 16


def png(path, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(SIZE)) for y in range(SIZE))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path.write_bytes(data)


def letter(frame):
    # Each frame a little brighter than the one before.
    level = 95 + 22 * frame

    def pixel(x, y):
        border = x in (1, 14) or y in (3, 12)
        flap = 3 < y < 12 and (abs(x - 7.5) - (y - 3) * 1.4) ** 2 < 1.2
        inside = 1 < x < 14 and 3 < y < 12
        if border or flap:
            return (40, 90, level, 255)
        if inside:
            return (255, 255, 255, 255)
        return (0, 0, 0, 0)

    return pixel


def ring(frame):
    start = (frame - 1) * 2 * math.pi / 7

    def pixel(x, y):
        dx, dy = x - 7.5, y - 7.5
        r = math.hypot(dx, dy)
        if not 4.5 <= r <= 7.2:
            return (0, 0, 0, 0)
        angle = (math.atan2(dy, dx) - start) % (2 * math.pi)
        if angle < 2 * math.pi / 7 * 2:
            return (60, 170, 240, 255)
        return (200, 200, 200, 255)

    return pixel


OUT.mkdir(parents=True, exist_ok=True)
for frame in range(1, 8):
    png(OUT / f"m{frame}.png", letter(frame))
    png(OUT / f"w{frame}.png", ring(frame))
