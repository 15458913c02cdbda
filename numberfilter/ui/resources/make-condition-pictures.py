#!/usr/bin/env python3
"""Draws the condition panel's pictures: the check-box and radio-button
indicators, the match filter's add button in its three states and the
five-star strip's picture of the program itself. Run once; the results are
checked in."""
import struct
import zlib
from pathlib import Path

IMAGE = Path(__file__).resolve().parent / "image"

WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)
BLUE = (0x1D, 0x92, 0xEB, 255)
GREY = (0xB5, 0xB5, 0xB5, 255)


def png(name, w, h, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    (IMAGE / name).write_bytes(data)


def dist2(cx, cy, x, y):
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2


def near_segment(px, py, ax, ay, bx, by, width):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    dx, dy = px - (ax + t * vx), py - (ay + t * vy)
    return dx * dx + dy * dy <= width * width


def box(checked):
    # 11 pixels: with the system's fallback for "Arial" the two-digit sum
    # captions then still fit the panel's fixed width.
    def pixel(x, y):
        if x in (0, 10) or y in (0, 10):
            return BLUE if checked else GREY
        if checked:
            px, py = x + 0.5, y + 0.5
            if near_segment(px, py, 2.5, 5.5, 4.5, 7.5, 0.9) or near_segment(px, py, 4.5, 7.5, 8.5, 3, 0.9):
                return WHITE
            return BLUE
        return WHITE
    return pixel


def radio(checked):
    def pixel(x, y):
        d = dist2(6.5, 6.5, x, y)
        if d > 6.5 ** 2:
            return CLEAR
        if d > 5.3 ** 2:
            return BLUE if checked else GREY
        if checked and d <= 3.0 ** 2:
            return BLUE
        return WHITE
    return pixel


def add_button(fill):
    w, h = 47, 27

    def pixel(x, y):
        # Rounded corners of radius 3.
        for cx, cy in ((3, 3), (w - 3, 3), (3, h - 3), (w - 3, h - 3)):
            if (x < 3 or x >= w - 3) and (y < 3 or y >= h - 3):
                if abs(x + 0.5 - cx) <= 3 and abs(y + 0.5 - cy) <= 3 and dist2(cx, cy, x, y) > 9:
                    return CLEAR
        # A white plus in the middle.
        if (21 <= x <= 25 and 7 <= y <= 19) or (17 <= x <= 29 and 11 <= y <= 15):
            return WHITE
        return fill
    return w, h, pixel


# A 5x7 pixel font for the few letters the program picture needs.
FONT = {
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
}


def advert():
    w, h = 501, 190
    word, scale = "SIEVO", 8
    word_x, word_y = 40, 40
    balls = [(310 + i * 38, 95, c) for i, c in enumerate([(0xE8, 0x4C, 0x3D), (0x1D, 0x92, 0xEB),
                                                          (0xF3, 0x9C, 0x12), (0x27, 0xAE, 0x60),
                                                          (0x8E, 0x44, 0xAD)])]

    def pixel(x, y):
        for bx, by, c in balls:
            d = dist2(bx, by, x, y)
            if d <= 15 ** 2:
                shine = dist2(bx - 5, by - 5, x, y) <= 4 ** 2
                return WHITE if shine else c + (255,)
        gx, gy = (x - word_x) // scale, (y - word_y) // scale
        letter, col = divmod(gx, 6)
        if 0 <= gy < 7 and 0 <= letter < len(word) and col < 5 and x >= word_x and y >= word_y:
            if FONT[word[letter]][gy][col] == "1":
                return WHITE
        if 0 <= x - word_x < 29 * scale and word_y + 8 * scale <= y < word_y + 8 * scale + 4:
            return (0xFF, 0xFF, 0xFF, 160)
        t = x / (w - 1)
        return (int(0x2E + (0x80 - 0x2E) * t), int(0x81 + (0xB7 - 0x81) * t), int(0xC1 + (0xE2 - 0xC1) * t), 255)
    return w, h, pixel


png("01.png", 11, 11, box(False))
png("02.png", 11, 11, box(True))
png("rabtn.png", 13, 13, radio(False))
png("rabtn1.png", 13, 13, radio(True))
for name, fill in (("addbtn.png", (0x1D, 0x92, 0xEB, 255)), ("addbtnh.png", (0x4A, 0xAB, 0xF2, 255)),
                   ("addbtnp.png", (0x15, 0x6F, 0xB5, 255))):
    png(name, *add_button(fill))
png("ad.png", *advert())
