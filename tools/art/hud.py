"""The board scene's heads-up display and banners (sheet "gp" of gp.pshs).

Sizes are pixels (twice the points). Pictures meant to be tinted at run time ("redWarning") are
drawn in white so that the tint gives their colour.
"""

import math
import random

import cairo

import draw
from draw import fancy_text, linear, mix, radial, rgb, set_rgba, shade, surface

NAVY = rgb("#0d1640")
STEEL = rgb("#8fa4c8")
CYAN = rgb("#36e0ff")
GOLD = rgb("#ffcf3a")


def _metal_ring(ctx, cx, cy, r, width):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.set_line_width(width)
    ctx.set_source(linear(0, cy - r, 0, cy + r, [(0, rgb("#f4f8ff"), 1), (0.45, STEEL, 1),
                                                 (0.55, rgb("#4d5a7a"), 1),
                                                 (1, rgb("#c7d3ee"), 1)]))
    ctx.stroke()


def _glass_disc(ctx, cx, cy, r, colour=NAVY):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.set_source(radial(cx, cy - r * 0.4, r * 0.1, cx, cy, r,
                          [(0, shade(colour, 0.35), 1), (1, shade(colour, -0.4), 1)]))
    ctx.fill()


def _gloss_cap(ctx, cx, cy, r, alpha=0.55):
    draw.ellipse(ctx, cx, cy - r * 0.45, r * 0.78, r * 0.45)
    ctx.set_source(linear(0, cy - r, 0, cy, [(0, (1, 1, 1), alpha), (1, (1, 1, 1), 0.0)]))
    ctx.fill()


def _shadowed(w, h, body, radius=4, dy=3, alpha=0.6):
    """Draws body(ctx) onto a new surface over its own soft drop shadow."""
    s, ctx = surface(w, h)

    def sh(c):
        c.translate(0, dy)
        body(c, silhouette=True)
    draw.paint_surface(ctx, draw.glow_of(sh, w, h, radius, (0, 0, 0), alpha))
    body(ctx, silhouette=False)
    return s


# ---------------------------------------------------------------------------------------------

def settings_button():
    """"st_btnSettings": a round glass button with a gear, 36 x 36 points."""
    W = 72

    def body(ctx, silhouette):
        c = W / 2
        if silhouette:
            ctx.arc(c, c, 32, 0, 2 * math.pi)
            ctx.fill()
            return
        _glass_disc(ctx, c, c, 31, rgb("#23307a"))
        _metal_ring(ctx, c, c, 31, 3.5)
        # gear
        teeth = 8
        pts = []
        for i in range(teeth * 4):
            a = 2 * math.pi * i / (teeth * 4)
            r = 19 if (i % 4) in (0, 1) else 14.5
            pts.append((c + r * math.cos(a + 0.2), c + r * math.sin(a + 0.2)))
        draw.rounded_polygon(ctx, pts, 0.12)
        ctx.new_sub_path()
        ctx.arc_negative(c, c, 6.5, 2 * math.pi, 0)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        ctx.set_source(linear(0, c - 19, 0, c + 19, [(0, rgb("#ffffff"), 1),
                                                     (1, rgb("#9fc4ff"), 1)]))
        ctx.fill_preserve()
        set_rgba(ctx, rgb("#1a2460"), 0.8)
        ctx.set_line_width(1.5)
        ctx.stroke()
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
        _gloss_cap(ctx, c, c, 29, 0.45)
    return _shadowed(W, W, body)


def laser_gun_plate():
    """"gp_laserGunPlate": the laser gun, a round gauge plate with the lens in the middle.
    64 x 64 points; the needle "gp_pointer" turns about the plate's centre between -120 and
    +120 degrees (the arc of charge ticks)."""
    W = 128

    def body(ctx, silhouette):
        c = W / 2
        if silhouette:
            ctx.arc(c, c, 60, 0, 2 * math.pi)
            ctx.fill()
            return
        _glass_disc(ctx, c, c, 59, rgb("#1a2058"))
        _metal_ring(ctx, c, c, 58, 5)
        # charge arc from -120 to +120 degrees (0 = up), red to green
        ticks = 13
        for i in range(ticks):
            t = i / (ticks - 1)
            a = math.radians(-120 + 240 * t) - math.pi / 2
            col = mix(rgb("#ff3a3a"), rgb("#ffe23a"), min(1, t * 2)) if t < 0.5 else \
                mix(rgb("#ffe23a"), rgb("#3aff6a"), (t - 0.5) * 2)
            ctx.move_to(c + 40 * math.cos(a), c + 40 * math.sin(a))
            ctx.line_to(c + 50 * math.cos(a), c + 50 * math.sin(a))
            ctx.set_line_width(5.5)
            ctx.set_line_cap(cairo.LINE_CAP_ROUND)
            set_rgba(ctx, col)
            ctx.stroke()
        # the lens: a glowing red laser eye
        ctx.set_source(radial(c, c, 0, c, c, 30, [(0, rgb("#ff6a5a"), 0.9),
                                                  (1, rgb("#ff2a2a"), 0)]))
        ctx.arc(c, c, 30, 0, 2 * math.pi)
        ctx.fill()
        _metal_ring(ctx, c, c, 20, 4)
        ctx.arc(c, c, 18, 0, 2 * math.pi)
        ctx.set_source(radial(c - 4, c - 6, 1, c, c, 18, [(0, rgb("#fff0e0"), 1),
                                                         (0.35, rgb("#ff4030"), 1),
                                                         (1, rgb("#5a0008"), 1)]))
        ctx.fill()
        # crosshair
        set_rgba(ctx, (1, 1, 1), 0.55)
        ctx.set_line_width(1.6)
        for a in range(4):
            ang = a * math.pi / 2 + math.pi / 4
            ctx.move_to(c + 8 * math.cos(ang), c + 8 * math.sin(ang))
            ctx.line_to(c + 15 * math.cos(ang), c + 15 * math.sin(ang))
        ctx.stroke()
        # label
        ctx.new_path()
        draw.text_path(ctx, "LASER", 15, draw.FONT_BLACK, c, c + 45, 1.0)
        set_rgba(ctx, rgb("#ffe9a0"))
        ctx.fill()
        _gloss_cap(ctx, c, c, 56, 0.35)
    return _shadowed(W, W, body)


def pointer():
    """"gp_pointer": the laser gauge's needle, 8 x 34 points, pointing up; it turns about the
    round hub at anchor (0.5, 0.118)."""
    w, h = 16, 68
    s, ctx = surface(w, h)
    hub_y = h - 8
    ctx.move_to(w / 2, 2)
    ctx.line_to(w / 2 + 4.5, hub_y)
    ctx.line_to(w / 2 - 4.5, hub_y)
    ctx.close_path()
    ctx.set_source(linear(0, 0, w, 0, [(0, rgb("#ffdd55"), 1), (0.5, rgb("#fff8d0"), 1),
                                       (1, rgb("#e08a00"), 1)]))
    ctx.fill_preserve()
    set_rgba(ctx, rgb("#4a2a00"), 0.9)
    ctx.set_line_width(1.2)
    ctx.stroke()
    ctx.arc(w / 2, hub_y, 7, 0, 2 * math.pi)
    ctx.set_source(radial(w / 2 - 2, hub_y - 2, 0, w / 2, hub_y, 7,
                          [(0, rgb("#ffffff"), 1), (1, rgb("#8a96b8"), 1)]))
    ctx.fill_preserve()
    set_rgba(ctx, rgb("#2a3050"))
    ctx.set_line_width(1.2)
    ctx.stroke()
    return s


def ufo_plate():
    """"gp_UFOPlate": the frame of the UFO progress, 48 x 48 points, a UFO in a round window."""
    import tiles
    W = 96

    def body(ctx, silhouette):
        c = W / 2
        if silhouette:
            ctx.arc(c, c, 46, 0, 2 * math.pi)
            ctx.fill()
            return
        _glass_disc(ctx, c, c, 45, rgb("#142050"))
        # the dark track the progress ring fills
        ctx.arc(c, c, 39, 0, 2 * math.pi)
        ctx.set_line_width(9)
        set_rgba(ctx, rgb("#050a20"), 0.9)
        ctx.stroke()
        _metal_ring(ctx, c, c, 45, 3.5)
        _metal_ring(ctx, c, c, 33.5, 2.5)
        ufo = tiles.ufo_picture(0)
        ctx.save()
        ctx.translate(c - 26 * 1.05, c - 26 * 1.05 + 1)
        ctx.scale(1.05, 1.05)
        ctx.set_source_surface(ufo)
        ctx.paint()
        ctx.restore()
        _gloss_cap(ctx, c, c, 32, 0.3)
    return _shadowed(W, W, body)


def ufo_plate_progress():
    """"gp_UFOPlateProgress": the glowing ring the radial progress sweeps, laid exactly over
    the track of "gp_UFOPlate" (same size and centre)."""
    W = 96
    c = W / 2
    s, ctx = surface(W, W)

    def ring(cx):
        cx.arc(c, c, 39, 0, 2 * math.pi)
        cx.set_line_width(8)
        cx.stroke()
    draw.paint_surface(ctx, draw.glow_of(ring, W, W, 3, rgb("#7dff5a"), 1.0))
    ctx.arc(c, c, 39, 0, 2 * math.pi)
    ctx.set_line_width(6.5)
    ctx.set_source(radial(c, c, 35, c, c, 43, [(0, rgb("#2ecc20"), 1), (0.5, rgb("#d8ff9a"), 1),
                                               (1, rgb("#2ecc20"), 1)]))
    ctx.stroke()
    return s


def shield_battery_outline():
    """"gp_shieldBatteryOutline": the battery case, 24 x 66 points. Its cavity (the place of
    "gp_shieldBatteryDisplay") is centred 2 points below the case's centre."""
    w, h = 48, 132

    def body(ctx, silhouette):
        if silhouette:
            draw.rounded_rect(ctx, 2, 10, w - 4, h - 12, 9)
            ctx.fill()
            return
        draw.rounded_rect(ctx, w / 2 - 9, 2, 18, 12, 3)          # terminal
        ctx.set_source(linear(0, 0, w, 0, [(0, STEEL, 1), (0.5, rgb("#ffffff"), 1),
                                           (1, rgb("#5a6888"), 1)]))
        ctx.fill()
        draw.rounded_rect(ctx, 3, 11, w - 6, h - 14, 9)
        ctx.set_source(linear(0, 0, w, 0, [(0, rgb("#d8e2f8"), 1), (0.35, STEEL, 1),
                                           (0.65, rgb("#55648a"), 1), (1, rgb("#c0ccea"), 1)]))
        ctx.fill()
        # the cavity: x 8..40, y 16..124
        draw.rounded_rect(ctx, 8, 16, 32, 108, 5)
        set_rgba(ctx, rgb("#081024"), 0.55)
        ctx.fill()
        # a glass front over the cavity (kept faint so the fill shows through)
        draw.rounded_rect(ctx, 10, 18, 10, 104, 4)
        ctx.set_source(linear(10, 0, 20, 0, [(0, (1, 1, 1), 0.3), (1, (1, 1, 1), 0.0)]))
        ctx.fill()
    return _shadowed(w, h, body, radius=3, dy=2)


def shield_battery_display():
    """"gp_shieldBatteryDisplay": the battery's charge, 16 x 54 points, filled bottom to top;
    bands mark the charges."""
    w, h = 32, 108
    s, ctx = surface(w, h)
    draw.rounded_rect(ctx, 1, 1, w - 2, h - 2, 4)
    ctx.set_source(linear(0, h, 0, 0, [(0, rgb("#17c83a"), 1), (0.6, rgb("#7dff4a"), 1),
                                       (1, rgb("#d8ff9a"), 1)]))
    ctx.fill()
    # cell bands
    for i in range(1, 6):
        y = h - i * h / 6
        ctx.rectangle(2, y - 1.5, w - 4, 3)
        set_rgba(ctx, rgb("#0a5a1a"), 0.7)
        ctx.fill()
    draw.rounded_rect(ctx, 3, 3, 10, h - 6, 3)
    ctx.set_source(linear(3, 0, 13, 0, [(0, (1, 1, 1), 0.6), (1, (1, 1, 1), 0.05)]))
    ctx.fill()
    return s


def red_warning():
    """"redWarning": the danger glow along the top of the board, 320 x 90 points, drawn in white:
    the board tints it green, orange or red by the shield charges left."""
    w, h = 640, 180
    s, ctx = surface(w, h)
    # glow falling off downward and toward the sides
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(linear(0, 0, 0, h, [(0, (1, 1, 1), 0.95), (0.18, (1, 1, 1), 0.6),
                                       (0.55, (1, 1, 1), 0.18), (1, (1, 1, 1), 0)]))
    ctx.fill()
    # hazard chevrons in the bright band
    ctx.save()
    ctx.rectangle(0, 6, w, 26)
    ctx.clip()
    for x in range(-40, w + 40, 40):
        ctx.move_to(x, 6)
        ctx.line_to(x + 20, 6)
        ctx.line_to(x + 38, 32)
        ctx.line_to(x + 18, 32)
        ctx.close_path()
    set_rgba(ctx, (0, 0, 0), 0.28)
    ctx.set_operator(cairo.OPERATOR_DEST_OUT)
    ctx.fill()
    ctx.restore()
    # fade the ends
    ctx.set_operator(cairo.OPERATOR_DEST_IN)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(linear(0, 0, w, 0, [(0, (1, 1, 1), 0.35), (0.15, (1, 1, 1), 1),
                                       (0.85, (1, 1, 1), 1), (1, (1, 1, 1), 0.35)]))
    ctx.fill()
    return s


def new_row_cover():
    """"gp_newRowCover": the panel in front of the rising row, 320 x 64 points; the new stars
    rise out from behind its top edge."""
    w, h = 640, 128
    s, ctx = surface(w, h)
    ctx.rectangle(0, 6, w, h - 6)
    ctx.set_source(linear(0, 6, 0, h, [(0, rgb("#1c2a6a"), 0.97), (0.3, rgb("#101a4a"), 1),
                                       (1, rgb("#070c26"), 1)]))
    ctx.fill()
    # a faint hexagon pattern
    ctx.save()
    ctx.rectangle(0, 10, w, h - 10)
    ctx.clip()
    r = 11
    for row in range(8):
        for col in range(32):
            cx = col * r * 1.75 + (row % 2) * r * 0.875
            cy = 14 + row * r * 1.52
            pts = [(cx + r * math.cos(math.pi / 6 + k * math.pi / 3),
                    cy + r * math.sin(math.pi / 6 + k * math.pi / 3)) for k in range(6)]
            draw.rounded_polygon(ctx, pts, 0)
    set_rgba(ctx, rgb("#4a78ff"), 0.09)
    ctx.set_line_width(1.2)
    ctx.stroke()
    ctx.restore()
    # the glowing rim on top
    def rim(c):
        c.rectangle(0, 4, w, 5)
        c.fill()
    draw.paint_surface(ctx, draw.glow_of(rim, w, h, 4, CYAN, 1.0))
    ctx.rectangle(0, 5, w, 2.5)
    set_rgba(ctx, rgb("#dffbff"))
    ctx.fill()
    return s


def hud_top():
    """"gp_hudTop": the panel behind the score and level at the top, 320 x 56 points."""
    w, h = 640, 112
    s, ctx = surface(w, h)
    ctx.rectangle(0, 0, w, h - 7)
    ctx.set_source(linear(0, 0, 0, h, [(0, rgb("#070c26"), 1), (0.7, rgb("#142060"), 0.95),
                                       (1, rgb("#1c2a6a"), 0.9)]))
    ctx.fill()

    def rim(c):
        c.rectangle(0, h - 9, w, 5)
        c.fill()
    draw.paint_surface(ctx, draw.glow_of(rim, w, h, 4, CYAN, 1.0))
    ctx.rectangle(0, h - 7.5, w, 2.5)
    set_rgba(ctx, rgb("#dffbff"))
    ctx.fill()
    return s


def speed_bonus_bar():
    """"gp_speedBonusBar": the trough behind the speed-bonus bar, 208 x 20 points, with ticks at
    0.32, 0.62 and 0.92 of the bar (the thresholds of the multipliers)."""
    w, h = 416, 40
    s, ctx = surface(w, h)
    draw.rounded_rect(ctx, 1, 1, w - 2, h - 2, h / 2 - 1)
    ctx.set_source(linear(0, 0, 0, h, [(0, rgb("#c7d3ee"), 1), (0.5, rgb("#4d5a7a"), 1),
                                       (1, rgb("#e4ecff"), 1)]))
    ctx.fill()
    draw.rounded_rect(ctx, 4, 4, w - 8, h - 8, h / 2 - 4)
    set_rgba(ctx, rgb("#060a1e"))
    ctx.fill()
    for t in (0.32, 0.62, 0.92):
        x = 8 + (w - 16) * t
        ctx.rectangle(x - 1, 6, 2, h - 12)
        set_rgba(ctx, (1, 1, 1), 0.35)
        ctx.fill()
    return s


def speed_bonus_colour():
    """"gp_speedBonusColor": the speed-bonus bar itself, 200 x 12 points, revealed left to right:
    green through yellow and orange to red."""
    w, h = 400, 24
    s, ctx = surface(w, h)
    draw.rounded_rect(ctx, 0, 0, w, h, h / 2)
    ctx.set_source(linear(0, 0, w, 0, [(0, rgb("#2ee84a"), 1), (0.32, rgb("#b4f030"), 1),
                                       (0.62, rgb("#ffc020"), 1), (0.92, rgb("#ff4a2a"), 1),
                                       (1, rgb("#ff2a8a"), 1)]))
    ctx.fill()
    draw.rounded_rect(ctx, 3, 2, w - 6, h * 0.42, h * 0.2)
    ctx.set_source(linear(0, 2, 0, h * 0.5, [(0, (1, 1, 1), 0.75), (1, (1, 1, 1), 0.1)]))
    ctx.fill()
    return s


def speed_bonus_badge(mult):
    """"gp_speedBonus2x" .. "gp_speedBonus4x": the multiplier pictures, 36 x 24 points."""
    w, h = 72, 48
    top, bottom, glow = {2: ("#e8ffb0", "#30d040", "#60ff60"),
                         3: ("#fff2b0", "#ff9a10", "#ffb030"),
                         4: ("#ffd0e8", "#ff2a5a", "#ff4aa0")}[mult]
    return fancy_text(w, h, "%dx" % mult, 34, rgb(top), rgb(bottom), rgb("#20103a"), 2.6,
                      glow=rgb(glow), shadow=(0, 2))


def speed_bonus_mark(i):
    """"gp_speedBonusMark1" .. 3: the three marks that spin over the current multiplier,
    44 x 44 points each, different so that their rotations read apart."""
    W = 88
    c = W / 2
    s, ctx = surface(W, W)
    if i == 1:        # dashed ring
        ctx.arc(c, c, 38, 0, 2 * math.pi)
        ctx.set_dash([14, 10])
        ctx.set_line_width(3.5)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        set_rgba(ctx, rgb("#fff6b0"), 0.95)
        ctx.stroke()
        ctx.set_dash([])
    elif i == 2:      # a long four-point glint
        pts = draw.polygon_points(c, c, (42, 3.5), 4, 0.3)
        draw.rounded_polygon(ctx, pts, 0.1)
        ctx.set_source(radial(c, c, 0, c, c, 42, [(0, (1, 1, 1), 1), (1, rgb("#9ff0ff"), 0.2)]))
        ctx.fill()
    else:             # a ring of small stars
        for k in range(6):
            a = 2 * math.pi * k / 6
            x, y = c + 34 * math.cos(a), c + 34 * math.sin(a)
            draw.star_path(ctx, x, y, 6.5, 2.8, 5, 0.1, a)
            set_rgba(ctx, rgb("#ffe066"))
            ctx.fill()
            ctx.arc(x, y, 7, 0, 2 * math.pi)
            ctx.set_source(radial(x, y, 0, x, y, 7, [(0, (1, 1, 1), 0.8), (1, (1, 1, 1), 0)]))
            ctx.fill()
    return s


def score_pop_up():
    """"gp_scorePopUp": the plaque behind a score comment ("Great!", ...), 170 x 56 points; the
    comment label sits at 0.5 of its width and 0.45 of its height."""
    w, h = 340, 112

    def body(ctx, silhouette):
        if silhouette:
            draw.rounded_rect(ctx, 22, 14, w - 44, h - 28, 30)
            ctx.fill()
            return
        # ribbon tails
        for side in (-1, 1):
            x0 = w / 2 + side * (w / 2 - 40)
            ctx.move_to(x0, 34)
            ctx.line_to(x0 + side * 38, 30)
            ctx.line_to(x0 + side * 26, 56)
            ctx.line_to(x0 + side * 38, 84)
            ctx.line_to(x0, 80)
            ctx.close_path()
            set_rgba(ctx, rgb("#6a1aa0"))
            ctx.fill()
        draw.rounded_rect(ctx, 30, 16, w - 60, h - 32, 28)
        ctx.set_source(linear(0, 16, 0, h - 16, [(0, rgb("#d080ff"), 1), (0.5, rgb("#8a2ee0"), 1),
                                                 (1, rgb("#4a0a9a"), 1)]))
        ctx.fill_preserve()
        ctx.set_line_width(4)
        ctx.set_source(linear(0, 16, 0, h - 16, [(0, rgb("#fff4b0"), 1), (1, rgb("#d89a10"), 1)]))
        ctx.stroke()
        draw.rounded_rect(ctx, 40, 20, w - 80, 30, 14)
        ctx.set_source(linear(0, 20, 0, 50, [(0, (1, 1, 1), 0.5), (1, (1, 1, 1), 0.05)]))
        ctx.fill()
        for side in (-1, 1):
            x = w / 2 + side * (w / 2 - 52)
            draw.star_path(ctx, x, h / 2 - 1, 11, 4.8, 5, 0.15)
            set_rgba(ctx, rgb("#ffe066"))
            ctx.fill()
    return _shadowed(w, h, body, radius=5, dy=4)


GAME_BEGIN = {1: "READY?", 2: "GET SET!", 3: "HERE WE GO!"}


def game_begin(n):
    """"gp_gameBegin1" .. 3: the ready pictures of an ordinary level, 280 x 80 points."""
    w, h = 560, 160
    size = {1: 92, 2: 88, 3: 74}[n]
    top, bottom, glow = {1: ("#fffbe0", "#ffb400", "#ff8a00"),
                         2: ("#e8fff0", "#22d86a", "#00ff9a"),
                         3: ("#e8f8ff", "#26a8ff", "#3a7aff")}[n]
    return fancy_text(w, h, GAME_BEGIN[n], size, rgb(top), rgb(bottom), rgb("#1a0a3a"), 5,
                      glow=rgb(glow), tracking=2, shadow=(0, 6))


def game_over():
    """"gp_go": the game-over picture, 300 x 110 points, two lines."""
    w, h = 600, 220
    s, ctx = surface(w, h)
    for text, base in (("GAME", 98), ("OVER", 200)):
        part = fancy_text(w, h, text, 100, rgb("#fff0d0"), rgb("#ff3a20"), rgb("#2a0010"), 6,
                          glow=rgb("#ff2a4a"), tracking=6, shadow=(0, 6), baseline=base - 8)
        draw.paint_surface(ctx, part)
    return s


def all_pictures():
    out = {
        "st_btnSettings": settings_button(),
        "gp_laserGunPlate": laser_gun_plate(),
        "gp_pointer": pointer(),
        "gp_UFOPlate": ufo_plate(),
        "gp_UFOPlateProgress": ufo_plate_progress(),
        "gp_shieldBatteryOutline": shield_battery_outline(),
        "gp_shieldBatteryDisplay": shield_battery_display(),
        "redWarning": red_warning(),
        "gp_newRowCover": new_row_cover(),
        "gp_hudTop": hud_top(),
        "gp_speedBonusBar": speed_bonus_bar(),
        "gp_speedBonusColor": speed_bonus_colour(),
        "gp_scorePopUp": score_pop_up(),
        "gp_go": game_over(),
    }
    for m in (2, 3, 4):
        out["gp_speedBonus%dx" % m] = speed_bonus_badge(m)
    for i in (1, 2, 3):
        out["gp_speedBonusMark%d" % i] = speed_bonus_mark(i)
        out["gp_gameBegin%d" % i] = game_begin(i)
    return out
