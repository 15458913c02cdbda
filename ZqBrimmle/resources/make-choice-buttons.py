#!/usr/bin/env python3
"""Draws the confirming buttons of the draw video choice dialog (ok.png,
sel.png): a flat box with a one-pixel frame, in a blue dark enough that the
white words the style sheet puts on it stand out (contrast above 4.5:1).
Run once; the results are checked in."""
import struct
import zlib
from pathlib import Path

IMAGES = Path(__file__).resolve().parent / "image" / "FlashWinVideoSetDlgImage"

FILL = (0x1F, 0x6F, 0xAD, 255)
FRAME = (0x17, 0x5A, 0x8E, 255)


def png(path, w, h, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path.write_bytes(data)


def box(w, h):
    return lambda x, y: FRAME if x in (0, w - 1) or y in (0, h - 1) else FILL


for name, width in (("ok.png", 70), ("sel.png", 103)):
    png(IMAGES / name, width, 24, box(width, 24))
