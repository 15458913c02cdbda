#!/usr/bin/env python3
"""Draws the kit's own placeholder pictures (loading and error pictures,
the face picker's pointer, the viewer's buttons), the application's face
set and a small animated GIF used by the tests. Run once; the results are
checked in."""
import math
import struct
import sys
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
    Path(path).write_bytes(data)


def lzw_uncompressed(indices):
    """Code size 8: every index is a literal 9-bit code, with a clear code
    often enough that the decoder's table never widens the codes."""
    clear, end = 256, 257
    codes = [clear]
    run = 0
    for i in indices:
        if run == 250:
            codes.append(clear)
            run = 0
        codes.append(i)
        run += 1
    codes.append(end)
    out, acc, bits = bytearray(), 0, 0
    for c in codes:
        acc |= c << bits
        bits += 9
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    blocks = bytearray([8])
    for k in range(0, len(out), 255):
        part = out[k:k + 255]
        blocks.append(len(part))
        blocks += part
    blocks.append(0)
    return bytes(blocks)


def gif(path, w, h, palette, frames, delay_cs=10):
    """palette: list of up to 256 RGB tuples (index 0 transparent); frames: lists of w*h indices."""
    pal = list(palette) + [(0, 0, 0)] * (256 - len(palette))
    data = b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF7, 0, 0)
    data += b"".join(bytes(c) for c in pal)
    if len(frames) > 1:
        data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for f in frames:
        data += b"\x21\xF9\x04" + struct.pack("<BHBB", 0x09, delay_cs, 0, 0)
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0)
        data += lzw_uncompressed(f)
    data += b"\x3B"
    Path(path).write_bytes(data)


def disc(cx, cy, r, x, y):
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def loading(path):
    w = h = 32
    palette = [(255, 255, 255), (13, 175, 239), (190, 230, 250)]
    frames = []
    for step in range(8):
        f = []
        for y in range(h):
            for x in range(w):
                idx = 0
                for k in range(8):
                    a = 2 * math.pi * k / 8
                    if disc(16 + 10 * math.cos(a), 16 + 10 * math.sin(a), 3, x, y):
                        idx = 1 if k == step else 2
                f.append(idx)
        frames.append(f)
    gif(path, w, h, palette, frames)


def error(path):
    w = h = 32
    palette = [(255, 255, 255), (220, 60, 60), (250, 220, 220)]
    f = []
    for y in range(h):
        for x in range(w):
            idx = 2 if disc(16, 16, 14, x, y) else 0
            if 8 <= x <= 23 and 8 <= y <= 23 and (abs(x - y) <= 1 or abs(x + y - 31) <= 1):
                idx = 1
            f.append(idx)
    gif(path, w, h, palette, [f])


def face_anim(path):
    w = h = 24
    palette = [(255, 255, 255), (250, 200, 40), (60, 40, 20), (230, 80, 60)]
    frames = []
    for step in range(4):
        f = []
        for y in range(h):
            for x in range(w):
                idx = 1 if disc(12, 12, 11, x, y) else 0
                if disc(8, 9, 1.6 if step != 2 else 0.6, x, y) or disc(16, 9, 1.6 if step != 2 else 0.6, x, y):
                    idx = 2
                mouth = 3 + step
                if idx == 1 and 14 <= y <= 14 + mouth // 2 and 7 <= x <= 16 and disc(12, 12, 7, x, y):
                    idx = 3
                f.append(idx)
        frames.append(f)
    gif(path, w, h, palette, frames, delay_cs=15)


FACES = [
    # caption, face colour, eyes, mouth
    ("smile", (250, 200, 40), "open", "smile"), ("laugh", (250, 190, 30), "closed", "open"),
    ("wink", (250, 205, 60), "wink", "smile"), ("sad", (240, 200, 90), "open", "frown"),
    ("cry", (200, 210, 240), "closed", "frown"), ("angry", (240, 110, 80), "open", "flat"),
    ("surprised", (250, 210, 80), "wide", "round"), ("cool", (250, 195, 50), "shades", "smile"),
    ("sleepy", (230, 210, 150), "closed", "flat"), ("love", (250, 150, 170), "open", "smile"),
    ("kiss", (250, 180, 160), "closed", "round"), ("shy", (250, 170, 140), "open", "flat"),
    ("tongue", (250, 205, 70), "open", "open"), ("confused", (220, 210, 120), "wide", "flat"),
    ("sweat", (240, 215, 120), "closed", "smile"), ("dizzy", (200, 220, 130), "wide", "round"),
    ("happy", (255, 215, 70), "closed", "smile"), ("grin", (250, 185, 50), "open", "open"),
    ("blush", (250, 160, 120), "closed", "smile"), ("calm", (180, 220, 200), "open", "flat"),
]


def face_gif(path, colour, eyes, mouth):
    w = h = 24
    palette = [(255, 255, 255), colour, (60, 40, 20), (200, 60, 50), (20, 20, 20)]
    frames = []
    for blink in (False, False, False, True):
        f = []
        for y in range(h):
            for x in range(w):
                idx = 1 if disc(12, 12, 11, x, y) else 0
                if idx:
                    for ex in (8, 16):
                        shut = blink or eyes == "closed" or (eyes == "wink" and ex == 16)
                        if eyes == "shades" and 6 <= y <= 10 and 4 <= x <= 20:
                            idx = 4
                        elif shut and y == 9 and abs(x - ex) <= 2:
                            idx = 2
                        elif not shut and eyes != "shades" and disc(ex, 9, 2.2 if eyes == "wide" else 1.6, x, y):
                            idx = 2
                    if mouth == "smile" and disc(12, 12, 7, x, y) and not disc(12, 11, 6, x, y) and y > 13:
                        idx = 2
                    elif mouth == "open" and disc(12, 15, 4, x, y) and y >= 14:
                        idx = 3
                    elif mouth == "round" and disc(12, 16, 2.2, x, y):
                        idx = 3
                    elif mouth == "flat" and y == 16 and 8 <= x <= 16:
                        idx = 2
                    elif mouth == "frown" and disc(12, 22, 7, x, y) and not disc(12, 23, 6, x, y) and 14 <= y <= 18:
                        idx = 2
                f.append(idx)
        frames.append(f)
    gif(path, w, h, palette, frames, delay_cs=40)


def main():
    face = HERE / "images" / "face"
    show = HERE / "images" / "showpictrue"
    face.mkdir(parents=True, exist_ok=True)
    show.mkdir(parents=True, exist_ok=True)
    loading(face / "load.gif")
    error(face / "error.gif")
    face_anim(HERE.parent.parent / "tests" / "WidgetKit" / "data" / "smile.gif")
    # The application's faces: the caption shown is the name without its
    # first character, so each name starts with "f".
    faces = HERE.parent / "faces"
    faces.mkdir(exist_ok=True)
    for caption, colour, eyes, mouth in FACES:
        face_gif(faces / ("f" + caption + ".gif"), colour, eyes, mouth)
    # The pointer under the face box: a white triangle with a blue edge.
    png(face / "angle.png", 12, 6, lambda x, y: (13, 175, 239, 255) if abs(x - 5.5) >= 5.5 - y - 0.6 and abs(x - 5.5) <= 6 - y
        else ((255, 255, 255, 255) if abs(x - 5.5) < 5.5 - y else (0, 0, 0, 0)))
    white = (255, 255, 255, 230)
    clear = (0, 0, 0, 0)
    png(show / "left.png", 19, 19, lambda x, y: white if x >= 6 and abs(y - 9) <= (x - 6) * 0.8 and x <= 14 else clear)
    png(show / "right.png", 19, 19, lambda x, y: white if x <= 12 and abs(y - 9) <= (12 - x) * 0.8 and x >= 4 else clear)
    png(show / "close.png", 24, 22, lambda x, y: white if 6 <= x <= 17 and 5 <= y <= 16 and (abs((x - 6) - (y - 5)) <= 1 or abs((x - 6) + (y - 5) - 11) <= 1) else clear)
    png(show / "max.png", 26, 26, lambda x, y: white if 6 <= x <= 19 and 6 <= y <= 19 and (x in (6, 7, 18, 19) or y in (6, 7, 18, 19)) else clear)
    png(show / "min.png", 26, 26, lambda x, y: white if (9 <= x <= 16 and 9 <= y <= 16 and (x in (9, 16) or y in (9, 16))) or (6 <= x <= 19 and y in (19, 20)) else clear)


if __name__ == "__main__":
    sys.exit(main())
