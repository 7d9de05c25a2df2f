#!/usr/bin/env python3
"""Draws the desktop icon of the game in the freedesktop hicolor sizes.

    tools/icon/generate.py              # write desktop/icons/hicolor/<N>x<N>/apps/lumigrid.png
                                        # and the browser page's icons into web/page/
    tools/icon/generate.py --out DIR    # write DIR/hicolor/... instead
    tools/icon/generate.py --web DIR    # write the page's icons into DIR instead

The page's icons are the web app's: icon-192.png and icon-512.png (the rounded tile, "any"),
icon-maskable-512.png (the tile's space reaching every edge and the stars inside the central
circle that a launcher's mask always keeps) and favicon.ico (one 32-pixel PNG in an ICO file).

The icon is a dark space tile with three of the board's glossy stars (yellow in front, blue and
red behind it) and a few specks of starlight. It is drawn as vectors at every size, so the small
sizes stay sharp instead of being scaled down from a big picture. `cmake --install` puts the
pictures under share/icons/hicolor, where desktop menus look for them.
"""

import argparse
import math
import os
import random
import struct
import sys

sys.dont_write_bytecode = True   # keep tools/ free of __pycache__
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))

import draw  # noqa: E402
import tiles  # noqa: E402
from draw import linear, radial, rgb, set_rgba, shade  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
NAME = "lumigrid"


def _background(ctx, size):
    radius = size * 0.22
    draw.rounded_rect(ctx, 0, 0, size, size, radius)
    ctx.set_source(linear(0, 0, 0, size, [(0, rgb("#2b1f6b"), 1), (1, rgb("#090b24"), 1)]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    # a soft nebula glow behind the stars
    ctx.set_source(radial(size * 0.5, size * 0.42, 0, size * 0.5, size * 0.42, size * 0.62,
                          [(0, rgb("#6a3cc8"), 0.55), (1, rgb("#6a3cc8"), 0)]))
    ctx.paint()
    if size >= 32:
        rng = random.Random(7)
        for _ in range(14):
            x, y = rng.uniform(0.06, 0.94) * size, rng.uniform(0.06, 0.94) * size
            r = rng.uniform(0.006, 0.014) * size
            ctx.set_source(radial(x, y, 0, x, y, r * 2, [(0, (1, 1, 1), 0.9), (1, (1, 1, 1), 0)]))
            ctx.arc(x, y, r * 2, 0, 2 * math.pi)
            ctx.fill()
    ctx.restore()


def _star(ctx, cx, cy, tile_px, colour):
    """One of the board's glossy stars (a 52-pixel tile's drawing) centred on (cx, cy)."""
    base = tiles.COLOURS[colour]
    shape = tiles.shape_glossy
    k = tile_px / tiles.TILE
    ctx.save()
    ctx.translate(cx - tile_px / 2, cy - tile_px / 2)
    ctx.scale(k, k)
    ctx.save()
    ctx.translate(0, 2.5)
    shape(ctx, 1.0)
    set_rgba(ctx, (0, 0, 0), 0.45)
    ctx.fill()
    ctx.restore()
    tiles._smooth_body(ctx, shape, base, 2.4)
    tiles._gloss(ctx, shape, top=0.85)
    tiles._sparkle_dot(ctx, tiles.C - 2.5, tiles.C - 11, 4.0, shape=shape)
    ctx.restore()


def icon(size):
    surf, ctx = draw.surface(size, size)
    _background(ctx, size)
    s = float(size)
    _star(ctx, s * 0.29, s * 0.36, s * 0.44, 2)   # blue, upper left
    _star(ctx, s * 0.71, s * 0.36, s * 0.44, 3)   # red, upper right
    _star(ctx, s * 0.50, s * 0.60, s * 0.66, 0)   # yellow, in front
    # a thin light rim keeps the tile apart from dark panels
    draw.rounded_rect(ctx, s * 0.01, s * 0.01, s * 0.98, s * 0.98, s * 0.21)
    set_rgba(ctx, shade(rgb("#8d7bff"), 0.3), 0.55)
    ctx.set_line_width(max(1.0, s / 96))
    ctx.stroke()
    return surf


def maskable_icon(size):
    """The full-bleed form: launchers cut their own shape, so the space fills the square and the
    stars shrink into the safe circle (80 % of the side)."""
    surf, ctx = draw.surface(size, size)
    ctx.rectangle(0, 0, size, size)
    ctx.set_source(linear(0, 0, 0, size, [(0, rgb("#2b1f6b"), 1), (1, rgb("#090b24"), 1)]))
    ctx.fill()
    ctx.set_source(radial(size * 0.5, size * 0.45, 0, size * 0.5, size * 0.45, size * 0.55,
                          [(0, rgb("#6a3cc8"), 0.55), (1, rgb("#6a3cc8"), 0)]))
    ctx.paint()
    s = float(size)
    ctx.save()
    ctx.translate(s * 0.15, s * 0.15)   # the stars as on the tile, at 70 % of its size
    ctx.scale(0.7, 0.7)
    _star(ctx, s * 0.29, s * 0.36, s * 0.44, 2)
    _star(ctx, s * 0.71, s * 0.36, s * 0.44, 3)
    _star(ctx, s * 0.50, s * 0.60, s * 0.66, 0)
    ctx.restore()
    return surf


def write_ico(png_path, ico_path, size):
    """An ICO file holding one PNG picture (browsers and desktops read PNG inside ICO)."""
    with open(png_path, "rb") as f:
        png = f.read()
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(png), 6 + 16)
    with open(ico_path, "wb") as f:
        f.write(header + entry + png)


def write_web_icons(folder):
    os.makedirs(folder, exist_ok=True)
    for size in (192, 512):
        icon(size).write_to_png(os.path.join(folder, "icon-%d.png" % size))
    maskable_icon(512).write_to_png(os.path.join(folder, "icon-maskable-512.png"))
    small = os.path.join(folder, "favicon-32.png.tmp")
    icon(32).write_to_png(small)
    write_ico(small, os.path.join(folder, "favicon.ico"), 32)
    os.remove(small)
    print("web icons in %s" % os.path.relpath(folder, ROOT))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "desktop", "icons"),
                    help="folder that receives hicolor/<N>x<N>/apps/%s.png" % NAME)
    ap.add_argument("--web", default=os.path.join(ROOT, "web", "page"),
                    help="folder that receives the browser page's icons")
    args = ap.parse_args()
    write_web_icons(args.web)
    for size in SIZES:
        folder = os.path.join(args.out, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        icon(size).write_to_png(os.path.join(folder, NAME + ".png"))
        print("icon %4d x %-4d %s" % (size, size, os.path.relpath(folder, ROOT)))


if __name__ == "__main__":
    main()
