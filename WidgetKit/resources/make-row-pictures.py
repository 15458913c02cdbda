#!/usr/bin/env python3
"""Draws the placeholder pictures of the tree rows (room-add button, unread
badge, folding arrows, Brimle dot, lottery suits and movies) and of the
contact tree and head-picture fallbacks of ZqClient. Run once; the results
are checked in."""
import importlib.util
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
spec = importlib.util.spec_from_file_location("placeholders", HERE / "make-placeholders.py")
ph = importlib.util.module_from_spec(spec)
spec.loader.exec_module(ph)


def hexrgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def shape(path, w, h, colour, inside, mark=None, mark_colour="#ffffff"):
    rgb = hexrgb(colour)
    mrgb = hexrgb(mark_colour)

    def pixel(x, y):
        if mark and mark(x, y):
            return mrgb + (255,)
        return rgb + (255,) if inside(x, y) else (0, 0, 0, 0)
    Path(path).parent.mkdir(parents=True, exist_ok=True)
    ph.png(path, w, h, pixel)


def rounded(w, h, r):
    def inside(x, y):
        cx = min(max(x, r), w - 1 - r)
        cy = min(max(y, r), h - 1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def plus(w, h):
    return lambda x, y: (abs(x - w // 2) <= 1 and abs(y - h // 2) <= 5) or (abs(y - h // 2) <= 1 and abs(x - w // 2) <= 5)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def head(path, colour, w=40, h=40):
    # A face: a coloured square with a lighter disc.
    shape(path, w, h, colour, lambda x, y: True, disc(w // 2, h // 2 - 2, w // 4), "#ffe0c0")


def main(root):
    kit = root / "WidgetKit/resources/images"
    for n, colour in ((1, "#3caaf0"), (2, "#5cc0ff"), (3, "#2a8ac8")):
        shape(kit / f"mainimage/room{n}.png", 51, 24, colour, rounded(51, 24, 4), plus(51, 24))
        shape(kit / f"lotteryTicker/{n}.png", 63, 24, colour, rounded(63, 24, 4), plus(63, 24))
    shape(kit / "mainimage/hui.png", 33, 14, "#d0d0d0", rounded(33, 14, 6))
    shape(kit / "mainimage/jt.png", 7, 7, "#606060", lambda x, y: y >= 1 and abs(x - 3) <= (6 - y) / 2 + 0.5)
    shape(kit / "mainimage/jt1.png", 7, 7, "#606060", lambda x, y: x >= 1 and abs(y - 3) <= (6 - x) / 2 + 0.5)
    shape(kit / "public/brimledian.png", 6, 6, "#ff8000", disc(2.5, 2.5, 3))
    shape(kit / "lotteryTicker/12.png", 40, 40, "#ffcc33", lambda x, y: True, disc(20, 20, 12), "#c03000")
    shape(kit / "lotteryTicker/redside.png", 15, 15, "#ff0000", lambda x, y: abs(x - 7) + abs(y - 7) <= 7)
    shape(kit / "lotteryTicker/spade.png", 15, 15, "#000000", lambda x, y: (y <= 9 and abs(x - 7) <= y * 0.8) or (abs(x - 7) <= 1))
    shape(kit / "lotteryTicker/wintersweet.png", 15, 15, "#000000",
          lambda x, y: disc(7, 4, 3)(x, y) or disc(4, 9, 3)(x, y) or disc(10, 9, 3)(x, y) or abs(x - 7) <= 0.5)
    shape(kit / "lotteryTicker/hearts.png", 15, 15, "#ff0000",
          lambda x, y: disc(4, 5, 4)(x, y) or disc(10, 5, 4)(x, y) or (y >= 6 and abs(x - 7) <= (14 - y)))
    pal = [(0, 0, 0), (255, 224, 128), (255, 176, 64)]
    ph.gif(kit / "lotteryTicker/lotteryMovie.gif", 42, 48, pal, [[1] * (42 * 48), [2] * (42 * 48)], 20)
    ph.gif(kit / "lotteryTicker/lotteryWinMovie.gif", 77, 18, pal, [[2] * (77 * 18), [1] * (77 * 18)], 20)

    win = root / "ZqClient/mainwindow/resources/images"
    head(win / "userInformation/roompic.png", "#3caaf0")
    head(win / "headpic/room/shield.png", "#a0a0a0")
    head(win / "headpic/room/brimleRoomhead.png", "#ff8000")
    shape(win / "trayIcon/busy.png", 10, 10, "#ff3030", disc(4.5, 4.5, 5))
    shape(win / "mainimage/up_arrows.png", 13, 10, "#84A6C1", lambda x, y: y >= 2 and abs(x - 6) <= y - 2)
    shape(win / "mainimage/down_arrows.png", 13, 10, "#84A6C1", lambda x, y: y <= 7 and abs(x - 6) <= 7 - y)


if __name__ == "__main__":
    main(Path(sys.argv[1]) if len(sys.argv) > 1 else HERE.parent.parent)
