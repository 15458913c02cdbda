#!/usr/bin/env python3
"""Writes the demo's magic-face catalogue: eight faces, each a still picture
("<name>@X.gif", 30 x 30) and an animated one ("<name>@M.gif", 64 x 64, two
frames), drawn here so the demo ships no pictures of its own.

usage: make-demo-faces.py <folder>
"""
import math
import os
import struct
import sys

# name, face colour (r, g, b)
FACES = [
    ("开心", (255, 204, 51)),
    ("大笑", (255, 153, 51)),
    ("害羞", (255, 153, 187)),
    ("生气", (230, 76, 60)),
    ("哭泣", (102, 170, 255)),
    ("惊讶", (170, 136, 255)),
    ("得意", (102, 204, 102)),
    ("鼓掌", (255, 221, 119)),
]
WHITE, BLACK, SHADE = 1, 2, 3


def lzw(pixels):
    """Uncompressed LZW at code size 7: a clear code often enough that the codes stay 8 bits wide."""
    codes = []
    for at in range(0, len(pixels), 120):
        codes.append(128)
        codes.extend(pixels[at:at + 120])
    codes.append(129)
    out = bytearray()
    bits = 0
    count = 0
    for code in codes:
        bits |= code << count
        count += 8
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    blocks = bytearray([7])
    for at in range(0, len(out), 255):
        chunk = out[at:at + 255]
        blocks.append(len(chunk))
        blocks.extend(chunk)
    blocks.append(0)
    return bytes(blocks)


def draw(size, colour_index, frame):
    pixels = []
    c = (size - 1) / 2.0
    r = size * 0.46
    for y in range(size):
        for x in range(size):
            dx, dy = x - c, y - c
            d = math.hypot(dx, dy)
            p = 0
            if d <= r:
                p = colour_index
                if d >= r - max(1, size / 30):
                    p = SHADE
                # eyes
                for ex in (-r * 0.35, r * 0.35):
                    if frame == 0 and math.hypot(dx - ex, dy + r * 0.25) <= r * 0.12:
                        p = BLACK
                    if frame == 1 and abs(dy + r * 0.25) <= max(1, size / 40) and abs(dx - ex) <= r * 0.15:
                        p = BLACK
                # mouth: a smile, wider in the second frame
                mouth = r * (0.45 if frame == 0 else 0.55)
                if dy > 0 and abs(math.hypot(dx, dy + r * 0.05) - mouth) <= max(1, size / 30) and abs(dx) < mouth:
                    p = BLACK
            pixels.append(p)
    return pixels


def gif(size, colour, frames):
    palette = [(255, 255, 255), (255, 255, 255), (40, 40, 40), tuple(max(0, v - 60) for v in colour), colour]
    palette += [(0, 0, 0)] * (128 - len(palette))
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", size, size, 0xF6, 0, 0)
    for rgb in palette:
        data += bytes(rgb)
    if len(frames) > 1:
        data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for frame in frames:
        # 40 hundredths of a second, colour 0 transparent
        data += b"\x21\xF9\x04\x05" + struct.pack("<H", 40) + b"\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, size, size, 0)
        data += lzw(draw(size, 4, frame))
    data += b"\x3B"
    return bytes(data)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, colour in FACES:
        with open(os.path.join(folder, name + "@X.gif"), "wb") as f:
            f.write(gif(30, colour, [0]))
        with open(os.path.join(folder, name + "@M.gif"), "wb") as f:
            f.write(gif(64, colour, [0, 1]))


if __name__ == "__main__":
    main()
