#!/usr/bin/env python3
"""Draws the main window's pictures of our own: its four lottery tool buttons
(trend chart, past winning numbers, the multiple-bet calculator, the number
filter), and the About box's title mark (white on its blue title strip) and
middle picture (the Zq mark beside three lottery balls). Shapes are sampled
4 x 4 per pixel, so edges are smooth. Run once; the results are checked in."""
import math
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent / "images" / "mainimage"
ABOUT = Path(__file__).resolve().parents[2] / "about" / "resources" / "images"
SIZE = 24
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
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES):
                            hits += 1
                if not hits:
                    continue
                a = alpha * hits / (SAMPLES * SAMPLES)
                p = self.px[y * self.w + x]
                for i, c in enumerate((r / 255, g / 255, b / 255)):
                    p[i] = c * a + p[i] * (1 - a)
                p[3] = a + p[3] * (1 - a)

    def save(self, path):
        out = []
        for r, g, b, a in self.px:
            if a <= 0:
                out.append((0, 0, 0, 0))
            else:
                out.append((round(r / a * 255), round(g / a * 255), round(b / a * 255), round(a * 255)))
        png(path, self.w, self.h, out)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def segment(x0, y0, x1, y1, width):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
    return inside


def box(x0, y0, x1, y1, r=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside


BLUE = "#2e81c1"
LIGHT = "#8cc8f0"
RED = "#e8463c"
GREY = "#7d8a96"


def ball(c, cx, cy, r, colour):
    c.fill(disc(cx, cy, r), colour)
    c.fill(disc(cx - r * 0.35, cy - r * 0.35, r * 0.3), "#ffffff", 0.55)


def trend():
    # Axes and a rising line of draws, the newest a red point.
    c = Canvas(SIZE, SIZE)
    c.fill(segment(3, 3, 3, 21, 1.4), GREY)
    c.fill(segment(3, 21, 21, 21, 1.4), GREY)
    points = [(5, 17), (9, 12), (13, 14.5), (19, 6)]
    for a, b in zip(points, points[1:]):
        c.fill(segment(*a, *b, 2.0), BLUE)
    for x, y in points[:-1]:
        c.fill(disc(x, y, 1.8), BLUE)
    c.fill(disc(19, 6, 2.6), RED)
    c.save(HERE / "toolTrend.png")


def history():
    # Winning numbers: two red balls and a blue one over a past-draws list.
    c = Canvas(SIZE, SIZE)
    for y in (17.5, 20.5):
        c.fill(segment(4, y, 20, y, 1.3), GREY)
    ball(c, 5, 9, 3.6, RED)
    ball(c, 12, 9, 3.6, RED)
    ball(c, 19, 9, 3.6, BLUE)
    c.save(HERE / "toolHistory.png")


def calculator():
    # The multiple-bet calculator: a body, its display and nine keys.
    c = Canvas(SIZE, SIZE)
    c.fill(box(4, 2, 20, 22, 2.5), BLUE)
    c.fill(box(6.5, 4.5, 17.5, 8.5, 1), "#e6f3fc")
    c.fill(segment(12, 6.5, 16, 6.5, 1.2), BLUE)
    for row in range(3):
        for col in range(3):
            x = 6.5 + col * 4
            y = 10.5 + row * 3.8
            colour = "#ffd24a" if (row, col) == (2, 2) else "#ffffff"
            c.fill(box(x, y, x + 3, y + 2.6, 0.6), colour)
    c.save(HERE / "toolMultiple.png")


def filter_tool():
    # The number filter: a funnel that lets some numbers through and strikes others.
    c = Canvas(SIZE, SIZE)
    c.fill(polygon([(2, 3), (17, 3), (11.5, 10.5), (11.5, 18), (7.5, 20.5), (7.5, 10.5)]), BLUE)
    c.fill(box(3.5, 4.2, 15.5, 5.4, 0.5), LIGHT)
    c.fill(segment(15, 13, 21, 19, 2.2), RED)
    c.fill(segment(21, 13, 15, 19, 2.2), RED)
    c.save(HERE / "toolKillNum.png")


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


def numbered_ball(c, cx, cy, r, colour, number_stroke):
    ball(c, cx, cy, r, colour)
    c.fill(ring(cx, cy, r * 0.55, number_stroke), "#ffffff", 0.85)


def about_picture():
    c = Canvas(182, 71)
    numbered_ball(c, 42, 42, 17, RED, 2.2)
    numbered_ball(c, 68, 24, 13, "#f5b822", 1.8)
    numbered_ball(c, 74, 52, 11, BLUE, 1.6)
    zq_mark(c, 100, 17, 30, 6.5, BLUE)
    c.save(ABOUT / "about.png")


def about_title():
    c = Canvas(63, 14)
    ball(c, 6, 7, 5.2, "#f5b822")
    zq_mark(c, 16, 2.5, 7.5, 1.8, "#ffffff")
    c.save(ABOUT / "topleftPic.png")


if __name__ == "__main__":
    trend()
    history()
    calculator()
    filter_tool()
    about_picture()
    about_title()
