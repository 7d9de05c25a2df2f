"""Pictures of the economy's three dialogs: the power-up shop and the item detail (sheet "pu" of
"pu.pshs") and the coin store (sheet "iap" of "iap.pshs"). Frame names follow the unique names
the dialogs look up: the six item icons ("pu_shieldFuelCell" ...) and detail pictures
("pud_SCshieldCapacity" ...), plus the panels, gauges and buttons their level documents are
built from. Sizes are pixels, twice the points.
"""

import math
import random

import cairo

import backgrounds
import draw
import hud
import screens
import tiles
from atlas import Sheet
from draw import fancy_text, linear, radial, rgb, set_rgba, shade, surface

CYAN = rgb("#36e0ff")
GOLD = rgb("#ffcf3a")
ORANGE = rgb("#ff8a10")
SHIELD_BLUE = rgb("#3a9cff")
LASER_RED = rgb("#ff3a5a")

ICON = 80          # item icons: 40 x 40 points
PICTURE = (528, 240)  # detail pictures: 264 x 120 points


# ---------------------------------------------------------------------------------------------
# Small parts

def _glow(ctx, w, h, body, radius, colour, alpha=0.9):
    draw.paint_surface(ctx, draw.glow_of(body, w, h, radius, colour, alpha))


def _shield_path(ctx, cx, cy, r):
    """A heater shield outline, r = half its height."""
    ctx.move_to(cx, cy - r)
    ctx.curve_to(cx + r * 0.45, cy - r * 0.78, cx + r * 0.7, cy - r * 0.8, cx + r * 0.82, cy - r * 0.72)
    ctx.curve_to(cx + r * 0.86, cy + r * 0.1, cx + r * 0.5, cy + r * 0.7, cx, cy + r)
    ctx.curve_to(cx - r * 0.5, cy + r * 0.7, cx - r * 0.86, cy + r * 0.1, cx - r * 0.82, cy - r * 0.72)
    ctx.curve_to(cx - r * 0.7, cy - r * 0.8, cx - r * 0.45, cy - r * 0.78, cx, cy - r)
    ctx.close_path()


def _glossy_shield(ctx, cx, cy, r, colour):
    _shield_path(ctx, cx, cy, r + 2.5)
    set_rgba(ctx, shade(colour, -0.7))
    ctx.fill()
    _shield_path(ctx, cx, cy, r)
    ctx.set_source(linear(0, cy - r, 0, cy + r, [(0, shade(colour, 0.55), 1), (0.5, colour, 1),
                                                 (1, shade(colour, -0.45), 1)]))
    ctx.fill()
    ctx.save()
    _shield_path(ctx, cx, cy, r)
    ctx.clip()
    draw.ellipse(ctx, cx - r * 0.15, cy - r * 0.55, r * 0.75, r * 0.4)
    ctx.set_source(linear(0, cy - r, 0, cy - r * 0.2, [(0, (1, 1, 1), 0.7), (1, (1, 1, 1), 0.0)]))
    ctx.fill()
    ctx.restore()


def _cell(ctx, x, y, w, h, colour, fill=1.0):
    """An upright energy cell (battery) with its terminal; `fill` of it glows."""
    draw.rounded_rect(ctx, x + w * 0.32, y - h * 0.1, w * 0.36, h * 0.14, 2)
    ctx.set_source(linear(x, 0, x + w, 0, [(0, rgb("#8fa4c8"), 1), (0.5, (1, 1, 1), 1),
                                           (1, rgb("#4d5a7a"), 1)]))
    ctx.fill()
    draw.rounded_rect(ctx, x - 1.5, y - 1.5, w + 3, h + 3, w * 0.22)
    set_rgba(ctx, rgb("#0a1030"))
    ctx.fill()
    draw.rounded_rect(ctx, x, y, w, h, w * 0.2)
    ctx.set_source(linear(x, 0, x + w, 0, [(0, rgb("#c7d3ee"), 1), (0.5, rgb("#f4f8ff"), 1),
                                           (1, rgb("#6a7896"), 1)]))
    ctx.fill()
    inner = h - 6
    top = y + 3 + inner * (1 - fill)
    draw.rounded_rect(ctx, x + 3, top, w - 6, y + 3 + inner - top, w * 0.14)
    ctx.set_source(linear(x, 0, x + w, 0, [(0, shade(colour, -0.3), 1), (0.4, shade(colour, 0.5), 1),
                                           (1, shade(colour, -0.4), 1)]))
    ctx.fill()


def _bolt(ctx, cx, cy, s, top=rgb("#fff8c0"), bottom=rgb("#ffb000")):
    pts = [(0.1, -0.55), (-0.32, 0.08), (-0.02, 0.08), (-0.12, 0.55), (0.32, -0.1), (0.02, -0.1)]
    ctx.move_to(cx + pts[0][0] * s, cy + pts[0][1] * s)
    for x, y in pts[1:]:
        ctx.line_to(cx + x * s, cy + y * s)
    ctx.close_path()
    ctx.set_source(linear(0, cy - s * 0.5, 0, cy + s * 0.5, [(0, top, 1), (1, bottom, 1)]))
    ctx.fill_preserve()
    ctx.set_line_width(max(1.5, s * 0.05))
    set_rgba(ctx, rgb("#402000"), 0.8)
    ctx.stroke()


def _arrows_round(ctx, cx, cy, r, colour, width):
    """Two arrows chasing each other round a circle: renewal."""
    for k in (0, 1):
        a0 = k * math.pi + 0.35
        a1 = a0 + math.pi - 0.7
        ctx.new_sub_path()
        ctx.arc(cx, cy, r, a0, a1)
        ctx.set_line_width(width)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        set_rgba(ctx, colour)
        ctx.stroke()
        tip = (cx + r * math.cos(a1), cy + r * math.sin(a1))
        d = (-math.sin(a1), math.cos(a1))   # along the arc
        n = (math.cos(a1), math.sin(a1))    # outward
        ctx.move_to(tip[0] + d[0] * width * 1.6, tip[1] + d[1] * width * 1.6)
        ctx.line_to(tip[0] + n[0] * width * 1.3, tip[1] + n[1] * width * 1.3)
        ctx.line_to(tip[0] - n[0] * width * 1.3, tip[1] - n[1] * width * 1.3)
        ctx.close_path()
        ctx.fill()


def _gun_barrel(ctx, x, y, length, r, colour):
    """A horizontal laser barrel pointing right from (x, y)."""
    draw.rounded_rect(ctx, x, y - r, length, 2 * r, r * 0.6)
    ctx.set_source(linear(0, y - r, 0, y + r, [(0, rgb("#f4f8ff"), 1), (0.45, rgb("#8fa4c8"), 1),
                                               (1, rgb("#2a3450"), 1)]))
    ctx.fill()
    for k in range(3):
        ctx.rectangle(x + length * (0.25 + 0.18 * k), y - r, length * 0.06, 2 * r)
        set_rgba(ctx, colour, 0.85)
        ctx.fill()
    ctx.arc(x + length, y, r * 0.75, 0, 2 * math.pi)
    ctx.set_source(radial(x + length, y, 0, x + length, y, r * 0.75,
                          [(0, (1, 1, 1), 1), (0.5, colour, 1), (1, shade(colour, -0.4), 1)]))
    ctx.fill()


def _beam(ctx, x0, y0, x1, y1, colour, width):
    def b(c):
        c.move_to(x0, y0)
        c.line_to(x1, y1)
        c.set_line_width(width * 2.5)
        c.set_line_cap(cairo.LINE_CAP_ROUND)
        c.stroke()
    w, h = ctx.get_target().get_width(), ctx.get_target().get_height()
    _glow(ctx, w, h, b, width * 1.5, colour, 0.9)
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    ctx.set_line_width(width * 0.6)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_source_rgb(1, 1, 1)
    ctx.stroke()


def _crosshair(ctx, cx, cy, r, colour, width):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.new_sub_path()
    ctx.arc(cx, cy, r * 0.5, 0, 2 * math.pi)
    ctx.set_line_width(width)
    set_rgba(ctx, colour)
    ctx.stroke()
    for a in range(4):
        ang = a * math.pi / 2
        ctx.move_to(cx + math.cos(ang) * r * 0.3, cy + math.sin(ang) * r * 0.3)
        ctx.line_to(cx + math.cos(ang) * r * 1.25, cy + math.sin(ang) * r * 1.25)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.stroke()
    ctx.arc(cx, cy, width * 0.9, 0, 2 * math.pi)
    ctx.fill()


def _prism(ctx, cx, cy, r):
    pts = [(cx, cy - r), (cx + r * 0.9, cy + r * 0.65), (cx - r * 0.9, cy + r * 0.65)]
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    ctx.set_source(linear(cx - r, cy - r, cx + r, cy + r, [(0, rgb("#e8fbff"), 0.95),
                                                           (0.5, rgb("#7ad8ff"), 0.85),
                                                           (1, rgb("#3a5ad8"), 0.9)]))
    ctx.fill_preserve()
    ctx.set_line_width(max(1.5, r * 0.08))
    set_rgba(ctx, rgb("#0a1650"))
    ctx.stroke()
    ctx.move_to(cx, cy - r * 0.7)
    ctx.line_to(cx - r * 0.45, cy + r * 0.45)
    ctx.set_line_width(max(1, r * 0.07))
    set_rgba(ctx, (1, 1, 1), 0.8)
    ctx.stroke()


def _badge(draw_body):
    """An item icon: a dark glass disc with a bright rim, the body drawn over it."""
    s, ctx = surface(ICON, ICON)
    c = ICON / 2
    r = c - 4
    ctx.arc(c, c + 2, r + 1, 0, 2 * math.pi)
    set_rgba(ctx, (0, 0, 0), 0.45)
    ctx.fill()
    ctx.arc(c, c, r, 0, 2 * math.pi)
    ctx.set_source(radial(c, c - r * 0.4, r * 0.1, c, c, r, [(0, rgb("#2a4ab8"), 1),
                                                             (1, rgb("#060c30"), 1)]))
    ctx.fill()
    ctx.save()
    ctx.arc(c, c, r, 0, 2 * math.pi)
    ctx.clip()
    draw_body(ctx, c, r)
    ctx.restore()
    ctx.new_sub_path()
    ctx.arc(c, c, r, 0, 2 * math.pi)
    ctx.set_line_width(3)
    ctx.set_source(linear(0, 0, 0, ICON, [(0, rgb("#bff4ff"), 1), (0.5, rgb("#4aa8ff"), 1),
                                          (1, rgb("#9fdcff"), 1)]))
    ctx.stroke()
    draw.ellipse(ctx, c, c - r * 0.5, r * 0.7, r * 0.36)
    ctx.set_source(linear(0, c - r, 0, c - r * 0.1, [(0, (1, 1, 1), 0.45), (1, (1, 1, 1), 0.0)]))
    ctx.fill()
    return s


# ---------------------------------------------------------------------------------------------
# The six item icons, 40 x 40 points

def icon_shield_capacity():
    def body(ctx, c, r):
        _glossy_shield(ctx, c - 4, c, r * 0.62, SHIELD_BLUE)
        _cell(ctx, c + 8, c - 6, 14, 24, rgb("#6aff8a"), 0.8)
    return _badge(body)


def icon_shield_generator():
    def body(ctx, c, r):
        _arrows_round(ctx, c, c, r * 0.7, rgb("#9fe8ff"), 3.2)
        _glossy_shield(ctx, c, c, r * 0.46, SHIELD_BLUE)
        _bolt(ctx, c, c + 1, r * 0.55)
    return _badge(body)


def icon_laser_capacity():
    def body(ctx, c, r):
        for k, fill in enumerate((1.0, 1.0, 0.6)):
            _cell(ctx, c - 19 + k * 14, c - 10, 11, 26, LASER_RED, fill)
    return _badge(body)


def icon_laser_generator():
    def body(ctx, c, r):
        _arrows_round(ctx, c, c, r * 0.7, rgb("#ffb0c0"), 3.2)
        ctx.arc(c, c, r * 0.42, 0, 2 * math.pi)
        ctx.set_source(radial(c, c, 0, c, c, r * 0.42, [(0, (1, 1, 1), 1), (0.4, rgb("#ff90a0"), 1),
                                                        (1, shade(LASER_RED, -0.4), 1)]))
        ctx.fill()
        _bolt(ctx, c, c + 1, r * 0.5)
    return _badge(body)


def icon_polarizer():
    def body(ctx, c, r):
        _beam(ctx, c - r, c + 4, c - 6, c + 2, rgb("#ff5a7a"), 2.2)
        for k, col in enumerate(("#ff5a7a", "#ffd040", "#5aff8a", "#5ad8ff")):
            _beam(ctx, c + 4, c + 2, c + r, c - 14 + k * 9, rgb(col), 1.8)
        _prism(ctx, c, c + 2, r * 0.42)
    return _badge(body)


def icon_guiding_system():
    def body(ctx, c, r):
        ctx.save()
        ctx.translate(c - 13, c - 13)
        ctx.scale(26 / tiles.TILE, 26 / tiles.TILE)
        ctx.set_source_surface(tiles.star_picture(1, 1))
        ctx.paint()
        ctx.restore()
        _crosshair(ctx, c, c, r * 0.62, rgb("#7dff5a"), 2.6)
    return _badge(body)


ICONS = {
    "pu_shieldFuelCell": icon_shield_capacity,
    "pu_shieldGenerator": icon_shield_generator,
    "pu_laserFuelCell": icon_laser_capacity,
    "pu_laserGenerator": icon_laser_generator,
    "pu_polarizer": icon_polarizer,
    "pu_guidingSystem": icon_guiding_system,
}


# ---------------------------------------------------------------------------------------------
# The six detail pictures, 264 x 120 points: a window onto the board in space

def _scene(seed, paint):
    w, h = PICTURE
    s, ctx = surface(w, h)
    draw.rounded_rect(ctx, 4, 4, w - 8, h - 8, 26)
    ctx.save()
    ctx.clip()
    theme = dict(top="#040218", bottom="#0c1240", neb=("#4a6aff", "#8a2ee0", "#40e0ff"),
                 extra=None, glow=0.5)
    space = backgrounds.background(seed, theme)
    ctx.save()
    ctx.scale(w / space.get_width(), w / space.get_width())
    ctx.set_source_surface(space, 0, -space.get_height() * 0.3)
    ctx.paint()
    ctx.restore()
    paint(ctx, w, h, random.Random(seed))
    ctx.restore()
    draw.rounded_rect(ctx, 4, 4, w - 8, h - 8, 26)
    ctx.set_line_width(5)
    ctx.set_source(linear(0, 0, 0, h, [(0, rgb("#bff4ff"), 1), (0.5, rgb("#4aa8ff"), 1),
                                       (1, rgb("#9fdcff"), 1)]))
    ctx.stroke()
    draw.rounded_rect(ctx, 14, 10, w - 28, h * 0.3, 20)
    ctx.set_source(linear(0, 10, 0, 10 + h * 0.3, [(0, (1, 1, 1), 0.18), (1, (1, 1, 1), 0.0)]))
    ctx.fill()
    return s


def _stars_row(ctx, x0, y, count, rng, size=44, colours=None, set_no=1):
    for i in range(count):
        colour = colours[i % len(colours)] if colours else rng.randrange(4)
        ctx.save()
        ctx.translate(x0 + i * size, y)
        ctx.scale(size / tiles.TILE, size / tiles.TILE)
        ctx.set_source_surface(tiles.star_picture(set_no, colour))
        ctx.paint()
        ctx.restore()


def _dome(ctx, cx, cy, rx, ry, colour, alpha):
    draw.ellipse(ctx, cx, cy, rx, ry)
    ctx.set_source(radial(cx, cy, ry * 0.2, cx, cy, rx, [(0, colour, 0.0), (0.75, colour, alpha * 0.4),
                                                        (1, colour, alpha)]))
    ctx.fill()


def picture_shield_capacity():
    def paint(ctx, w, h, rng):
        for row in range(2):
            _stars_row(ctx, 40 + row * 22, 120 + row * 46, 9 - row, rng)
        _dome(ctx, w / 2, 150, 250, 60, rgb("#5ac8ff"), 0.9)
        for k in range(3):
            _glossy_shield(ctx, 60 + k * 30, 62, 26, SHIELD_BLUE)
        for k in range(4):
            _cell(ctx, 330 + k * 40, 30, 26, 56, rgb("#6aff8a"), 1.0 if k < 3 else 0.3)
    return _scene(3, paint)


def picture_shield_generator():
    def paint(ctx, w, h, rng):
        cx, cy = 150, 125
        for k in range(4):
            ctx.new_sub_path()
            ctx.arc(cx, cy, 40 + k * 26, 0, 2 * math.pi)
            ctx.set_line_width(4)
            set_rgba(ctx, rgb("#5ac8ff"), 0.7 - k * 0.15)
            ctx.stroke()
        _glossy_shield(ctx, cx, cy, 44, SHIELD_BLUE)
        _bolt(ctx, cx, cy + 2, 52)
        _arrows_round(ctx, 390, 120, 58, rgb("#9fe8ff"), 9)
        cap = fancy_text(w, h, "FAST", 44, (1, 1, 1), rgb("#bfe0ff"), rgb("#0a1650"), 3,
                         shadow=(0, 2), baseline=136, cx=390)
        draw.paint_surface(ctx, cap)
    return _scene(2, paint)


def picture_laser_capacity():
    def paint(ctx, w, h, rng):
        _gun_barrel(ctx, 40, 150, 170, 22, LASER_RED)
        for k in range(5):
            _cell(ctx, 250 + k * 48, 52, 34, 96, LASER_RED, 1.0 if k < 4 else 0.45)
        _beam(ctx, 212, 150, 250, 150, LASER_RED, 3)
    return _scene(4, paint)


def picture_laser_generator():
    def paint(ctx, w, h, rng):
        cx, cy = 150, 120
        _arrows_round(ctx, cx, cy, 70, rgb("#ffb0c0"), 9)
        ctx.arc(cx, cy, 44, 0, 2 * math.pi)
        ctx.set_source(radial(cx, cy, 0, cx, cy, 44, [(0, (1, 1, 1), 1), (0.4, rgb("#ff90a0"), 1),
                                                     (1, shade(LASER_RED, -0.4), 1)]))
        ctx.fill()
        _bolt(ctx, cx, cy + 2, 54)
        for k in range(3):
            _beam(ctx, 250, 60 + k * 60, 480, 60 + k * 60 + rng.uniform(-10, 10), LASER_RED, 2.5)
    return _scene(5, paint)


def picture_polarizer():
    def paint(ctx, w, h, rng):
        _stars_row(ctx, 330, 20, 4, rng, 46, colours=[0, 1, 2, 3])
        _stars_row(ctx, 330, 70, 4, rng, 46, colours=[2, 3, 0, 1])
        _stars_row(ctx, 330, 120, 4, rng, 46, colours=[1, 0, 3, 2])
        _stars_row(ctx, 330, 170, 4, rng, 46, colours=[3, 2, 1, 0])
        _gun_barrel(ctx, 24, 140, 110, 18, LASER_RED)
        _beam(ctx, 134, 140, 200, 130, rgb("#ff5a7a"), 3)
        for k in range(6):
            _beam(ctx, 220, 128, 352, 40 + k * 30, rgb(("#ff5a7a", "#ffd040", "#5aff8a", "#5ad8ff",
                                                        "#c07aff", "#ff9a40")[k]), 2.2)
        _prism(ctx, 214, 132, 40)
    return _scene(6, paint)


def picture_guiding_system():
    def paint(ctx, w, h, rng):
        colours = [1, 1, 0, 1, 2, 1, 3, 1]
        _stars_row(ctx, 40, 150, 8, rng, 52, colours=colours)
        _stars_row(ctx, 40, 100, 8, rng, 52, colours=[0, 2, 1, 3, 1, 0, 1, 2])
        _gun_barrel(ctx, 30, 50, 90, 16, rgb("#7dff5a"))
        for x in (66, 170, 274, 378):
            _crosshair(ctx, x, 176, 24, rgb("#7dff5a"), 3)
        _beam(ctx, 120, 50, 170, 170, rgb("#7dff5a"), 2)
    return _scene(1, paint)


PICTURES = {
    "pud_SCshieldCapacity": picture_shield_capacity,
    "pud_SCshieldGenerator": picture_shield_generator,
    "pud_SClaserCapacity": picture_laser_capacity,
    "pud_SClaserGenerator": picture_laser_generator,
    "pud_SCpolarizer": picture_polarizer,
    "pud_SCguidingSystem": picture_guiding_system,
}


# ---------------------------------------------------------------------------------------------
# Gauges, plates and buttons

def gauge_track(size, width):
    """The dark groove a gauge sweeps over."""
    s, ctx = surface(size, size)
    c = size / 2
    r = c - width / 2 - 3
    ctx.new_sub_path()
    ctx.arc(c, c, r, 0, 2 * math.pi)
    ctx.set_line_width(width + 4)
    set_rgba(ctx, rgb("#9fdcff"), 0.6)
    ctx.stroke()
    ctx.new_sub_path()
    ctx.arc(c, c, r, 0, 2 * math.pi)
    ctx.set_line_width(width)
    set_rgba(ctx, rgb("#060a1e"), 0.95)
    ctx.stroke()
    return s


def gauge_ring(size, width):
    """The glowing ring a gauge's radial sweep reveals: same size and centre as its track."""
    s, ctx = surface(size, size)
    c = size / 2
    r = c - width / 2 - 3

    def ring(cx):
        cx.arc(c, c, r, 0, 2 * math.pi)
        cx.set_line_width(width)
        cx.stroke()
    _glow(ctx, size, size, ring, 2, rgb("#ffc040"), 1.0)
    ctx.new_sub_path()
    ctx.arc(c, c, r, 0, 2 * math.pi)
    ctx.set_line_width(width - 2)
    ctx.set_source(radial(c, c, r - width / 2, c, c, r + width / 2,
                          [(0, rgb("#ff8a10"), 1), (0.5, rgb("#fff4b0"), 1), (1, rgb("#ff8a10"), 1)]))
    ctx.stroke()
    return s


def row_plate(w, h, radius=None):
    """One row of the shop (or a pack of the coin store): a soft glass card."""
    s, ctx = surface(w, h)
    radius = radius or h / 2 - 3
    draw.rounded_rect(ctx, 3, 3, w - 6, h - 6, radius)
    ctx.set_source(linear(0, 0, 0, h, [(0, rgb("#3a5ad8"), 0.75), (1, rgb("#101a58"), 0.85)]))
    ctx.fill_preserve()
    ctx.set_line_width(2.5)
    set_rgba(ctx, rgb("#8ad8ff"), 0.7)
    ctx.stroke()
    inset = min(radius, h / 2)
    draw.rounded_rect(ctx, inset, 6, w - 2 * inset, min(h * 0.36, 40), min(h * 0.18, 20))
    ctx.set_source(linear(0, 6, 0, 6 + min(h * 0.36, 40), [(0, (1, 1, 1), 0.2),
                                                            (1, (1, 1, 1), 0.0)]))
    ctx.fill()
    return s


def title_ribbon(text, w, h=72):
    """A gold ribbon with the dialog's title, as the other dialogs' panels carry."""
    s, ctx = surface(w, h + 8)
    draw.rounded_rect(ctx, 4, 4, w - 8, h - 4, 26)
    ctx.set_source(linear(0, 4, 0, h, [(0, rgb("#ffd86a"), 1), (1, ORANGE, 1)]))
    ctx.fill_preserve()
    ctx.set_line_width(3)
    set_rgba(ctx, rgb("#5a2000"))
    ctx.stroke()
    if text:
        cap = fancy_text(w, h + 8, text, 44, (1, 1, 1), rgb("#fff0c0"), rgb("#5a2000"), 3,
                         shadow=(0, 2), baseline=h / 2 + 19)
        draw.paint_surface(ctx, cap)
    return s


def icon_plus(ctx, c, cy, r):
    ctx.rectangle(c - r * 0.12, cy - r * 0.48, r * 0.24, r * 0.96)
    ctx.rectangle(c - r * 0.48, cy - r * 0.12, r * 0.96, r * 0.24)
    screens._white(ctx)


def icon_info(ctx, c, cy, r):
    ctx.arc(c, cy - r * 0.36, r * 0.13, 0, 2 * math.pi)
    ctx.new_sub_path()
    draw.rounded_rect(ctx, c - r * 0.12, cy - r * 0.14, r * 0.24, r * 0.62, r * 0.06)
    screens._white(ctx)


def icon_coin_plus(ctx, c, cy, r):
    screens.coin(ctx, c - r * 0.08, cy + r * 0.05, r * 0.5)
    ctx.arc(c + r * 0.36, cy - r * 0.32, r * 0.26, 0, 2 * math.pi)
    set_rgba(ctx, rgb("#1fae2a"))
    ctx.fill()
    ctx.rectangle(c + r * 0.36 - r * 0.05, cy - r * 0.32 - r * 0.17, r * 0.1, r * 0.34)
    ctx.rectangle(c + r * 0.36 - r * 0.17, cy - r * 0.32 - r * 0.05, r * 0.34, r * 0.1)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


def pedestal():
    """"pu_base": the lit plate the detail's icon stands on, 60 x 60 points."""
    W = 120
    s, ctx = surface(W, W)
    c = W / 2
    ctx.arc(c, c, c - 2, 0, 2 * math.pi)
    ctx.set_source(radial(c, c, 0, c, c, c - 2, [(0, rgb("#8ad8ff"), 0.9), (0.55, rgb("#2a6aff"), 0.45),
                                                (1, rgb("#2a6aff"), 0.0)]))
    ctx.fill()
    return s


def coin_pile(n):
    """"iap_coins1" .. 6: a growing pile of coins, 50 x 50 points."""
    W = 100
    s, ctx = surface(W, W)
    rng = random.Random(70 + n)
    counts = [1, 2, 3, 4, 5, 7][n - 1]
    spots = [(50, 62), (34, 68), (66, 68), (50, 48), (30, 52), (70, 52), (50, 34)]
    if n == 6:   # the big pack comes in a bag
        draw.paint_surface(ctx, screens.money_bag(), 14, 10)
        for x, y in spots[:3]:
            screens.coin(ctx, x + rng.uniform(-3, 3), y + 18, 13)
        return s
    for x, y in spots[:counts]:
        screens.coin(ctx, x + rng.uniform(-3, 3), y + rng.uniform(-2, 2), 17)
    return s


# ---------------------------------------------------------------------------------------------
# Sheets

def pu_pictures():
    pics = [
        ("pu_dialogBg", screens.panel(608, 900, None, "#1a2a78")),
        ("pu_title", title_ribbon("POWER-UPS", 400)),
        ("pud_titleBg", title_ribbon(None, 440)),
        ("pu_rowPlate", row_plate(584, 96)),
        ("pu_gaugeTrack", gauge_track(96, 9)),
        ("pu_gauge", gauge_ring(96, 9)),
        ("pud_gaugeTrack", gauge_track(184, 13)),
        ("pud_gauge", gauge_ring(184, 13)),
        ("pu_base", pedestal()),
        ("pu_coin", screens.coin_picture()),
        ("pu_btnAdd", screens.round_button(76, icon_plus, "green")),
        ("pu_btnInfo", screens.round_button(76, icon_info, "blue")),
        ("pu_btnCoinsPlus", screens.round_button(76, icon_coin_plus, "orange")),
        ("pu_btnBack", screens.text_button("BACK", 240, 84, "blue")),
        ("pu_btnBuyCoins", screens.text_button("GET COINS", 240, 84, "orange")),
        ("btnItemBuy", screens.text_button("UPGRADE", 240, 84, "green")),
    ]
    pics += [(name, make()) for name, make in ICONS.items()]
    pics += [(name, make()) for name, make in PICTURES.items()]
    return pics


def iap_pictures():
    pics = [
        ("iap_dialogBg", screens.panel(608, 900, "STAR COINS", "#3a1a78")),
        ("iap_packPlate", row_plate(276, 184, 30)),
        ("iap_coin", screens.coin_picture()),
        ("iap_btnBuy", screens.text_button("BUY", 180, 66, "green")),
        ("iap_btnBack", screens.text_button("BACK", 240, 84, "blue")),
    ]
    pics += [("iap_coins%d" % n, coin_pile(n)) for n in range(1, 7)]
    return pics


def documents():
    return {
        "pu.pshs": lambda: [Sheet("pu", "pu.png", pu_pictures())],
        "iap.pshs": lambda: [Sheet("iap", "iap.png", iap_pictures())],
    }
