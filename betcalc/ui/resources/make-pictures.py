#!/usr/bin/env python3
"""Draws Doblix's own pictures: the window and title icons, the help
button's marker, the two prompt icons, the confirm button and the radio
indicators. Run once; the results are checked in. The minimise and close
buttons and the frame pieces are the widget kit's."""
import math
import struct
import zlib
from pathlib import Path

IMAGES = Path(__file__).resolve().parent / "images"

CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
BLUE = (0x2E, 0x81, 0xC1, 255)
LIGHT_BLUE = (0x0E, 0xAF, 0xEF, 255)
GREY = (0xB5, 0xB5, 0xB5, 255)
ORANGE = (0xF5, 0xA6, 0x23, 255)


def png(name, w, h, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    (IMAGES / name).write_bytes(data)


def disc(cx, cy, r, x, y):
    return math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r


def rounded(w, h, r, x, y):
    dx = max(r - x - 0.5, 0, x + 0.5 - (w - r))
    dy = max(r - y - 0.5, 0, y + 0.5 - (h - r))
    return math.hypot(dx, dy) <= r


def icon(size):
    """A blue tile with three rising white bars: a plan whose stakes grow."""
    bar = max(1, size // 6)
    gap = max(1, size // 10)
    left = (size - 3 * bar - 2 * gap) // 2

    def pixel(x, y):
        if not rounded(size, size, max(2, size // 5), x, y):
            return CLEAR
        for i in range(3):
            x0 = left + i * (bar + gap)
            top = size - size // 5 - (i + 1) * (size * 3 // 5) // 3
            if x0 <= x < x0 + bar and top <= y < size - size // 5:
                return WHITE
        return BLUE

    return pixel


def mark(size, colour, ring=None):
    """A disc with an exclamation mark."""
    c = size / 2

    def pixel(x, y):
        if not disc(c, c, c - 0.5, x, y):
            return CLEAR
        if ring and not disc(c, c, c - 2.5, x, y):
            return ring
        w = max(2, size // 9)
        if abs(x + 0.5 - c) <= w / 2:
            if size * 0.22 <= y < size * 0.62 or size * 0.70 <= y < size * 0.70 + w:
                return WHITE
        return colour

    return pixel


def radio(selected):
    def pixel(x, y):
        cx, cy = 6, 6.5
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        if d > 5.8:
            return CLEAR
        if d > 4.8:
            return BLUE if selected else GREY
        if selected and d <= 2.8:
            return BLUE
        return WHITE

    return pixel


def main():
    IMAGES.mkdir(exist_ok=True)
    png("windowicon.png", 32, 32, icon(32))
    png("icon.png", 13, 13, icon(13))
    png("instructions.png", 12, 5, lambda x, y: LIGHT_BLUE if abs(x + 0.5 - 6) <= 6 - y * 1.2 else CLEAR)
    png("Prompt.png", 64, 64, mark(64, GREY))
    png("promptIcon.png", 41, 41, mark(41, ORANGE))
    png("confirm.png", 70, 27, lambda x, y: BLUE if rounded(70, 27, 3, x, y) else CLEAR)
    png("unSelete.png", 12, 13, radio(False))
    png("selete.png", 12, 13, radio(True))


if __name__ == "__main__":
    main()
