#!/usr/bin/env python3
"""Draws the screen capture's cross-hair pointer (32 x 32, hot spot in the
middle): a blue cross with a white rim and a gap at the centre. Run once;
the result is checked in."""
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
W = H = 32


def pixel(x, y):
    c = 16
    on_v = abs(x - c) <= 0 and abs(y - c) >= 3
    on_h = abs(y - c) <= 0 and abs(x - c) >= 3
    rim_v = abs(x - c) <= 1 and abs(y - c) >= 2
    rim_h = abs(y - c) <= 1 and abs(x - c) >= 2
    if on_v or on_h:
        return (13, 175, 239, 255)
    if rim_v or rim_h:
        return (255, 255, 255, 255)
    return (0, 0, 0, 0)


def main():
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(W)) for y in range(H))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    (HERE / "images" / "chatimages" / "curous.png").write_bytes(data)


if __name__ == "__main__":
    main()
