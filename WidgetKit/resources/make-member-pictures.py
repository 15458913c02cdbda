#!/usr/bin/env python3
"""Draws the placeholder pictures of the room-member row's hover buttons and
of the login window's account-delete button. Run once; the results are
checked in."""
import importlib.util
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
spec = importlib.util.spec_from_file_location("rows", HERE / "make-row-pictures.py")
rows = importlib.util.module_from_spec(spec)
spec.loader.exec_module(rows)


def cross(w, h):
    return lambda x, y: abs((x - (w - 1) / 2) - (y - (h - 1) / 2)) <= 1 or abs((x - (w - 1) / 2) + (y - (h - 1) / 2)) <= 1


def pen(w, h):
    return lambda x, y: abs((x + y) - (w - 1)) <= 1 and 2 <= x <= w - 3


def eye(w, h):
    return lambda x, y: ((x - (w - 1) / 2) / (w / 2)) ** 2 + ((y - (h - 1) / 2) / (h / 3)) ** 2 <= 1


def star(w, h):
    cx, cy = (w - 1) / 2, (h - 1) / 2
    return lambda x, y: abs(x - cx) + abs(y - cy) <= min(w, h) / 2 - 1


def main(root):
    kit = root / "WidgetKit/resources/images/roomMebManger"
    everywhere = lambda x, y: True
    for name, inside, w, h in (("alter", pen(13, 13), 13, 13), ("look", eye(14, 13), 14, 13),
                               ("del", cross(14, 13), 14, 13)):
        rows.shape(kit / f"{name}.png", w, h, "#8a8a8a", inside)
        rows.shape(kit / f"{name}h.png", w, h, "#0dafef", inside)
    rows.shape(kit / "set.png", 17, 18, "#f0b400", star(17, 18))
    rows.shape(kit / "seth.png", 17, 18, "#ffcc33", star(17, 18))
    rows.shape(kit / "setE.png", 17, 18, "#c0c0c0", star(17, 18))
    # The hand-over button's ground: blue dark enough that its white words read (above 4.5:1).
    for name, colour in (("surr", "#1a73c0"), ("surrh", "#2176c4"), ("surrp", "#155f9e")):
        rows.shape(kit / f"{name}.png", 70, 24, colour, rows.rounded(70, 24, 4))
    login = root / "ZqClient/login/resources/images/login"
    rows.shape(login / "deleteuser.png", 10, 10, "#9a9a9a", cross(10, 10))


if __name__ == "__main__":
    main(Path(sys.argv[1]) if len(sys.argv) > 1 else HERE.parent.parent)
