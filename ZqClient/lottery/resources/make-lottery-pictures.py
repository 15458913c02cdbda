#!/usr/bin/env python3
"""Draws the lottery windows' own pictures (prompt picture, bar buttons,
blue button states, tab marker) and one picture per demo lottery kind for
the program folder's images/lotteryPic. Run once; the results are checked in."""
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
    Path(path).parent.mkdir(parents=True, exist_ok=True)
    Path(path).write_bytes(data)


def advertisement(x, y):
    # A sky-blue band with golden sunrays and a row of lottery balls.
    r, g, b = 30 + y // 3, 110 + y // 4, 200
    if (x - 60) ** 2 + (y - 90) ** 2 < 45 ** 2:
        return (255, 200, 40, 255)
    for i, c in enumerate([(255, 78, 0), (255, 78, 0), (255, 78, 0), (1, 146, 230)]):
        cx = 150 + i * 45
        if (x - cx) ** 2 + (y - 60) ** 2 < 17 ** 2:
            return (*c, 255)
    if (x + y) % 37 < 2 and y < 140:
        return (255, 234, 0, 160)
    return (r, g, b, 255)


def button(colour):
    def pixel(x, y):
        return (*colour, 255)
    return pixel


def trend(x, y):
    if y in (12, 13) or x in (0, 1):
        return (255, 255, 255, 255)
    if abs(y - (10 - (x % 12) * 0.7)) < 1.2:
        return (255, 234, 0, 255)
    return (0, 0, 0, 0)


def history(x, y):
    if 1 <= y <= 10 and (x % 15) < 11 and ((x % 15) - 5) ** 2 + (y - 5.5) ** 2 < 25:
        return (255, 255, 255, 255)
    return (0, 0, 0, 0)


def marker(x, y):
    return (255, 255, 255, 255) if abs(x - 4) <= y else (0, 0, 0, 0)


def kind_picture(seed):
    base = [(255, 78, 0), (1, 146, 230), (126, 0, 252), (46, 129, 193), (0, 170, 90)][seed % 5]

    def pixel(x, y):
        d = (x - 50) ** 2 + (y - 50) ** 2
        if d < 46 ** 2:
            if (x - 50) ** 2 + (y - 42) ** 2 < 18 ** 2:
                return (255, 255, 255, 255)
            return (*base, 255)
        return (0, 0, 0, 0)
    return pixel


png(HERE / "images/lotteryTicker/advertisement.png", 360, 183, advertisement)
png(HERE / "images/lotteryTicker/TrendPic.png", 52, 14, trend)
png(HERE / "images/lotteryTicker/HistoryNum.png", 61, 12, history)
png(HERE / "images/lotteryTicker/signal.png", 9, 4, marker)
png(HERE / "images/public/bluebtn.png", 70, 27, button((46, 129, 193)))
png(HERE / "images/public/bluebtnhover.png", 70, 27, button((64, 150, 214)))
png(HERE / "images/public/bluebtnpressed.png", 70, 27, button((30, 100, 160)))
for i, kind in enumerate([101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115]):
    png(HERE / f"lotteryPic/{kind}.png", 100, 100, kind_picture(i))
