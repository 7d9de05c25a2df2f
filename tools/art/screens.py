"""Pictures of the screens around the board: loading, main menu, level over, game over, the
continue and yes/no dialogs, settings and the daily bonus. One sheet document per screen
("loading.pshs", "mm.pshs", "lo.pshs", "go.pshs", "ng.pshs", "yn.pshs", "st.pshs", "da.pshs");
frame names follow the unique names the screens look up, plus the panels and captions their level
documents are built from. Sizes are pixels, twice the points.
"""

import math
import random

import cairo

import backgrounds
import draw
import hud
import tiles
from atlas import Sheet
from draw import fancy_text, linear, mix, radial, rgb, set_rgba, shade, surface

BUTTON_COLOURS = {
    "green": ("#8cff7a", "#1fae2a", "#0a4010"),
    "blue": ("#8ad8ff", "#1a72e8", "#081e58"),
    "orange": ("#ffe08a", "#ff8a10", "#5a2000"),
    "purple": ("#e0a8ff", "#8a2ee0", "#2a0a58"),
    "red": ("#ffa8a8", "#e82a3a", "#500810"),
    "grey": ("#e8eef8", "#7a88a8", "#202838"),
    "teal": ("#a8fff0", "#14b89c", "#053a30"),
}


def _shadow_under(ctx, w, h, body, radius=5, dy=4, alpha=0.55):
    def f(c):
        c.translate(0, dy)
        body(c)
        c.fill()
    draw.paint_surface(ctx, draw.glow_of(f, w, h, radius, (0, 0, 0), alpha))


def text_button(text, w, h, colour, size=None):
    """A glossy pill button with a caption."""
    top, mid, edge = (rgb(c) for c in BUTTON_COLOURS[colour])
    s, ctx = surface(w, h)
    m = 6
    r = (h - 2 * m) / 2

    def pill(c, grow=0):
        draw.rounded_rect(c, m - grow, m - 2 - grow, w - 2 * m + 2 * grow, h - 2 * m + 2 * grow,
                          r + grow)
    _shadow_under(ctx, w, h, pill)
    pill(ctx, 1.5)
    set_rgba(ctx, edge)
    ctx.fill()
    pill(ctx)
    ctx.set_source(linear(0, m, 0, h - m, [(0, top, 1), (0.5, mid, 1), (1, shade(mid, -0.35), 1)]))
    ctx.fill()
    draw.rounded_rect(ctx, m + r * 0.5, m, w - 2 * m - r, (h - 2 * m) * 0.45, r * 0.8)
    ctx.set_source(linear(0, m, 0, m + (h - 2 * m) * 0.45, [(0, (1, 1, 1), 0.6),
                                                            (1, (1, 1, 1), 0.08)]))
    ctx.fill()
    size = size or (h - 2 * m) * 0.52
    caption = fancy_text(w, h, text, size, (1, 1, 1), rgb("#e4ecff"), edge, max(2, size * 0.07),
                         shadow=(0, 2), baseline=h / 2 - 2 + draw.text_box(ctx, text, size)[1] / 2)
    draw.paint_surface(ctx, caption)
    return s


def round_button(w, icon, colour):
    """A round glass button with an icon drawn by icon(ctx, cx, cy, r)."""
    top, mid, edge = (rgb(c) for c in BUTTON_COLOURS[colour])
    s, ctx = surface(w, w)
    c = w / 2
    r = c - 5

    def disc(cx):
        cx.arc(c, c, r, 0, 2 * math.pi)
    _shadow_under(ctx, w, w, disc, 4, 3)
    ctx.arc(c, c, r + 1.5, 0, 2 * math.pi)
    set_rgba(ctx, edge)
    ctx.fill()
    ctx.arc(c, c, r, 0, 2 * math.pi)
    ctx.set_source(radial(c, c - r * 0.5, r * 0.1, c, c, r,
                          [(0, top, 1), (0.6, mid, 1), (1, shade(mid, -0.4), 1)]))
    ctx.fill()
    icon(ctx, c, c, r)
    draw.ellipse(ctx, c, c - r * 0.45, r * 0.72, r * 0.42)
    ctx.set_source(linear(0, c - r, 0, c, [(0, (1, 1, 1), 0.55), (1, (1, 1, 1), 0.0)]))
    ctx.fill()
    return s


def _white(ctx, edge=rgb("#102040")):
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill_preserve()
    ctx.set_line_width(2)
    set_rgba(ctx, edge, 0.6)
    ctx.stroke()


def icon_music(ctx, c, cy, r):
    ctx.arc(c - r * 0.28, cy + r * 0.3, r * 0.17, 0, 2 * math.pi)
    ctx.new_sub_path()
    ctx.arc(c + r * 0.3, cy + r * 0.18, r * 0.17, 0, 2 * math.pi)
    ctx.rectangle(c - r * 0.16, cy - r * 0.42, r * 0.1, r * 0.72)
    ctx.rectangle(c + r * 0.42, cy - r * 0.54, r * 0.1, r * 0.72)
    ctx.move_to(c - r * 0.16, cy - r * 0.42)
    ctx.line_to(c + r * 0.52, cy - r * 0.54)
    ctx.line_to(c + r * 0.52, cy - r * 0.36)
    ctx.line_to(c - r * 0.16, cy - r * 0.24)
    ctx.close_path()
    _white(ctx)


def icon_sound(ctx, c, cy, r):
    ctx.move_to(c - r * 0.5, cy - r * 0.18)
    ctx.line_to(c - r * 0.25, cy - r * 0.18)
    ctx.line_to(c + r * 0.05, cy - r * 0.45)
    ctx.line_to(c + r * 0.05, cy + r * 0.45)
    ctx.line_to(c - r * 0.25, cy + r * 0.18)
    ctx.line_to(c - r * 0.5, cy + r * 0.18)
    ctx.close_path()
    _white(ctx)
    for k in (0.28, 0.48):
        ctx.new_sub_path()
        ctx.arc(c + r * 0.05, cy, r * k + r * 0.1, -0.8, 0.8)
        ctx.set_line_width(r * 0.09)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.set_source_rgb(1, 1, 1)
        ctx.stroke()


def icon_home(ctx, c, cy, r):
    ctx.move_to(c, cy - r * 0.5)
    ctx.line_to(c + r * 0.52, cy - r * 0.02)
    ctx.line_to(c + r * 0.36, cy - r * 0.02)
    ctx.line_to(c + r * 0.36, cy + r * 0.45)
    ctx.line_to(c + r * 0.1, cy + r * 0.45)
    ctx.line_to(c + r * 0.1, cy + r * 0.15)
    ctx.line_to(c - r * 0.1, cy + r * 0.15)
    ctx.line_to(c - r * 0.1, cy + r * 0.45)
    ctx.line_to(c - r * 0.36, cy + r * 0.45)
    ctx.line_to(c - r * 0.36, cy - r * 0.02)
    ctx.line_to(c - r * 0.52, cy - r * 0.02)
    ctx.close_path()
    _white(ctx)


def icon_bolt(ctx, c, cy, r):
    pts = [(0.1, -0.55), (-0.32, 0.08), (-0.02, 0.08), (-0.12, 0.55), (0.32, -0.1), (0.02, -0.1)]
    ctx.move_to(c + pts[0][0] * r, cy + pts[0][1] * r)
    for x, y in pts[1:]:
        ctx.line_to(c + x * r, cy + y * r)
    ctx.close_path()
    ctx.set_source(linear(0, cy - r * 0.5, 0, cy + r * 0.5, [(0, rgb("#fff8c0"), 1),
                                                             (1, rgb("#ffb000"), 1)]))
    ctx.fill_preserve()
    ctx.set_line_width(2)
    set_rgba(ctx, rgb("#402000"), 0.7)
    ctx.stroke()


def icon_symbols(ctx, c, cy, r):
    """Three of the symbol mode's shapes: a ring, a triangle and a square."""
    for colour, dx, dy in ((0, -0.3, -0.22), (1, 0.3, -0.2), (2, 0.0, 0.3)):
        ctx.new_path()
        tiles.symbol_path(ctx, colour, c + dx * r, cy + dy * r, r * 0.2)
        _white(ctx)
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)


def icon_arrow(direction):
    def f(ctx, c, cy, r):
        d = -1 if direction == "left" else 1
        ctx.move_to(c + d * r * 0.42, cy)
        ctx.line_to(c - d * r * 0.22, cy - r * 0.45)
        ctx.line_to(c - d * r * 0.22, cy + r * 0.45)
        ctx.close_path()
        _white(ctx)
    return f


def icon_gear(ctx, c, cy, r):
    pts = []
    for i in range(32):
        a = 2 * math.pi * i / 32 + 0.2
        rr = r * (0.58 if (i % 4) in (0, 1) else 0.44)
        pts.append((c + rr * math.cos(a), cy + rr * math.sin(a)))
    draw.rounded_polygon(ctx, pts, 0.12)
    ctx.new_sub_path()
    ctx.arc_negative(c, cy, r * 0.2, 2 * math.pi, 0)
    _white(ctx)


def panel(w, h, title=None, colour="#1a2a78", ribbon_h=64, title_size=44):
    """A dialog panel: dark glass with a bright rim and an optional title ribbon, `ribbon_h`
    pixels high from the picture's top (the level clear's is lower, as its score caption
    stands close under it)."""
    base = rgb(colour)
    s, ctx = surface(w, h)
    m = 10

    def body(c):
        draw.rounded_rect(c, m, m + 24, w - 2 * m, h - 2 * m - 24, 36)
    _shadow_under(ctx, w, h, body, 8, 6, 0.6)
    body(ctx)
    ctx.set_source(linear(0, m, 0, h - m, [(0, shade(base, 0.25), 0.97), (1, shade(base, -0.55), 0.97)]))
    ctx.fill_preserve()
    ctx.set_line_width(5)
    ctx.set_source(linear(0, m, 0, h, [(0, rgb("#bff4ff"), 1), (0.5, rgb("#4aa8ff"), 1),
                                       (1, rgb("#9fdcff"), 1)]))
    ctx.stroke()
    draw.rounded_rect(ctx, m + 10, m + 34, w - 2 * m - 20, 60, 26)
    ctx.set_source(linear(0, m + 34, 0, m + 94, [(0, (1, 1, 1), 0.22), (1, (1, 1, 1), 0.0)]))
    ctx.fill()
    # a few stars in the glass
    rng = random.Random(w * 31 + h)
    for _ in range(int(w * h / 6000)):
        x, y = rng.uniform(m + 20, w - m - 20), rng.uniform(m + 50, h - m - 20)
        ctx.arc(x, y, rng.uniform(0.6, 1.6), 0, 2 * math.pi)
        set_rgba(ctx, (1, 1, 1), rng.uniform(0.2, 0.6))
        ctx.fill()
    if title:
        rw, rh = min(w - 60, 80 + len(title) * 30 * title_size / 44), ribbon_h
        rx = (w - rw) / 2
        draw.rounded_rect(ctx, rx, 4, rw, rh, 26)
        ctx.set_source(linear(0, 4, 0, 4 + rh, [(0, rgb("#ffd86a"), 1), (1, rgb("#ff8a10"), 1)]))
        ctx.fill_preserve()
        ctx.set_line_width(3)
        set_rgba(ctx, rgb("#5a2000"))
        ctx.stroke()
        cap = fancy_text(w, 80, title, title_size, (1, 1, 1), rgb("#fff0c0"), rgb("#5a2000"), 3,
                         shadow=(0, 2), baseline=4 + rh / 2 + 15 * title_size / 44)
        draw.paint_surface(ctx, cap)
    return s


def caption(text, w, h, size, top="#ffffff", bottom="#bfe0ff", outline="#0a1650", glow=None):
    return fancy_text(w, h, text, size, rgb(top), rgb(bottom), rgb(outline), max(2, size * 0.07),
                      glow=rgb(glow) if glow else None, shadow=(0, 3))


def glossy_star(colour, size=96):
    s, ctx = surface(size, size)
    ctx.scale(size / tiles.TILE, size / tiles.TILE)
    ctx.set_source_surface(tiles.star_picture(1, colour))
    ctx.get_source().set_filter(cairo.FILTER_GOOD)
    ctx.paint()
    return s


def logo():
    """"mm_title": the game's name, 320 x 120 points: room all round for the glow to fade out."""
    w, h = 640, 240
    return fancy_text(w, h, "LUMIGRID", 112, rgb("#fffbe0"), rgb("#ffb400"), rgb("#1a0a4a"), 7,
                      glow=rgb("#5a8aff"), tracking=4, shadow=(0, 7))


def logo_two():
    """"mm_two": the big glowing 2 beside the title, 70 x 90 points."""
    w, h = 140, 180
    return fancy_text(w, h, "2", 150, rgb("#ffffff"), rgb("#ff4ad0"), rgb("#2a0040"), 7,
                      glow=rgb("#ff60ff"), shadow=(0, 6))


def progress_bar(w, h, colours):
    s, ctx = surface(w, h)
    draw.rounded_rect(ctx, 0, 0, w, h, h / 2)
    ctx.set_source(linear(0, 0, w, 0, [(i / (len(colours) - 1), rgb(c), 1)
                                       for i, c in enumerate(colours)]))
    ctx.fill()
    draw.rounded_rect(ctx, 3, 2, w - 6, h * 0.42, h * 0.2)
    ctx.set_source(linear(0, 2, 0, h * 0.5, [(0, (1, 1, 1), 0.7), (1, (1, 1, 1), 0.1)]))
    ctx.fill()
    return s


def trough(w, h):
    s, ctx = surface(w, h)
    draw.rounded_rect(ctx, 1, 1, w - 2, h - 2, h / 2 - 1)
    ctx.set_source(linear(0, 0, 0, h, [(0, rgb("#c7d3ee"), 1), (0.5, rgb("#4d5a7a"), 1),
                                       (1, rgb("#e4ecff"), 1)]))
    ctx.fill()
    draw.rounded_rect(ctx, 4, 4, w - 8, h - 8, h / 2 - 4)
    set_rgba(ctx, rgb("#060a1e"))
    ctx.fill()
    return s


def black_square():
    s, ctx = surface(48, 48)
    ctx.set_source_rgb(0, 0, 0)
    ctx.paint()
    return s


def avatar(seed, hue):
    """A made-up player's picture (the built-in rows of the level-over list), 50 x 50 points."""
    W = 100
    rng = random.Random(seed)
    s, ctx = surface(W, W)
    base = rgb(hue)
    draw.rounded_rect(ctx, 0, 0, W, W, 14)
    ctx.set_source(linear(0, 0, 0, W, [(0, shade(base, 0.3), 1), (1, shade(base, -0.5), 1)]))
    ctx.fill()
    # an alien friend: head, eyes, antennae
    skin = rgb(rng.choice(["#8cff6a", "#6ae0ff", "#ffb0f0", "#ffe06a", "#b0a0ff"]))
    ctx.save()
    draw.rounded_rect(ctx, 0, 0, W, W, 14)
    ctx.clip()
    draw.ellipse(ctx, W / 2, W + 10, 38, 36)
    set_rgba(ctx, shade(skin, -0.3))
    ctx.fill()
    draw.ellipse(ctx, W / 2, 50, 27, 30 + rng.uniform(-4, 3))
    ctx.set_source(radial(W / 2 - 8, 38, 2, W / 2, 50, 32, [(0, shade(skin, 0.4), 1),
                                                           (1, shade(skin, -0.35), 1)]))
    ctx.fill()
    eyes = rng.choice((1, 2, 3))
    for i in range(eyes):
        ex = W / 2 + (i - (eyes - 1) / 2) * 15
        draw.ellipse(ctx, ex, 46, 6, 8)
        set_rgba(ctx, (1, 1, 1))
        ctx.fill()
        ctx.arc(ex + 1, 48, 3.4, 0, 2 * math.pi)
        set_rgba(ctx, rgb("#101020"))
        ctx.fill()
    ctx.new_sub_path()
    ctx.arc(W / 2, 62, 9, 0.3, math.pi - 0.3)
    ctx.set_line_width(3)
    set_rgba(ctx, rgb("#102010"), 0.8)
    ctx.stroke()
    for ax in (-1, 1):
        ctx.move_to(W / 2 + ax * 10, 24)
        ctx.line_to(W / 2 + ax * 18, 8)
        ctx.set_line_width(3)
        set_rgba(ctx, shade(skin, -0.3))
        ctx.stroke()
        ctx.arc(W / 2 + ax * 18, 8, 4.5, 0, 2 * math.pi)
        set_rgba(ctx, rgb("#ffe040"))
        ctx.fill()
    ctx.restore()
    return s


def you_avatar():
    """"gp_player": the player's own row, a star in a blue tile."""
    W = 100
    s, ctx = surface(W, W)
    draw.rounded_rect(ctx, 0, 0, W, W, 14)
    ctx.set_source(linear(0, 0, 0, W, [(0, rgb("#5aa0ff"), 1), (1, rgb("#142a80"), 1)]))
    ctx.fill()
    ctx.save()
    ctx.translate(W / 2 - 40, W / 2 - 42)
    ctx.scale(80 / 52, 80 / 52)
    ctx.set_source_surface(tiles.star_picture(1, 0))
    ctx.paint()
    ctx.restore()
    cap = fancy_text(W, W, "YOU", 26, (1, 1, 1), rgb("#dfe8ff"), rgb("#0a1650"), 2.5,
                     shadow=(0, 2), baseline=92)
    draw.paint_surface(ctx, cap)
    return s


def network_avatar():
    """"gp_facebook": the social network's row: a friends icon on blue."""
    W = 100
    s, ctx = surface(W, W)
    draw.rounded_rect(ctx, 0, 0, W, W, 14)
    ctx.set_source(linear(0, 0, 0, W, [(0, rgb("#5a78d8"), 1), (1, rgb("#243a8a"), 1)]))
    ctx.fill()
    for dx, sc, a in ((-16, 0.8, 0.7), (16, 0.8, 0.7), (0, 1.0, 1.0)):
        ctx.arc(W / 2 + dx, 38 + (1 - sc) * 20, 13 * sc, 0, 2 * math.pi)
        set_rgba(ctx, (1, 1, 1), a)
        ctx.fill()
        draw.ellipse(ctx, W / 2 + dx, 80 + (1 - sc) * 10, 24 * sc, 20 * sc)
        set_rgba(ctx, (1, 1, 1), a)
        ctx.fill()
    return s


def picture_frame(kind):
    """"gp_frameGold" / "gp_frameSilver" / "gp_frameBronze": a ring around a 50-point picture,
    56 x 56 points."""
    W = 112
    cols = {"Gold": ("#fff6b0", "#ffc020", "#8a5a00"), "Silver": ("#ffffff", "#b8c4d8", "#50607a"),
            "Bronze": ("#ffd0a0", "#c87838", "#5a2a08")}[kind]
    hi, mid, lo = (rgb(c) for c in cols)
    s, ctx = surface(W, W)
    draw.rounded_rect(ctx, 2, 2, W - 4, W - 4, 18)
    draw.rounded_rect(ctx, 8, 8, W - 16, W - 16, 13)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.set_source(linear(0, 0, W, W, [(0, hi, 1), (0.45, mid, 1), (0.55, lo, 1), (1, hi, 1)]))
    ctx.fill()
    return s


def medal():
    """"gp_medal": the winner's medal, 30 x 40 points."""
    w, h = 60, 80
    s, ctx = surface(w, h)
    for dx, col in ((-9, "#e82a3a"), (9, "#1a72e8")):
        ctx.move_to(w / 2 + dx - 7, 0)
        ctx.line_to(w / 2 + dx + 7, 0)
        ctx.line_to(w / 2 + dx * 0.3 + 7, 40)
        ctx.line_to(w / 2 + dx * 0.3 - 7, 40)
        ctx.close_path()
        set_rgba(ctx, rgb(col))
        ctx.fill()
    ctx.arc(w / 2, 52, 22, 0, 2 * math.pi)
    ctx.set_source(radial(w / 2 - 7, 44, 2, w / 2, 52, 22, [(0, rgb("#fff8c0"), 1),
                                                           (0.6, rgb("#ffc020"), 1),
                                                           (1, rgb("#8a5a00"), 1)]))
    ctx.fill()
    draw.star_path(ctx, w / 2, 53, 13, 5.5, 5, 0.1)
    set_rgba(ctx, rgb("#fff4a0"))
    ctx.fill_preserve()
    ctx.set_line_width(1.5)
    set_rgba(ctx, rgb("#8a5a00"))
    ctx.stroke()
    return s


def money_bag():
    """"lo_moneyBag": the coin bag beside the coin counter, 36 x 36 points."""
    W = 72
    s, ctx = surface(W, W)
    ctx.move_to(W / 2 - 10, 18)
    ctx.curve_to(W / 2 - 34, 30, W / 2 - 30, 68, W / 2, 68)
    ctx.curve_to(W / 2 + 30, 68, W / 2 + 34, 30, W / 2 + 10, 18)
    ctx.close_path()
    ctx.set_source(radial(W / 2 - 8, 36, 3, W / 2, 46, 34, [(0, rgb("#f0c890"), 1),
                                                           (1, rgb("#8a5020"), 1)]))
    ctx.fill_preserve()
    ctx.set_line_width(2)
    set_rgba(ctx, rgb("#4a2a08"))
    ctx.stroke()
    draw.ellipse(ctx, W / 2, 15, 13, 7)
    set_rgba(ctx, rgb("#a86a30"))
    ctx.fill_preserve()
    set_rgba(ctx, rgb("#4a2a08"))
    ctx.stroke()
    coin(ctx, W / 2, 46, 14)
    return s


def coin(ctx, x, y, r):
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source(radial(x - r * 0.3, y - r * 0.3, 1, x, y, r, [(0, rgb("#fff6b0"), 1),
                                                               (0.7, rgb("#ffc020"), 1),
                                                               (1, rgb("#a06a00"), 1)]))
    ctx.fill()
    draw.star_path(ctx, x, y + 0.5, r * 0.6, r * 0.26, 5, 0.1)
    set_rgba(ctx, rgb("#b07800"))
    ctx.fill()


def coin_picture():
    W = 48
    s, ctx = surface(W, W)
    coin(ctx, W / 2, W / 2, 21)
    return s


def ufo_icon():
    W = 60
    s, ctx = surface(W, W)
    ctx.translate(W / 2 - 26 * 1.1, W / 2 - 26 * 1.1)
    ctx.scale(1.1, 1.1)
    ctx.set_source_surface(tiles.ufo_picture(0))
    ctx.paint()
    return s


def list_frame(w, h, fill_alpha=0.75):
    """"lo_leaderBoard": the frame around the friends list. The settings panel uses it filled
    opaque, as the board's score and labels lie under its buttons."""
    s, ctx = surface(w, h)
    draw.rounded_rect(ctx, 3, 3, w - 6, h - 6, 22)
    set_rgba(ctx, rgb("#050a24"), fill_alpha)
    ctx.fill_preserve()
    ctx.set_line_width(4)
    set_rgba(ctx, rgb("#6ab8ff"), 0.9)
    ctx.stroke()
    return s


def list_view(w, h):
    """"lo_listView": the visible rectangle of the friends list, four whole cells between the
    arrows; the table draws it transparent, so it is left empty."""
    s, _ = surface(w, h)
    return s


def player_card(w, h):
    """"lo_playerGuide": one cell of the friends list (the list shows it transparent; it marks
    the cell's size), a soft card."""
    s, ctx = surface(w, h)
    draw.rounded_rect(ctx, 3, 3, w - 6, h - 6, 16)
    ctx.set_source(linear(0, 0, 0, h, [(0, rgb("#3a5ad8"), 0.9), (1, rgb("#142060"), 0.9)]))
    ctx.fill()
    return s


def tick():
    """"da_tick": the check mark over a collected day, 40 x 40 points."""
    W = 80
    s, ctx = surface(W, W)

    def path(c):
        c.move_to(14, 42)
        c.line_to(32, 60)
        c.line_to(66, 18)
    path(ctx)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_width(18)
    set_rgba(ctx, rgb("#0a3a10"))
    ctx.stroke()
    path(ctx)
    ctx.set_line_width(11)
    ctx.set_source(linear(0, 18, 0, 60, [(0, rgb("#b0ff8a"), 1), (1, rgb("#20c030"), 1)]))
    ctx.stroke()
    return s


def light_rays(n, colour):
    """"da_light1" / "da_light2": rays turning behind the day's tile, 150 x 150 points."""
    W = 300
    c = W / 2
    s, ctx = surface(W, W)
    for i in range(n):
        a = 2 * math.pi * i / n
        ctx.move_to(c, c)
        ctx.arc(c, c, c, a - math.pi / n * 0.45, a + math.pi / n * 0.45)
        ctx.close_path()
    ctx.set_source(radial(c, c, 0, c, c, c, [(0, rgb(colour), 0.85), (0.5, rgb(colour), 0.3),
                                             (1, rgb(colour), 0)]))
    ctx.fill()
    return s


def day_tile(day, amount):
    """"da_day1" .. 5: a day of the daily bonus, 56 x 76 points."""
    w, h = 112, 152
    s, ctx = surface(w, h)
    big = day == 5

    def body(c):
        draw.rounded_rect(c, 6, 6, w - 12, h - 12, 18)
    _shadow_under(ctx, w, h, body, 4, 3)
    body(ctx)
    top, bottom = ("#ff9af0", "#8a1ad0") if big else ("#7ac8ff", "#1a3aa8")
    ctx.set_source(linear(0, 6, 0, h - 6, [(0, rgb(top), 1), (1, rgb(bottom), 1)]))
    ctx.fill_preserve()
    ctx.set_line_width(4)
    set_rgba(ctx, rgb("#fff4b0"))
    ctx.stroke()
    cap = fancy_text(w, 50, "DAY %d" % day, 26, (1, 1, 1), rgb("#e4ecff"), rgb("#0a1650"), 2.5,
                     shadow=(0, 2), baseline=40)
    draw.paint_surface(ctx, cap)
    coins = min(3, 1 + amount // 40)   # more coins for the bigger awards
    for k in range(coins):
        coin(ctx, w / 2 + (k - (coins - 1) / 2) * 22, 86 - (k % 2) * 6, 19)
    return s


def slide_track():
    """"st_musicBar" / "st_sfxBar": a volume track, 150 x 18 points, empty: the code lays
    "st_barFill" over it up to the volume."""
    w, h = 300, 36
    s, ctx = surface(w, h)
    draw.rounded_rect(ctx, 1, 1, w - 2, h - 2, h / 2 - 1)
    ctx.set_source(linear(0, 0, 0, h, [(0, rgb("#c7d3ee"), 1), (0.5, rgb("#4d5a7a"), 1),
                                       (1, rgb("#e4ecff"), 1)]))
    ctx.fill()
    draw.rounded_rect(ctx, 4, 4, w - 8, h - 8, h / 2 - 4)
    set_rgba(ctx, rgb("#060a20"))
    ctx.fill()
    return s


def slide_fill():
    """"st_barFill": the lit part of a volume track, the track's size; drawn from the track's
    left end and stretched to the volume."""
    w, h = 300, 36
    s, ctx = surface(w, h)
    draw.rounded_rect(ctx, 4, 4, w - 8, h - 8, h / 2 - 4)
    ctx.set_source(linear(4, 0, w - 4, 0, [(0, rgb("#1a3cc0"), 1), (1, rgb("#4a9aff"), 1)]))
    ctx.fill()
    return s


def knob():
    """"st_btnMusicBar" / "st_btnSfxBar": the knob of a volume track, 26 x 26 points."""
    W = 52
    s, ctx = surface(W, W)
    ctx.arc(W / 2, W / 2 + 2, 22, 0, 2 * math.pi)
    set_rgba(ctx, (0, 0, 0), 0.45)
    ctx.fill()
    ctx.arc(W / 2, W / 2, 21, 0, 2 * math.pi)
    ctx.set_source(radial(W / 2 - 6, W / 2 - 8, 1, W / 2, W / 2, 22,
                          [(0, rgb("#ffffff"), 1), (0.6, rgb("#ffd040"), 1), (1, rgb("#b07000"), 1)]))
    ctx.fill()
    draw.star_path(ctx, W / 2, W / 2 + 1, 11, 4.8, 5, 0.15)
    set_rgba(ctx, rgb("#fff8d0"))
    ctx.fill()
    return s


def spark_decoration(colour):
    """"gp_lightningMusic" / "gp_lightningSfx": a little crackling spark beside a bar."""
    import fx
    pic = fx._bolt(40, 120, 77 if colour == "#6ad8ff" else 78, 9, rgb("#ffffff"), rgb(colour), 1, 4)
    return pic


# ---------------------------------------------------------------------------------------------
# Documents

def _menu_background():
    """"mm_bg": the menu's own space picture, 320 x 568 points."""
    theme = dict(top="#06041e", bottom="#140a3a", neb=("#4a6aff", "#ff4ad0", "#40e0ff"),
                 extra="galaxy", glow=0.7)
    return backgrounds.background(7, theme)


def _loading():
    return [Sheet("loading", "loading.png", [
        ("loadingBar", progress_bar(440, 28, ["#30d0ff", "#6a8aff", "#ff6ad8"])),
        ("loadingBarFrame", trough(456, 44)),
        ("loading_text", caption("LOADING...", 360, 80, 44, glow="#3a7aff")),
        ("loading_title", logo()),
        ("fadeOut", black_square()),
    ])]


def _mm():
    return [
        Sheet("mm", "mm.png", [
            ("mm_title", logo()),
            ("mm_two", logo_two()),
            ("mm_blueStar", glossy_star(2)),
            ("mm_redStar", glossy_star(3)),
            ("mm_btnPlay", text_button("PLAY", 360, 120, "green", 56)),
            ("mm_btnPowerup", text_button("POWER-UPS", 360, 96, "orange")),
            ("mm_btnScore", text_button("SCORES", 360, 96, "blue")),
            ("mm_btnMoreGames", text_button("MORE GAMES", 360, 96, "purple")),
            ("st_btnSettings", hud.settings_button()),
            ("mm_hiScorePlate", list_frame(360, 80)),
        ]),
        Sheet("mm_bg", "mm_bg.png", [("mm_bg", _menu_background())]),
    ]


def _lo():
    pics = [
        ("lo_dialogBg", panel(600, 820, "LEVEL CLEAR!", ribbon_h=50, title_size=38)),
        ("levelScoreLabel", caption("LEVEL SCORE", 320, 64, 34)),
        ("lo_moneyBag", money_bag()),
        ("lo_coin", coin_picture()),
        ("lo_ufoIcon", ufo_icon()),
        # opaque: the board's level and score lie under the strip
        ("lo_leaderBoard", list_frame(560, 260, 1.0)),
        ("lo_listView", list_view(480, 260)),
        ("lo_playerGuide", player_card(120, 200)),
        ("lo_arrowLeft", round_button(64, icon_arrow("left"), "blue")),
        ("lo_arrowRight", round_button(64, icon_arrow("right"), "blue")),
        ("lo_btnFb", text_button("SHARE", 220, 80, "blue")),
        ("lo_skipCounting", text_button("SKIP", 180, 72, "grey")),
        ("lo_btnPowerup", text_button("POWER-UPS", 260, 84, "orange")),
        ("lo_btnContinue", text_button("CONTINUE", 260, 84, "green")),
        ("gp_player", you_avatar()),
        ("gp_facebook", network_avatar()),
        ("gp_medal", medal()),
    ]
    hues = ["#ff6a5a", "#5ad87a", "#b070ff", "#ffb040", "#40c8ff"]
    for i in range(1, 6):
        pics.append(("gp_player%d" % i, avatar(40 + i, hues[i - 1])))
    for kind in ("Gold", "Silver", "Bronze"):
        pics.append(("gp_frame" + kind, picture_frame(kind)))
    return [Sheet("lo", "lo.png", pics)]


def _go():
    return [Sheet("go", "go.png", [
        ("go_dialogBg", panel(580, 560, "GAME OVER", "#4a1a6a")),
        ("go_scoreLabel", caption("YOUR SCORE", 320, 64, 34)),
        ("go_btnOk", text_button("OK", 220, 84, "green")),
        ("go_newRecord", caption("NEW RECORD!", 400, 90, 46, "#fffbe0", "#ffb400", "#3a1000",
                                 "#ff8a00")),
    ])]


def _ng():
    return [Sheet("ng", "ng.png", [
        ("ng_dialogBg", panel(560, 440, "WELCOME BACK")),
        ("dl_btnContinue", text_button("CONTINUE", 300, 92, "green")),
        ("dl_btnNewGame", text_button("NEW GAME", 300, 92, "orange")),
    ])]


def _yn():
    return [Sheet("yn", "yn.png", [
        ("yn_dialogBg", panel(540, 380, None, "#2a1a78")),
        ("btnYes", text_button("YES", 200, 84, "green")),
        ("btnNo", text_button("NO", 200, 84, "red")),
    ])]


def _st():
    return [Sheet("st", "st.png", [
        ("st_btnSettings", hud.settings_button()),
        ("st_btnMusic", round_button(80, icon_music, "purple")),
        ("st_btnSfx", round_button(80, icon_sound, "blue")),
        ("st_btnPu", round_button(80, icon_bolt, "orange")),
        ("st_btnHome", round_button(80, icon_home, "green")),
        ("st_musicBar", slide_track()),
        ("st_sfxBar", slide_track()),
        ("st_btnMusicBar", knob()),
        ("st_btnSfxBar", knob()),
        ("gp_lightningMusic", spark_decoration("#c070ff")),
        ("gp_lightningSfx", spark_decoration("#6ad8ff")),
        ("st_barFill", slide_fill()),
        # on: a calm colour of its own (red would read as a fault); off: grey
        ("st_btnSymbols", round_button(80, icon_symbols, "teal")),
        ("st_btnSymbolsOff", round_button(80, icon_symbols, "grey")),
        ("st_panel", list_frame(504, 250, 1.0)),
    ])]


def _da():
    pics = [
        ("da_dialogBg", panel(600, 560, "DAILY BONUS", "#1a3a88")),
        ("da_tick", tick()),
        ("da_light1", light_rays(12, "#fff2a0")),
        ("da_light2", light_rays(8, "#a0e8ff")),
        ("da_coin", coin_picture()),
        ("da_btnCollect", text_button("COLLECT", 260, 88, "green")),
    ]
    for day, amount in enumerate((10, 20, 40, 70, 200), start=1):
        pics.append(("da_day%d" % day, day_tile(day, amount)))
    return [Sheet("da", "da.png", pics)]


def documents():
    return {"loading.pshs": _loading, "mm.pshs": _mm, "lo.pshs": _lo, "go.pshs": _go,
            "ng.pshs": _ng, "yn.pshs": _yn, "st.pshs": _st, "da.pshs": _da}
