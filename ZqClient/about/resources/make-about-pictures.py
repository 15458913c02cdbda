#!/usr/bin/env python3
"""Draws the About box's pictures: the title mark (white on the blue title
strip) and the middle picture (the Zq mark beside three lottery balls, on
the box's light grey). Shapes are sampled 4 x 4 per pixel. Run once; the
results are checked in."""
import math
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent / "images"
SAMPLES = 4


def png(path, w, h, pixels):
    rows = b"".join(b"\0" + b"".join(bytes(pixels[y * w + x]) for x in range(w)) for y in range(h))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def rgb(text):
    return (int(text[1:3], 16), int(text[3:5], 16), int(text[5:7], 16))


class Canvas:
    """Premultiplied RGBA floats; each shape is a test of a point (x, y)."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def fill(self, inside, colour, alpha=1.0):
        r, g, b = rgb(colour)
        for y in range(self.h):
            for x in range(self.w):
                hits = sum(1 for sy in range(SAMPLES) for sx in range(SAMPLES)
                           if inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES))
                if not hits:
                    continue
                a = alpha * hits / (SAMPLES * SAMPLES)
                p = self.px[y * self.w + x]
                for i, c in enumerate((r / 255, g / 255, b / 255)):
                    p[i] = c * a + p[i] * (1 - a)
                p[3] = a + p[3] * (1 - a)

    def save(self, name):
        out = []
        for r, g, b, a in self.px:
            if a <= 0:
                out.append((0, 0, 0, 0))
            else:
                out.append((round(r / a * 255), round(g / a * 255), round(b / a * 255), round(a * 255)))
        png(HERE / name, self.w, self.h, out)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def segment(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
    return inside


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def zq_mark(c, x, top, height, stroke, colour):
    """The letters Z and q; the q's tail goes below the base line by a third."""
    zw = height * 0.72
    bottom = top + height
    c.fill(segment(x, top, x + zw, top, stroke), colour)
    c.fill(segment(x + zw, top, x, bottom, stroke), colour)
    c.fill(segment(x, bottom, x + zw, bottom, stroke), colour)
    r = height * 0.34
    qx = x + zw + height * 0.22 + r + stroke / 2
    qy = bottom - r
    c.fill(ring(qx, qy, r, stroke), colour)
    c.fill(segment(qx + r, qy - r, qx + r, bottom + height * 0.34, stroke), colour)


def ball(c, cx, cy, r, colour, number_stroke=None):
    c.fill(disc(cx, cy, r), colour)
    c.fill(disc(cx - r * 0.38, cy - r * 0.38, r * 0.32), "#ffffff", 0.5)
    if number_stroke:
        c.fill(ring(cx, cy, r * 0.55, number_stroke), "#ffffff", 0.85)


def about_picture():
    c = Canvas(182, 71)
    ball(c, 42, 42, 17, "#e8463c", 2.2)
    ball(c, 68, 24, 13, "#f5b822", 1.8)
    ball(c, 74, 52, 11, "#2e81c1", 1.6)
    zq_mark(c, 100, 17, 30, 6.5, "#2e81c1")
    c.save("about.png")


def title_picture():
    c = Canvas(63, 14)
    ball(c, 6, 7, 5.2, "#f5b822")
    zq_mark(c, 16, 2.5, 7.5, 1.8, "#ffffff")
    c.save("topleftPic.png")


if __name__ == "__main__":
    about_picture()
    title_picture()
