#!/usr/bin/env python3
"""Draws the search window's pictures (window top, buttons, arrows, page
dots, the nothing-found icon) and the title-bar and combo-box pictures its
style sheet names. Run once; the results are checked in."""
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


def rgb(text, a=255):
    return (int(text[1:3], 16), int(text[3:5], 16), int(text[5:7], 16), a)


CLEAR = (0, 0, 0, 0)


def rounded(w, h, r, x, y):
    cx = min(max(x + 0.5, r), w - r)
    cy = min(max(y + 0.5, r), h - r)
    return (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r


def magnifier(cx, cy, r, x, y, width=2.0):
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    if abs(d - r) <= width / 2:
        return True
    # the handle, down to the right
    hx, hy = cx + r * 0.7, cy + r * 0.7
    t = ((x + 0.5 - hx) + (y + 0.5 - hy)) / 2
    if 0 <= t <= r * 0.9:
        px, py = hx + t, hy + t
        return math.hypot(x + 0.5 - px, y + 0.5 - py) <= width / 2 + 0.3
    return False


def search_button(colour):
    def pixel(x, y):
        if not rounded(96, 34, 4, x, y):
            return CLEAR
        if magnifier(48, 15, 7, x, y, 2.4):
            return (255, 255, 255, 255)
        return rgb(colour)
    return pixel


def arrow(w, h, left, colour):
    def pixel(x, y):
        cy = h / 2
        tip = 3 if left else w - 3
        back = w - 3 if left else 3
        # a chevron of two strokes
        t = (x + 0.5 - tip) / (back - tip)
        if 0 <= t <= 1 and abs(abs(y + 0.5 - cy) - t * 10) <= 1.3:
            return rgb(colour)
        return CLEAR
    return pixel


def main():
    img = HERE / "images" / "friendSearchDialog"

    def top(x, y):
        # blue, lighter towards the top, with a soft band where the tabs sit
        k = y / 145
        base = (0x3c + int(40 * (1 - k)), 0xaa + int(30 * (1 - k)), 0xf0 + int(15 * (1 - k)))
        return (min(base[0], 255), min(base[1], 255), min(base[2], 255), 255)
    png(img / "backgroundtop.png", 828, 145, top)

    def icon(x, y):
        if magnifier(7, 7, 5, x, y, 1.6):
            return (255, 255, 255, 255)
        if 17 <= x <= 43 and y in (4, 7, 10):
            return (255, 255, 255, 200)
        return CLEAR
    png(img / "searchIcon.png", 45, 15, icon)

    png(img / "seach.png", 96, 34, search_button("#1d92eb"))
    png(img / "seachh.png", 96, 34, search_button("#36a6f5"))
    png(img / "seachp.png", 96, 34, search_button("#1479c4"))
    png(img / "middel.png", 10, 35, lambda x, y: rgb("#eef0f2") if y < 34 else rgb("#d3d2d2"))
    png(img / "seachword.png", 10, 10, lambda x, y: (98, 190, 242, 255))

    def go_back(x, y):
        if not rounded(20, 20, 10, x, y):
            return CLEAR
        return (255, 255, 255, 255) if arrow(20, 20, True, "#ffffff")(x, y) != CLEAR and 4 < x < 14 \
            else rgb("#1d92eb")
    png(img / "goBack.png", 20, 20, go_back)

    def not_found(x, y):
        if magnifier(28, 28, 17, x, y, 5):
            return rgb("#b5c9d8")
        d1, d2 = abs((x - 28) - (y - 28)), abs((x - 28) + (y - 28))
        if max(abs(x - 28), abs(y - 28)) <= 7 and (d1 <= 1.5 or d2 <= 1.5):
            return rgb("#e36c5f")
        return CLEAR
    png(img / "NotFindContent.png", 64, 64, not_found)

    for name, colour in (("", "#9aa4ad"), ("Hover", "#1d92eb"), ("Press", "#1479c4")):
        png(img / f"btnUp{name}.png", 14, 86, arrow(14, 86, True, colour))
        png(img / f"btnDown{name}.png", 14, 86, arrow(14, 86, False, colour))

    def clear(x, y):
        if not rounded(18, 18, 9, x, y):
            return CLEAR
        d1, d2 = abs(x - y), abs(x + y - 17)
        if 5 <= x <= 12 and 5 <= y <= 12 and (d1 <= 0.8 or d2 <= 0.8):
            return (255, 255, 255, 255)
        return rgb("#c8c8c8")
    png(img / "btnClearContext.png", 18, 18, clear)

    png(img / "select.png", 7, 7, lambda x, y: rgb("#1d92eb") if rounded(7, 7, 3.5, x, y) else CLEAR)
    png(img / "unSelect.png", 7, 7, lambda x, y: rgb("#c8c8c8") if rounded(7, 7, 3.5, x, y) else CLEAR)
    png(img / "triangle.png", 21, 11,
        lambda x, y: (255, 255, 255, 255) if abs(x + 0.5 - 10.5) <= y + 0.5 else CLEAR)

    # title-bar buttons and the combo-box arrow the style sheet names
    pub = HERE / "images" / "public"

    def small(colour):
        return lambda x, y: (255, 255, 255, 255) if 7 <= x <= 16 and y == 14 else (
            rgb(colour) if colour else CLEAR)

    def close(colour):
        def pixel(x, y):
            if 7 <= x <= 16 and 6 <= y <= 15 and (abs((x - 7) - (y - 6)) <= 0.6 or abs((x - 7) + (y - 6) - 9) <= 0.6):
                return (255, 255, 255, 255)
            return rgb(colour) if colour else CLEAR
        return pixel
    png(pub / "small.png", 24, 22, small(None))
    png(pub / "smallhover.png", 24, 22, small("#4fb4f5"))
    png(pub / "smallpress.png", 24, 22, small("#1479c4"))
    png(pub / "close.png", 24, 22, close(None))
    png(pub / "closehover.png", 24, 22, close("#e0504a"))
    png(pub / "closepress.png", 24, 22, close("#b8362f"))
    png(HERE / "images" / "userInformation" / "7.png", 20, 22,
        lambda x, y: rgb("#8a8a8a") if 8 <= y <= 12 and abs(x - 9.5) <= 12 - y else CLEAR)


def card_pictures():
    """The result card's buttons and icons."""
    img = HERE / "images" / "friendSearchDialog"

    def add_button(w, h, colour, plus):
        def pixel(x, y):
            if not rounded(w, h, 3, x, y):
                return CLEAR
            cx, cy = w / 2, h / 2
            if plus and ((abs(x + 0.5 - cx) <= 1 and abs(y + 0.5 - cy) <= 5) or
                         (abs(y + 0.5 - cy) <= 1 and abs(x + 0.5 - cx) <= 5)):
                return (255, 255, 255, 255)
            return rgb(colour)
        return pixel
    for name, w, h in (("addFriendBtn", 54, 22), ("addRoomBtn", 54, 22), ("btnAddRecFriend", 60, 20)):
        rec = name == "btnAddRecFriend"
        png(img / (name + ".png"), w, h, add_button(w, h, "#3caaf0", True))
        png(img / (name + ("h" if rec else "Hover") + ".png"), w, h, add_button(w, h, "#5cbcf5", True))
        png(img / (name + ("p" if rec else "Press") + ".png"), w, h, add_button(w, h, "#1d88d0", True))

    def sex(colour):
        return lambda x, y: rgb(colour) if rounded(12, 13, 5.5, x, y) else CLEAR
    png(img / "man.png", 12, 13, sex("#2f9ae8"))
    png(img / "woman.png", 12, 13, sex("#f0609a"))

    def people(x, y):
        head = math.hypot(x + 0.5 - 7, y + 0.5 - 4) <= 3
        body = y >= 8 and abs(x + 0.5 - 7) <= (y - 6)
        return rgb("#808080") if head or body else CLEAR
    png(img / "roomIcon.png", 14, 13, people)

    def pin(x, y):
        ring = math.hypot(x + 0.5 - 5, y + 0.5 - 5) <= 4.5
        tip = y >= 8 and abs(x + 0.5 - 5) <= (17 - y) / 2.2
        return rgb("#f08a24") if ring or tip else CLEAR
    png(img / "roomAddress.png", 10, 17, pin)


if __name__ == "__main__":
    main()
    card_pictures()
