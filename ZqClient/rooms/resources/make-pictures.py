#!/usr/bin/python3
"""Draws the room chat window's own button pictures: the window buttons, the
lottery tools, the tool bar, the announcement mark and the member search.
Each picture has the size of its button. Run once; the results are checked in."""
import math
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
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


CLEAR = (0, 0, 0, 0)
WHITE = (255, 255, 255, 255)
BLUE = (29, 146, 235, 255)
DARK = (69, 69, 69, 255)
GREY = (150, 150, 150, 255)
RED = (226, 67, 67, 255)
YELLOW = (250, 200, 40, 255)
GREEN = (46, 170, 90, 255)


def near_segment(x, y, a, b, width):
    (ax, ay), (bx, by) = a, b
    px, py = x + 0.5, y + 0.5
    dx, dy = bx - ax, by - ay
    t = 0 if dx == dy == 0 else max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy)) <= width / 2


def ring(x, y, cx, cy, r, width):
    return abs(math.hypot(x + 0.5 - cx, y + 0.5 - cy) - r) <= width / 2


def disc(x, y, cx, cy, r):
    return math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= r


def strokes(w, h, colour, segments, width=1.6, extra=None):
    """A picture of line segments (and an optional function of further pixels)."""
    def pixel(x, y):
        if extra:
            c = extra(x, y)
            if c:
                return c
        return colour if any(near_segment(x, y, a, b, width) for a, b in segments) else CLEAR
    return pixel


out = HERE / "images" / "roomchat"
public = HERE / "images" / "public"

# Window buttons, white on the window's blue; the maximise button also in its hover and pressed shades.
png(out / "min.png", 24, 22, strokes(24, 22, WHITE, [((7, 12), (17, 12))]))
png(out / "close.png", 24, 22, strokes(24, 22, WHITE, [((7, 6), (17, 16)), ((17, 6), (7, 16))]))
png(out / "set.png", 24, 22, lambda x, y: WHITE if ring(x, y, 12, 11, 4.5, 2) or any(
    near_segment(x, y, (12 + 5 * math.cos(a), 11 + 5 * math.sin(a)), (12 + 7 * math.cos(a), 11 + 7 * math.sin(a)), 2)
    for a in [i * math.pi / 4 for i in range(8)]) else CLEAR)
for name, back in (("max.png", CLEAR), ("maxh.png", (91, 181, 240, 255)), ("maxp.png", (25, 120, 200, 255))):
    box = [((7, 6), (17, 6)), ((17, 6), (17, 16)), ((17, 16), (7, 16)), ((7, 16), (7, 6))]
    png(public / name, 24, 22, strokes(24, 22, WHITE, box, 1.4, lambda x, y, b=back: None) if back == CLEAR
        else (lambda x, y, b=back, s=strokes(24, 22, WHITE, box, 1.4): s(x, y) if s(x, y) != CLEAR else b))

# Lottery tools, 28 x 28, white with a colour of their own.
png(out / "wincheck.png", 28, 28, strokes(28, 28, WHITE, [((5, 4), (5, 23)), ((5, 23), (24, 23))], 1.6,
                                           lambda x, y: YELLOW if any(near_segment(x, y, a, b, 2) for a, b in
                                                                      [((7, 19), (12, 12)), ((12, 12), (16, 16)),
                                                                       ((16, 16), (23, 7))]) else None))
png(out / "morein.png", 28, 28, lambda x, y: (WHITE if ring(x, y, 11, 14, 6.5, 1.8) else
                                              YELLOW if disc(x, y, 18, 14, 6.5) and not disc(x, y, 11, 14, 7.5)
                                              else CLEAR))
png(out / "historynum.png", 28, 28, lambda x, y: (RED if disc(x, y, 7, 10, 4) else YELLOW if disc(x, y, 14, 10, 4)
                                                  else GREEN if disc(x, y, 21, 10, 4)
                                                  else WHITE if near_segment(x, y, (4, 19), (24, 19), 1.6)
                                                  or near_segment(x, y, (4, 23), (24, 23), 1.6) else CLEAR))
png(out / "killnum.png", 28, 28, lambda x, y: (RED if near_segment(x, y, (15, 15), (24, 24), 2.2)
                                               or near_segment(x, y, (24, 15), (15, 24), 2.2)
                                               else WHITE if ring(x, y, 11, 11, 7, 1.8) else CLEAR))
png(out / "addmember.png", 17, 17, lambda x, y: (WHITE if ring(x, y, 8.5, 8.5, 7.5, 1.4)
                                                 or near_segment(x, y, (5, 8.5), (12, 8.5), 1.6)
                                                 or near_segment(x, y, (8.5, 5), (8.5, 12), 1.6) else CLEAR))
png(out / "roomset.png", 42, 24, lambda x, y: (WHITE if ring(x, y, 14, 12, 4.5, 2) or any(
    near_segment(x, y, (14 + 5 * math.cos(a), 12 + 5 * math.sin(a)), (14 + 7.5 * math.cos(a), 12 + 7.5 * math.sin(a)), 2)
    for a in [i * math.pi / 4 for i in range(8)]) or (24 <= x <= 32 and 10 <= y <= 14 and abs(x - 28) <= 14 - y)
    else CLEAR))

# Tool bar over the input, 22 x 22, dark on the bar's light blue.
png(out / "font.png", 22, 22, strokes(22, 22, DARK, [((5, 18), (11, 4)), ((11, 4), (17, 18)), ((7.5, 13), (14.5, 13))]))
png(out / "face.png", 22, 22, lambda x, y: (DARK if disc(x, y, 8, 9, 1.3) or disc(x, y, 14, 9, 1.3)
                                            or (ring(x, y, 11, 11, 5, 1.4) and y > 12)
                                            else (235, 160, 20, 255) if ring(x, y, 11, 11, 9, 1.6)
                                            else YELLOW if disc(x, y, 11, 11, 9) else CLEAR))
png(out / "image.png", 22, 22, strokes(22, 22, DARK, [((3, 4), (19, 4)), ((19, 4), (19, 18)), ((19, 18), (3, 18)),
                                                       ((3, 18), (3, 4))], 1.4,
                                        lambda x, y: GREEN if 5 <= x <= 17 and 10 <= y <= 16 and
                                        y >= 16 - (6 - abs(x - 9)) else YELLOW if disc(x, y, 15, 8, 1.8) else None))
png(out / "screenshot.png", 22, 22, lambda x, y: (DARK if ring(x, y, 6, 16, 3, 1.4) or ring(x, y, 16, 16, 3, 1.4)
                                                  or near_segment(x, y, (8, 14), (16, 3), 1.5)
                                                  or near_segment(x, y, (14, 14), (6, 3), 1.5) else CLEAR))
png(out / "recvset.png", 22, 22, lambda x, y: (DARK if (ring(x, y, 11, 11, 6, 1.5) and y <= 12)
                                               or (near_segment(x, y, (5, 11), (5, 16), 1.5))
                                               or (near_segment(x, y, (17, 11), (17, 16), 1.5))
                                               or near_segment(x, y, (3, 16.5), (19, 16.5), 1.5)
                                               or disc(x, y, 11, 18.5, 1.8) else CLEAR))
png(out / "sendmenu.png", 24, 27, lambda x, y: WHITE if 11 <= y <= 15 and abs(x + 0.5 - 12) <= 15.5 - y else CLEAR)

# The member column: announcement mark, search, clear and chat.
png(out / "announcement.png", 21, 21, lambda x, y: (BLUE if (3 <= x <= 7 and 8 <= y <= 13)
                                                    or (8 <= x <= 14 and abs(y + 0.5 - 10.5) <= (x - 6) * 0.9)
                                                    or near_segment(x, y, (17, 7), (19, 5), 1.3)
                                                    or near_segment(x, y, (17, 10.5), (19.5, 10.5), 1.3)
                                                    or near_segment(x, y, (17, 14), (19, 16), 1.3) else CLEAR))
png(out / "search.png", 14, 14, lambda x, y: DARK if ring(x, y, 5.5, 5.5, 4, 1.4)
    or near_segment(x, y, (8.5, 8.5), (12.5, 12.5), 1.8) else CLEAR)
png(out / "clear.png", 16, 16, strokes(16, 16, GREY, [((4, 4), (12, 12)), ((12, 4), (4, 12))], 1.5))
png(out / "chat.png", 16, 16, lambda x, y: BLUE if (2 <= x <= 13 and 3 <= y <= 10)
    or (4 <= x <= 7 and 11 <= y <= 13 and x - 4 <= 13 - y) else CLEAR)

# The font bar, 15 x 15.
png(out / "bold.png", 15, 15, strokes(15, 15, DARK, [((4, 2), (4, 13)), ((4, 2), (9, 2)), ((4, 7), (10, 7)),
                                                     ((4, 13), (10, 13)), ((9, 2), (10, 4.5)), ((10, 4.5), (9, 7)),
                                                     ((10, 7), (11, 10)), ((11, 10), (10, 13))], 2.2))
png(out / "italic.png", 15, 15, strokes(15, 15, DARK, [((9, 2), (6, 13)), ((6, 2), (12, 2)), ((3, 13), (9, 13))], 1.5))
png(out / "underline.png", 15, 15, strokes(15, 15, DARK, [((4, 2), (4, 8)), ((11, 2), (11, 8)), ((4, 8), (7.5, 10.5)),
                                                          ((7.5, 10.5), (11, 8)), ((2, 13.5), (13, 13.5))], 1.5))
png(out / "fontcolor.png", 15, 15, strokes(15, 15, DARK, [((3, 10), (7.5, 1)), ((7.5, 1), (12, 10)), ((5, 6.5), (10, 6.5))],
                                           1.5, lambda x, y: RED if y >= 12 and 1 <= x <= 13 else None))

# The creation wizard's step bar: the three step marks (14 x 14, "-1" the step on show) and the
# two arrows between them (8 x 13; 7 the passed one).
CYAN = (13, 175, 239, 255)
PALE = (201, 201, 201, 255)
wizard = HERE / "images" / "creatRoom"
for number, bars in (("3", 1), ("4", 2), ("5", 3)):
    marks = [((7 - 2 * (bars - 1) + 4 * i, 4.5), (7 - 2 * (bars - 1) + 4 * i, 9.5)) for i in range(bars)]
    for name, colour in ((number + ".png", PALE), (number + "-1.png", CYAN)):
        png(wizard / name, 14, 14, lambda x, y, c=colour, m=marks: (
            WHITE if any(near_segment(x, y, a, b, 1.4) for a, b in m) and disc(x, y, 7, 7, 6)
            else c if disc(x, y, 7, 7, 7) else CLEAR))
png(wizard / "6.png", 8, 13, strokes(8, 13, PALE, [((2, 2), (6, 6.5)), ((6, 6.5), (2, 11))], 1.8))
png(wizard / "7.png", 8, 13, strokes(8, 13, CYAN, [((2, 2), (6, 6.5)), ((6, 6.5), (2, 11))], 1.8))

# The exit window's strip arrows (15 x 32; hover and pressed darker) and its notice mark (48 x 48).
for suffix, colour in (("", GREY), ("hover", BLUE), ("press", (25, 120, 200, 255))):
    png(public / ("leftmove%s.png" % suffix), 15, 32, strokes(15, 32, colour, [((10, 9), (4, 16)), ((4, 16), (10, 23))], 2))
    png(public / ("rightmove%s.png" % suffix), 15, 32, strokes(15, 32, colour, [((5, 9), (11, 16)), ((11, 16), (5, 23))], 2))
ORANGE = (245, 150, 30, 255)
png(HERE / "images" / "noticedialog" / "prom.png", 48, 48, lambda x, y: (
    WHITE if near_segment(x, y, (24, 12), (24, 29), 5) or disc(x, y, 24, 36, 3) else
    ORANGE if disc(x, y, 24, 24, 22) else CLEAR))

# The new room's picture at the head of the wizard's last page (64 x 64): two members on blue.
ROOMBLUE = (46, 129, 193, 255)


def room_icon(x, y):
    if not disc(x, y, 32, 32, 31):
        return CLEAR
    for cx, cy, r in ((24, 24, 7), (41, 26, 6)):
        if disc(x, y, cx, cy, r):
            return WHITE
    if (disc(x, y, 24, 48, 14) and y < 50) or (disc(x, y, 41, 47, 11) and y < 50 and x > 33):
        return WHITE
    return ROOMBLUE


png(wizard / "roomIcon.png", 64, 64, room_icon)
