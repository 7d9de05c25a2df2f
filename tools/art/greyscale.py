#!/usr/bin/env python3
"""Writes a grey-scale copy of a PNG (luma 0.299 R + 0.587 G + 0.114 B), to check that a picture
still reads without its colours:

    tools/art/greyscale.py IN.png OUT.png

Needs python3 with pycairo (python3-cairo).
"""

import sys

import cairo


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: greyscale.py IN.png OUT.png")
    src = cairo.ImageSurface.create_from_png(sys.argv[1])
    img = cairo.ImageSurface(cairo.FORMAT_ARGB32, src.get_width(), src.get_height())
    ctx = cairo.Context(img)
    ctx.set_source_surface(src)
    ctx.paint()
    img.flush()
    data = img.get_data()
    view = memoryview(data).cast("B")
    # cairo keeps ARGB32 in native order: B, G, R, A on little-endian machines
    for i in range(0, len(view), 4):
        b, g, r = view[i], view[i + 1], view[i + 2]
        y = (299 * r + 587 * g + 114 * b + 500) // 1000
        view[i] = view[i + 1] = view[i + 2] = y
    img.mark_dirty()
    img.write_to_png(sys.argv[2])


if __name__ == "__main__":
    main()
