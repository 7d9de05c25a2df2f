"""The board's tile pictures: six sets of glossy stars in five colours, each with a highlight
(the shine flash) and a selection ring, and the two UFO looks.

Frame names: "gp_tile<set>-<colour>", "gp_tile<set>-<colour>Highlight", "gp_tile<set>Selected"
for sets 1..6 and colours 0..4; "gp_tile0-0" and "gp_tile0-1" (the UFOs) with their highlight
"gp_tile0Selected". Every tile picture is one board cell: 26 points, 52 pixels.

"gp_symbol<colour>" are the symbol mode's shapes, one per sprite colour, laid over the middle of
a star so that the colours read apart without their hue: a ring, a triangle, a square, a cross
and a diamond, white with a dark rim.
"""

import math

import cairo

import draw
from draw import linear, mix, radial, rgb, set_rgba, shade, surface

TILE = 52
C = TILE / 2.0

# Sprite colours 0..4 (yellow, green, blue, red, purple), matching the particle colours the
# board uses when such a star bursts.
COLOURS = [rgb("#ffd60a"), rgb("#2fd62a"), rgb("#14b4ff"), rgb("#f5283c"), rgb("#c63cf0")]
COLOUR_NAMES = ["yellow", "green", "blue", "red", "purple"]


# ---------------------------------------------------------------------------------------------
# Star shapes, one per set. Each builds a path centred on (C, C + dy).

def shape_glossy(ctx, grow=0.0):        # set 1: soft rounded five-point star
    draw.star_path(ctx, C, C + 1.2, 24.5 + grow, 11.8 + grow * 0.5, 5, roundness=0.22)


def shape_faceted(ctx, grow=0.0):       # set 2: sharp cut five-point star
    draw.star_path(ctx, C, C + 1.5, 25.0 + grow, 10.5 + grow * 0.5, 5, roundness=0.04)


def shape_bubble(ctx, grow=0.0):        # set 3: glass orb with a star inside
    ctx.new_sub_path()
    ctx.arc(C, C, 22.5 + grow, 0, 2 * math.pi)


def shape_sparkle(ctx, grow=0.0):       # set 4: four-point twinkle with a diagonal cross
    pts = []
    n = 16
    radii = (24.5 + grow, 10.0 + grow * 0.4, 16.5 + grow * 0.6, 10.0 + grow * 0.4)
    for i in range(n):
        a = -math.pi / 2 + 2 * math.pi * i / n
        r = radii[i % 4]
        pts.append((C + r * math.cos(a), C + r * math.sin(a)))
    draw.rounded_polygon(ctx, pts, 0.16)


def shape_jelly(ctx, grow=0.0):         # set 5: chubby six-point jelly star
    draw.star_path(ctx, C, C, 24.5 + grow, 15.5 + grow * 0.7, 6, roundness=0.38)


def shape_compass(ctx, grow=0.0):       # set 6: eight-point compass star, long and short rays
    pts = []
    n = 16
    radii = (25.0 + grow, 11.0 + grow * 0.4, 19.0 + grow * 0.6, 11.0 + grow * 0.4)
    for i in range(n):
        a = -math.pi / 2 + 2 * math.pi * i / n
        r = radii[i % 4]
        pts.append((C + r * math.cos(a), C + r * math.sin(a)))
    draw.rounded_polygon(ctx, pts, 0.03)


SHAPES = {1: shape_glossy, 2: shape_faceted, 3: shape_bubble, 4: shape_sparkle,
          5: shape_jelly, 6: shape_compass}
SET_NAMES = {1: "glossy star", 2: "cut star", 3: "glass orb", 4: "twinkle",
             5: "jelly star", 6: "compass star"}


def _points_of(set_no):
    """The polygon (centre and vertices) behind a faceted set, for per-facet shading."""
    if set_no == 2:
        return (C, C + 1.5), draw.polygon_points(C, C + 1.5, (25.0, 10.5), 5)
    pts = []
    radii = (25.0, 11.0, 19.0, 11.0)
    for i in range(16):
        a = -math.pi / 2 + 2 * math.pi * i / 16
        pts.append((C + radii[i % 4] * math.cos(a), C + radii[i % 4] * math.sin(a)))
    return (C, C), pts


# ---------------------------------------------------------------------------------------------
# Painting

LIGHT = (-0.55, -0.83)   # light from the upper left (y down)


def _drop_shadow(ctx, shape):
    def f(c):
        c.translate(0, 2.0)
        shape(c)
        c.fill()
    draw.paint_surface(ctx, draw.glow_of(f, TILE, TILE, 3.0, (0, 0, 0), 0.55))


def _gloss(ctx, shape, top=0.8, height=0.55):
    """The white shine over the upper part of the shape."""
    ctx.save()
    shape(ctx)
    ctx.clip()
    draw.ellipse(ctx, C - 3, C - 11, 19, 13.5 * height / 0.55)
    ctx.set_source(linear(0, C - 24, 0, C - 2, [(0, (1, 1, 1), top), (1, (1, 1, 1), 0.04)]))
    ctx.fill()
    ctx.restore()


def _sparkle_dot(ctx, x, y, r, a=0.95, shape=None):
    """A soft white glint; kept inside `shape` when given, so it never smudges the background."""
    ctx.save()
    if shape is not None:
        shape(ctx)
        ctx.clip()
    ctx.set_source(radial(x, y, 0, x, y, r, [(0, (1, 1, 1), a), (1, (1, 1, 1), 0)]))
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def _smooth_body(ctx, shape, base, rim_width=2.4):
    dark = shade(base, -0.55, 1.1)
    light = shade(base, 0.45, 1.0)
    shape(ctx)
    ctx.set_line_width(rim_width)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    set_rgba(ctx, shade(base, -0.7, 1.0))
    ctx.stroke_preserve()
    ctx.set_source(radial(C - 5, C - 7, 1, C, C + 2, 27,
                          [(0, light, 1), (0.45, base, 1), (1, dark, 1)]))
    ctx.fill()
    # a brighter lower rim: light bouncing inside the glossy body
    ctx.save()
    shape(ctx)
    ctx.clip()
    draw.ellipse(ctx, C + 2, C + 17, 16, 8)
    ctx.set_source(radial(C + 2, C + 17, 0, C + 2, C + 17, 16,
                          [(0, shade(base, 0.5), 0.45), (1, shade(base, 0.5), 0)]))
    ctx.fill()
    ctx.restore()


def _faceted_body(ctx, set_no, shape, base):
    centre, pts = _points_of(set_no)
    dark = shade(base, -0.6, 1.1)
    shape(ctx)
    ctx.set_line_width(2.2)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    set_rgba(ctx, shade(base, -0.72))
    ctx.stroke_preserve()
    set_rgba(ctx, dark)
    ctx.fill()
    n = len(pts)
    for i in range(n):
        a, b = pts[i], pts[(i + 1) % n]
        # facet normal: direction from the centre to the middle of the outer edge
        mx, my = (a[0] + b[0]) / 2 - centre[0], (a[1] + b[1]) / 2 - centre[1]
        ln = math.hypot(mx, my) or 1
        lit = (mx * LIGHT[0] + my * LIGHT[1]) / ln       # -1 .. 1
        t = 0.5 + 0.5 * lit
        col = mix(shade(base, -0.35, 1.1), shade(base, 0.55), t)
        ctx.move_to(*centre)
        ctx.line_to(*a)
        ctx.line_to(*b)
        ctx.close_path()
        ctx.set_source(linear(centre[0], centre[1], (a[0] + b[0]) / 2, (a[1] + b[1]) / 2,
                              [(0, shade(col, 0.25), 1), (1, col, 1)]))
        ctx.fill()
    # thin bright ridges from the centre to each outer point
    ctx.set_line_width(0.8)
    for i, p in enumerate(pts):
        r = math.hypot(p[0] - centre[0], p[1] - centre[1])
        if r < 12:
            continue
        ctx.move_to(*centre)
        ctx.line_to(*p)
        set_rgba(ctx, (1, 1, 1), 0.35)
        ctx.stroke()


def star_picture(set_no, colour):
    """The main picture of an ordinary star."""
    base = COLOURS[colour]
    shape = SHAPES[set_no]
    s, ctx = surface(TILE, TILE)
    _drop_shadow(ctx, shape)
    if set_no in (2, 6):
        _faceted_body(ctx, set_no, shape, base)
        _gloss(ctx, shape, top=0.45, height=0.45)
        _sparkle_dot(ctx, C - 2, C - 12, 4.0, 0.85, shape=shape)
    elif set_no == 3:
        _smooth_body(ctx, shape, base, 2.0)
        # the embossed star inside the orb
        ctx.save()
        ctx.translate(0, 1.2)
        draw.star_path(ctx, C, C + 1, 12.5, 5.6, 5, roundness=0.18)
        set_rgba(ctx, shade(base, -0.55), 0.65)
        ctx.fill()
        ctx.restore()
        draw.star_path(ctx, C, C + 1, 12.5, 5.6, 5, roundness=0.18)
        ctx.set_source(linear(0, C - 12, 0, C + 12, [(0, (1, 1, 1), 1),
                                                     (1, shade(base, 0.6), 1)]))
        ctx.fill()
        _gloss(ctx, shape, top=0.75, height=0.5)
        _sparkle_dot(ctx, C - 10, C - 12, 4.0, shape=shape)
    elif set_no == 4:
        # a soft coloured halo behind the twinkle
        halo = radial(C, C, 2, C, C, 25, [(0, shade(base, 0.5), 0.75), (0.5, base, 0.28),
                                           (1, base, 0)])
        ctx.set_source(halo)
        ctx.paint()
        _smooth_body(ctx, shape, base, 2.0)
        _gloss(ctx, shape, top=0.7, height=0.5)
        _sparkle_dot(ctx, C, C, 6.5, 0.9, shape=shape)
    elif set_no == 5:
        _smooth_body(ctx, shape, base, 3.0)
        # a lighter jelly core
        draw.star_path(ctx, C, C + 1.5, 15.5, 10.5, 6, roundness=0.4)
        ctx.set_source(radial(C, C - 2, 1, C, C + 2, 16,
                              [(0, shade(base, 0.55), 0.85), (1, shade(base, 0.2), 0.0)]))
        ctx.fill()
        _gloss(ctx, shape, top=0.85, height=0.5)
        _sparkle_dot(ctx, C - 9, C - 10, 3.5, shape=shape)
        _sparkle_dot(ctx, C + 11, C + 9, 2.2, 0.7, shape=shape)
    else:
        _smooth_body(ctx, shape, base, 2.4)
        _gloss(ctx, shape, top=0.85)
        _sparkle_dot(ctx, C - 2.5, C - 11, 4.0, shape=shape)
    return s


def highlight_picture(set_no, colour):
    """The shine flash laid over a star for a tenth of a second: the same shape, glowing white."""
    base = COLOURS[colour]
    shape = SHAPES[set_no]
    s, ctx = surface(TILE, TILE)

    def fill(c):
        shape(c, 1.0)
        c.fill()
    draw.paint_surface(ctx, draw.glow_of(fill, TILE, TILE, 3.5, shade(base, 0.6), 1.0), alpha=0.9)
    shape(ctx)
    ctx.set_source(radial(C - 4, C - 6, 0, C, C, 26,
                          [(0, (1, 1, 1), 0.95), (0.6, shade(base, 0.75), 0.75),
                           (1, shade(base, 0.45), 0.6)]))
    ctx.fill()
    _sparkle_dot(ctx, C - 6, C - 9, 6, 1.0)
    return s


def selected_picture(set_no):
    """The selection ring of a set: a bright outline with a warm glow, open in the middle."""
    shape = SHAPES[set_no]
    s, ctx = surface(TILE, TILE)

    def ring(c):
        shape(c, 0.3)
        c.set_line_width(4.0)
        c.set_line_join(cairo.LINE_JOIN_ROUND)
        c.stroke()
    draw.paint_surface(ctx, draw.glow_of(ring, TILE, TILE, 3.0, rgb("#fff2a0"), 1.0, 2))
    shape(ctx, 0.3)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(2.2)
    set_rgba(ctx, (1, 1, 1), 1.0)
    ctx.stroke_preserve()
    set_rgba(ctx, (1, 1, 1), 0.18)
    ctx.fill()
    return s


# ---------------------------------------------------------------------------------------------
# UFOs

def _ufo_silver(ctx):
    hull = rgb("#aeb8cc")
    # lower hull
    draw.ellipse(ctx, C, C + 9, 12, 6)
    ctx.set_source(linear(0, C + 4, 0, C + 15, [(0, rgb("#5a6078"), 1), (1, rgb("#2a2d3c"), 1)]))
    ctx.fill()
    draw.ellipse(ctx, C, C + 11, 5, 2.2)
    set_rgba(ctx, rgb("#7cf7ff"), 0.9)
    ctx.fill()
    # dome
    ctx.save()
    ctx.rectangle(0, 0, TILE, C + 1)
    ctx.clip()
    draw.ellipse(ctx, C, C - 1, 11.5, 13)
    ctx.set_source(radial(C - 4, C - 9, 1, C, C - 2, 14,
                          [(0, rgb("#e8ffff"), 0.95), (0.5, rgb("#46d2ff"), 0.85),
                           (1, rgb("#1060a0"), 0.9)]))
    ctx.fill()
    ctx.restore()
    # disc
    draw.ellipse(ctx, C, C + 3, 24.5, 8.5)
    set_rgba(ctx, rgb("#1b1e2a"))
    ctx.fill()
    draw.ellipse(ctx, C, C + 2.5, 23.2, 7.4)
    ctx.set_source(linear(0, C - 5, 0, C + 10, [(0, rgb("#ffffff"), 1), (0.35, hull, 1),
                                                 (1, rgb("#4a5068"), 1)]))
    ctx.fill()
    draw.ellipse(ctx, C, C + 0.5, 19, 3.0)
    set_rgba(ctx, (1, 1, 1), 0.55)
    ctx.fill()
    # running lights
    for i, col in enumerate(["#ff4040", "#ffe040", "#40ff70", "#ffe040", "#ff4040"]):
        x = C + (i - 2) * 8.5
        y = C + 5.2 - abs(i - 2) * 1.1
        draw.ellipse(ctx, x, y, 2.6, 2.0)
        set_rgba(ctx, rgb(col))
        ctx.fill()
        _sparkle_dot(ctx, x - 0.6, y - 0.6, 2.2, 0.9)
    # dome shine
    draw.ellipse(ctx, C - 4, C - 8, 3.5, 2.2)
    set_rgba(ctx, (1, 1, 1), 0.85)
    ctx.fill()


def _ufo_alien(ctx):
    hull = rgb("#ff7a1a")
    # three landing beams under the hull
    for dx in (-12, 0, 12):
        draw.ellipse(ctx, C + dx, C + 13.5, 3.3, 2.0)
        set_rgba(ctx, rgb("#fff07a"))
        ctx.fill()
    # dome with the pilot
    draw.ellipse(ctx, C, C - 3, 13, 14)
    ctx.set_source(radial(C - 3, C - 9, 1, C, C - 3, 15,
                          [(0, rgb("#f0fff0"), 0.9), (1, rgb("#60a0c0"), 0.75)]))
    ctx.fill()
    draw.ellipse(ctx, C, C - 4, 7.5, 8.5)                       # alien head
    ctx.set_source(radial(C - 2, C - 8, 1, C, C - 4, 10,
                          [(0, rgb("#c8ff80"), 1), (1, rgb("#2e9a18"), 1)]))
    ctx.fill()
    for ex in (-3.2, 3.2):                                      # eyes
        ctx.save()
        ctx.translate(C + ex, C - 4.5)
        ctx.rotate(0.5 if ex < 0 else -0.5)
        draw.ellipse(ctx, 0, 0, 2.0, 3.1)
        set_rgba(ctx, rgb("#101018"))
        ctx.fill()
        draw.ellipse(ctx, -0.6, -1.2, 0.7, 0.9)
        set_rgba(ctx, (1, 1, 1), 0.9)
        ctx.fill()
        ctx.restore()
    for ax in (-4, 4):                                          # antennae
        ctx.move_to(C + ax * 0.6, C - 12)
        ctx.line_to(C + ax * 1.3, C - 17)
        ctx.set_line_width(1.2)
        set_rgba(ctx, rgb("#2e9a18"))
        ctx.stroke()
        _sparkle_dot(ctx, C + ax * 1.3, C - 17.2, 2.2, 1.0)
        ctx.arc(C + ax * 1.3, C - 17.2, 1.3, 0, 2 * math.pi)
        set_rgba(ctx, rgb("#ff5ad0"))
        ctx.fill()
    draw.ellipse(ctx, C - 6, C - 10, 2.8, 1.8)
    set_rgba(ctx, (1, 1, 1), 0.8)
    ctx.fill()
    # saucer ring
    draw.ellipse(ctx, C, C + 5, 25, 8.5)
    set_rgba(ctx, rgb("#3a1400"))
    ctx.fill()
    draw.ellipse(ctx, C, C + 4.5, 23.6, 7.3)
    ctx.set_source(linear(0, C - 2, 0, C + 12, [(0, rgb("#ffe0b0"), 1), (0.35, hull, 1),
                                                 (1, rgb("#9a2a00"), 1)]))
    ctx.fill()
    # a dark band with portholes
    draw.ellipse(ctx, C, C + 6, 20, 3.2)
    set_rgba(ctx, rgb("#5a1a00"), 0.9)
    ctx.fill()
    for i in range(6):
        x = C + (i - 2.5) * 6.8
        ctx.arc(x, C + 6.2 - abs(i - 2.5) * 0.35, 1.6, 0, 2 * math.pi)
        set_rgba(ctx, rgb("#9ffcff"))
        ctx.fill()
    draw.ellipse(ctx, C - 6, C + 1.8, 10, 1.6)
    set_rgba(ctx, (1, 1, 1), 0.5)
    ctx.fill()


def ufo_picture(look):
    s, ctx = surface(TILE, TILE)

    def body(c):
        draw.ellipse(c, C, C + 3, 24, 9)
        draw.ellipse(c, C, C - 2, 12, 13)
        c.fill()
    draw.paint_surface(ctx, draw.glow_of(lambda c: (c.translate(0, 3), body(c)), TILE, TILE, 3,
                                         (0, 0, 0), 0.6))
    # a faint green halo so the UFO stands out among the stars
    ctx.set_source(radial(C, C, 4, C, C, 26, [(0, rgb("#9cff6a"), 0.35), (1, rgb("#9cff6a"), 0)]))
    ctx.paint()
    (_ufo_silver if look == 0 else _ufo_alien)(ctx)
    return s


def ufo_highlight_picture():
    s, ctx = surface(TILE, TILE)

    def body(c):
        draw.ellipse(c, C, C + 3, 24, 9)
        draw.ellipse(c, C, C - 2, 12, 13)
        c.fill()
    draw.paint_surface(ctx, draw.glow_of(body, TILE, TILE, 4, rgb("#eaffc0"), 1.0, 2))
    return s


# ---------------------------------------------------------------------------------------------
# Symbol mode

SYMBOL_NAMES = ["ring", "triangle", "square", "cross", "diamond"]


def symbol_path(ctx, colour, cx, cy, r):
    """The path of the symbol of sprite colour 0..4, centred on (cx, cy), about r in radius.
    The ring is a closed band (even-odd), so its middle shows the star."""
    kind = SYMBOL_NAMES[colour]
    if kind == "ring":
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ctx.arc(cx, cy, r, 0, 2 * math.pi)
        ctx.new_sub_path()
        ctx.arc(cx, cy, r * 0.5, 0, 2 * math.pi)
    elif kind == "triangle":
        for i in range(3):
            a = -math.pi / 2 + i * 2 * math.pi / 3
            (ctx.move_to if i == 0 else ctx.line_to)(cx + r * 1.1 * math.cos(a),
                                                     cy + r * 0.2 + r * 1.1 * math.sin(a))
        ctx.close_path()
    elif kind == "square":
        ctx.rectangle(cx - r * 0.8, cy - r * 0.8, r * 1.6, r * 1.6)
    elif kind == "cross":
        t = r * 0.36
        pts = [(-t, -r), (t, -r), (t, -t), (r, -t), (r, t), (t, t), (t, r), (-t, r), (-t, t),
               (-r, t), (-r, -t), (-t, -t)]
        for i, (x, y) in enumerate(pts):
            (ctx.move_to if i == 0 else ctx.line_to)(cx + x, cy + y)
        ctx.close_path()
    else:  # diamond
        ctx.move_to(cx, cy - r * 1.15)
        ctx.line_to(cx + r * 0.85, cy)
        ctx.line_to(cx, cy + r * 1.15)
        ctx.line_to(cx - r * 0.85, cy)
        ctx.close_path()


def symbol_picture(colour):
    """"gp_symbol<colour>": one cell, 52 pixels, with the shape in its middle (about 9 points)."""
    s, ctx = surface(TILE, TILE)
    r = 9.0

    def fill(c):
        symbol_path(c, colour, C, C + 1, r)
        c.fill()
    draw.paint_surface(ctx, draw.glow_of(fill, TILE, TILE, 2.5, (0, 0, 0), 0.9, 2))
    symbol_path(ctx, colour, C, C + 1, r)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill_preserve()
    ctx.set_line_width(2.2)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    set_rgba(ctx, rgb("#0a0c20"), 0.95)
    ctx.stroke()
    return s


def key_ring_picture():
    """"gp_keyRing": the ring the arrow keys walk over the cells, one cell (52 pixels): a bright
    cyan rounded square with a soft glow, open in the middle, unlike any star's own ring."""
    s, ctx = surface(TILE, TILE)

    def frame(c):
        draw.rounded_rect(c, 4, 4, TILE - 8, TILE - 8, 9)
        c.set_line_width(4.0)
        c.stroke()
    draw.paint_surface(ctx, draw.glow_of(frame, TILE, TILE, 3.0, rgb("#40e8ff"), 1.0, 2))
    draw.rounded_rect(ctx, 4, 4, TILE - 8, TILE - 8, 9)
    ctx.set_line_width(2.6)
    ctx.set_source_rgb(1, 1, 1)
    ctx.stroke()
    # corner ticks, so the ring reads on the brightest stars too
    for x, y, dx, dy in ((2, 2, 1, 1), (TILE - 2, 2, -1, 1), (2, TILE - 2, 1, -1),
                         (TILE - 2, TILE - 2, -1, -1)):
        ctx.move_to(x, y + 9 * dy)
        ctx.line_to(x, y)
        ctx.line_to(x + 9 * dx, y)
    ctx.set_line_width(2.0)
    set_rgba(ctx, rgb("#0a1a40"), 0.9)
    ctx.stroke()
    return s


def all_pictures():
    """{frame name: surface} for every tile picture."""
    out = {}
    for set_no in range(1, 7):
        for colour in range(5):
            out[f"gp_tile{set_no}-{colour}"] = star_picture(set_no, colour)
            out[f"gp_tile{set_no}-{colour}Highlight"] = highlight_picture(set_no, colour)
        out[f"gp_tile{set_no}Selected"] = selected_picture(set_no)
    out["gp_tile0-0"] = ufo_picture(0)
    out["gp_tile0-1"] = ufo_picture(1)
    out["gp_tile0Selected"] = ufo_highlight_picture()
    for colour in range(5):
        out[f"gp_symbol{colour}"] = symbol_picture(colour)
    out["gp_keyRing"] = key_ring_picture()
    return out
