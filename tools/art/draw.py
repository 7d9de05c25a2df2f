"""Small drawing helpers on top of pycairo shared by every picture module.

Pictures are cairo ARGB32 image surfaces drawn at twice the point size (a 26-point tile is 52
pixels). Colours are (r, g, b) tuples of floats in 0..1; helpers that take an alpha take it apart.
"""

import colorsys
import math
import os

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = os.path.normpath(os.path.join(HERE, "..", "fonts"))

# The two faces of the bundled display font, as fontconfig sees them once only tools/fonts is
# configured (see use_bundled_fonts).
FONT_BOLD = "League Spartan"
FONT_BLACK = "League Spartan Black"


def use_bundled_fonts(work_dir):
    """Point fontconfig at tools/fonts only, so text in pictures always comes from the font
    files kept in the repository, whatever fonts the machine has. Must run before any text is
    drawn (fontconfig reads its configuration on first use)."""
    work_dir = os.path.abspath(work_dir)
    os.makedirs(work_dir, exist_ok=True)
    conf = os.path.join(work_dir, "fonts.conf")
    cache = os.path.join(work_dir, "fontconfig-cache")
    with open(conf, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
                "<fontconfig>\n"
                f"  <dir>{FONT_DIR}</dir>\n"
                f"  <cachedir>{cache}</cachedir>\n"
                "</fontconfig>\n")
    os.environ["FONTCONFIG_FILE"] = conf


def rgb(hex_text):
    """'#rrggbb' -> (r, g, b) floats."""
    h = hex_text.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def shade(c, light=0.0, sat=1.0):
    """Lighten (light > 0) toward white or darken (light < 0) toward black, scaling saturation."""
    h, l, s = colorsys.rgb_to_hls(*c)
    if light >= 0:
        l = l + (1.0 - l) * light
    else:
        l = l * (1.0 + light)
        if 0.1 < h < 0.2:
            # darkened yellow turns olive; shade it toward amber instead, as gold does
            h -= 0.05 * -light
    s = max(0.0, min(1.0, s * sat))
    return colorsys.hls_to_rgb(h, l, s)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    return s, cairo.Context(s)


def linear(x0, y0, x1, y1, stops):
    """stops: list of (offset, (r, g, b), alpha)."""
    p = cairo.LinearGradient(x0, y0, x1, y1)
    for off, c, a in stops:
        p.add_color_stop_rgba(off, c[0], c[1], c[2], a)
    return p


def radial(cx0, cy0, r0, cx1, cy1, r1, stops):
    p = cairo.RadialGradient(cx0, cy0, r0, cx1, cy1, r1)
    for off, c, a in stops:
        p.add_color_stop_rgba(off, c[0], c[1], c[2], a)
    return p


def set_rgba(ctx, c, a=1.0):
    ctx.set_source_rgba(c[0], c[1], c[2], a)


# ---------------------------------------------------------------------------------------------
# Paths

def polygon_points(cx, cy, radii, count, rotation=-math.pi / 2):
    """Vertices of a star-like polygon: `count` points, radius cycling through `radii`."""
    n = count * len(radii)
    pts = []
    for i in range(n):
        a = rotation + 2 * math.pi * i / n
        r = radii[i % len(radii)]
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rounded_polygon(ctx, pts, roundness):
    """Closed path through pts with every corner rounded; roundness 0 (sharp) .. 0.5."""
    n = len(pts)
    if roundness <= 0:
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.close_path()
        return
    for i in range(n):
        prev, cur, nxt = pts[i - 1], pts[i], pts[(i + 1) % n]
        a = (cur[0] + (prev[0] - cur[0]) * roundness, cur[1] + (prev[1] - cur[1]) * roundness)
        b = (cur[0] + (nxt[0] - cur[0]) * roundness, cur[1] + (nxt[1] - cur[1]) * roundness)
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        # A cubic through the corner that approximates the quadratic with control point `cur`.
        c1 = (a[0] + (cur[0] - a[0]) * 2 / 3, a[1] + (cur[1] - a[1]) * 2 / 3)
        c2 = (b[0] + (cur[0] - b[0]) * 2 / 3, b[1] + (cur[1] - b[1]) * 2 / 3)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], b[0], b[1])
    ctx.close_path()


def star_path(ctx, cx, cy, r_out, r_in, points, roundness=0.0, rotation=-math.pi / 2):
    rounded_polygon(ctx, polygon_points(cx, cy, (r_out, r_in), points, rotation), roundness)


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


# ---------------------------------------------------------------------------------------------
# Soft effects

def blurred(src, radius):
    """A blurred copy of an image surface: shrink, then grow back with bilinear filtering, twice
    (cheap, smooth enough for glows and shadows)."""
    w, h = src.get_width(), src.get_height()
    cur = src
    for step in range(2):
        k = max(1.0, radius / (1.5 if step == 0 else 2.5))
        sw, sh = max(1, int(w / k)), max(1, int(h / k))
        small, c = surface(sw, sh)
        c.scale(sw / w, sh / h)
        pat = cairo.SurfacePattern(cur)
        pat.set_filter(cairo.FILTER_GOOD)
        c.set_source(pat)
        c.paint()
        big, c2 = surface(w, h)
        c2.scale(w / sw, h / sh)
        pat2 = cairo.SurfacePattern(small)
        pat2.set_filter(cairo.FILTER_BILINEAR)
        pat2.set_extend(cairo.EXTEND_PAD)
        c2.set_source(pat2)
        c2.paint()
        cur = big
    return cur


def glow_of(ctx_draw, w, h, radius, color, alpha=1.0, strength=1):
    """Renders ctx_draw(ctx) (a function that builds and fills a path in the given colour) into a
    scratch surface and returns its blur, tinted `color`. strength > 1 stacks the glow."""
    s, c = surface(w, h)
    set_rgba(c, color, alpha)
    ctx_draw(c)
    g = blurred(s, radius)
    if strength > 1:
        out, oc = surface(w, h)
        for _ in range(strength):
            oc.set_source_surface(g)
            oc.paint()
        return out
    return g


def paint_surface(ctx, src, x=0, y=0, alpha=1.0, op=None):
    ctx.save()
    if op is not None:
        ctx.set_operator(op)
    ctx.set_source_surface(src, x, y)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


# ---------------------------------------------------------------------------------------------
# Text

def text_path(ctx, text, size, family=FONT_BLACK, cx=0.0, baseline=0.0, tracking=0.0):
    """Adds the outline of `text` to the path, centred on cx, baseline at `baseline`."""
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    widths = [ctx.text_extents(ch).x_advance for ch in text]
    total = sum(widths) + tracking * (len(text) - 1)
    x = cx - total / 2
    for ch, adv in zip(text, widths):
        ctx.move_to(x, baseline)
        ctx.text_path(ch)
        x += adv + tracking
    return total


def text_box(ctx, text, size, family=FONT_BLACK, tracking=0.0):
    """Width and cap height (ink of 'H') of a text at a size, for layout."""
    ctx.save()
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    widths = [ctx.text_extents(ch).x_advance for ch in text]
    cap = -ctx.text_extents("H").y_bearing
    ctx.restore()
    return sum(widths) + tracking * (len(text) - 1), cap


def fancy_text(w, h, text, size, top, bottom, outline, outline_width, glow=None,
               family=FONT_BLACK, tracking=0.0, shadow=(0, 4), baseline=None, cx=None):
    """A glossy title: dark outline, vertical gradient fill, top shine, drop shadow and optional
    coloured glow, centred in a w x h surface."""
    s, ctx = surface(w, h)
    tw, cap = text_box(ctx, text, size, family, tracking)
    if cx is None:
        cx = w / 2
    if baseline is None:
        baseline = h / 2 + cap / 2

    def path(c, dx=0.0, dy=0.0):
        c.new_path()
        text_path(c, text, size, family, cx + dx, baseline + dy, tracking)

    if glow is not None:
        def g(c):
            path(c)
            c.set_line_width(outline_width * 2.5)
            c.set_line_join(cairo.LINE_JOIN_ROUND)
            c.stroke_preserve()
            c.fill()
        paint_surface(ctx, glow_of(g, w, h, size * 0.35, glow, 0.9), op=cairo.OPERATOR_OVER)
    # drop shadow
    def sh(c):
        path(c, shadow[0], shadow[1])
        c.set_line_width(outline_width * 2)
        c.set_line_join(cairo.LINE_JOIN_ROUND)
        c.stroke_preserve()
        c.fill()
    paint_surface(ctx, glow_of(sh, w, h, 3, (0, 0, 0), 0.7))
    # outline
    path(ctx)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(outline_width * 2)
    set_rgba(ctx, outline)
    ctx.stroke_preserve()
    ctx.fill()
    # fill
    path(ctx)
    ctx.set_source(linear(0, baseline - cap, 0, baseline,
                          [(0, top, 1), (0.55, mix(top, bottom, 0.6), 1), (1, bottom, 1)]))
    ctx.fill_preserve()
    # shine on the upper half
    ctx.save()
    ctx.clip()
    ctx.rectangle(0, baseline - cap * 1.1, w, cap * 0.5)
    ctx.set_source(linear(0, baseline - cap, 0, baseline - cap * 0.5,
                          [(0, (1, 1, 1), 0.75), (1, (1, 1, 1), 0.1)]))
    ctx.fill()
    ctx.restore()
    return s
