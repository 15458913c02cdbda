#!/usr/bin/env python3
"""Draws the pop-ups' pictures: ZqNotify's header icon, its header close
button and its bottom close button (notify/resources/images), and Glimmet's
close button (advertpopup/resources/images), each in its states. Run once;
the results are checked in."""
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
NOTIFY = HERE / "images"
GLIMMET = HERE.parent.parent / "advertpopup" / "resources" / "images"

CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)


def png(path, w, h, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def on_cross(x, y, cx, cy, half, width):
    dx, dy = x + 0.5 - cx, y + 0.5 - cy
    if abs(dx) > half or abs(dy) > half:
        return False
    return abs(dx - dy) <= width or abs(dx + dy) <= width


def header_icon(x, y):
    # A small speech bubble: a rounded white box with a tail at the lower left.
    inside = 1 <= x <= 13 and 1 <= y <= 9 and not ((x in (1, 13)) and (y in (1, 9)))
    tail = 3 <= x <= 5 and 10 <= y <= 12 and x - 3 <= 12 - y
    if inside:
        return (0x2E, 0x81, 0xC1, 255) if 3 <= y <= 7 and y % 2 == 1 and 3 <= x <= 11 else WHITE
    return WHITE if tail else CLEAR


def header_close(fill):
    def pixel(x, y):
        if on_cross(x, y, 15, 15, 5, 0.9):
            return WHITE
        return fill
    return pixel


def bottom_close(face, edge):
    def pixel(x, y):
        corner = (x in (0, 69)) and (y in (0, 26))
        if corner:
            return CLEAR
        if x in (0, 69) or y in (0, 26):
            return edge
        return face
    return pixel


def round_close(ring, cross):
    def pixel(x, y):
        d2 = (x + 0.5 - 15) ** 2 + (y + 0.5 - 15) ** 2
        if d2 > 11.5 ** 2:
            return CLEAR
        if on_cross(x, y, 15, 15, 4.5, 0.9):
            return cross
        return ring
    return pixel


png(NOTIFY / "labelPic.png", 15, 14, header_icon)
png(NOTIFY / "mclose.png", 30, 30, header_close(CLEAR))
png(NOTIFY / "mclosehover.png", 30, 30, header_close((0xE8, 0x4B, 0x3C, 255)))
png(NOTIFY / "mclosepress.png", 30, 30, header_close((0xB8, 0x34, 0x28, 255)))
png(NOTIFY / "btnClose.png", 70, 27, bottom_close((0xF4, 0xF6, 0xF8, 255), (0xC5, 0xCB, 0xD1, 255)))
png(NOTIFY / "btnClosep.png", 70, 27, bottom_close((0xE2, 0xEE, 0xF8, 255), (0x2E, 0x81, 0xC1, 255)))
png(GLIMMET / "close1.png", 30, 30, round_close((0, 0, 0, 110), WHITE))
png(GLIMMET / "close2.png", 30, 30, round_close((0xE8, 0x4B, 0x3C, 220), WHITE))
png(GLIMMET / "close3.png", 30, 30, round_close((0xB8, 0x34, 0x28, 240), WHITE))
