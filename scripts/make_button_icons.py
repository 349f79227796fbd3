#!/usr/bin/env python3
"""Draws the icons of the taskbar preview's buttons and writes them as .ico files.

icons/button_start.ico, button_stop.ico, button_reset.ico and button_add_minute.ico: a play
triangle, a square, a turning arrow and "+1", white on a dark rim so that they read on light
and dark taskbars alike. Sizes 16, 24, 32 and 48 pixels (the button's 16 at 96, 144, 192 and
288 DPI; a size between is scaled from the next larger), drawn in a 16-pixel design. Every
image is stored as PNG: only Windows 7 and later show these buttons, and they read PNG icons,
at a fraction of a bitmap's size.

Uses the shapes, paints and file writers of make_icons.py beside it. Usage:
    scripts/make_button_icons.py [--out DIR]
"""

import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_icons as mi  # noqa: E402

SIZES = (16, 24, 32, 48)
WHITE = mi.solid("ffffff")
RIM = mi.solid("202020", 0.85)


def triangle(ax, ay, bx, by, cx, cy):
    def side(px, py, qx, qy, x, y):
        return (qx - px) * (y - py) - (qy - py) * (x - px)

    def inside(x, y):
        s1, s2, s3 = side(ax, ay, bx, by, x, y), side(bx, by, cx, cy, x, y), side(cx, cy, ax, ay, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)

    return inside


def grown(shape, by):
    """The shape and a rim of `by` pixels around it (sampled at eight neighbours)."""
    offsets = [(dx * by, dy * by) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
    return lambda x, y: any(shape(x + dx, y + dy) for dx, dy in offsets)


def any_of(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def glyph(shape):
    return lambda size: mi.render(size, [(grown(shape, 1.0), RIM), (shape, WHITE)])


START = glyph(triangle(4.5, 2.5, 4.5, 13.5, 12.5, 8.0))
STOP = glyph(mi.rect(3.5, 3.5, 12.5, 12.5))
RESET = glyph(any_of(mi.arc(8.0, 8.5, 4.6, 1.8, 40, 320), triangle(5.2, 1.2, 5.2, 7.8, 1.2, 4.5)))
ADD_MINUTE = glyph(
    any_of(
        mi.rect(1.5, 7.0, 8.5, 9.0),
        mi.rect(4.0, 4.5, 6.0, 11.5),
        mi.rect(11.0, 3.0, 13.0, 13.0),
        triangle(11.0, 3.0, 11.0, 5.6, 8.6, 5.6),
    )
)


def main():
    here = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=here / "src" / "resources" / "icons")
    args = parser.parse_args()
    mi.design_size = lambda size: 16
    mi.PNG_FROM = 0
    args.out.mkdir(parents=True, exist_ok=True)
    for name, draw in (("start", START), ("stop", STOP), ("reset", RESET), ("add_minute", ADD_MINUTE)):
        (args.out / f"button_{name}.ico").write_bytes(mi.ico_file([draw(s) for s in SIZES]))


if __name__ == "__main__":
    main()
