"""Pictures of the leaderboard scene: one sheet "lb" in "lb.pshs". The scene looks up its buttons,
panels and the friends table by the frame names below, and builds the table's rows from
"lb_row0" / "lb_row1", the three medals, the hour glass and the three coin buttons. Sizes are
pixels, twice the points. The background is the menu's own ("mm_bg" of "mm.pshs").
"""

import math

import cairo

import draw
import screens
from atlas import Sheet
from draw import linear, radial, rgb, set_rgba, shade, surface

# The friends' rows are 280 x 50 points: wide enough for medal, picture, name, score and button.
ROW_W, ROW_H = 560, 100
PANEL_W, PANEL_H = 600, 600


def _row(index):
    """"lb_row0" / "lb_row1": a row of the friends table, light glass in two tints."""
    top, bottom = (("#fff4d8", "#f2c878"), ("#ffe8c0", "#e8b060"))[index]
    s, ctx = surface(ROW_W, ROW_H)
    draw.rounded_rect(ctx, 6, 5, ROW_W - 12, ROW_H - 10, 20)
    ctx.set_source(linear(0, 5, 0, ROW_H - 5, [(0, rgb(top), 0.97), (1, rgb(bottom), 0.97)]))
    ctx.fill_preserve()
    ctx.set_line_width(3)
    set_rgba(ctx, rgb("#8a4a10"), 0.8)
    ctx.stroke()
    draw.rounded_rect(ctx, 16, 9, ROW_W - 32, ROW_H * 0.36, 14)
    ctx.set_source(linear(0, 9, 0, 9 + ROW_H * 0.36, [(0, (1, 1, 1), 0.55), (1, (1, 1, 1), 0.0)]))
    ctx.fill()
    # The picture's window: the friend's picture lies behind the row (z -1) and shows through
    # this hole, framed by a dark rim.
    px, py, pw = ROW_W * 0.25, ROW_H * 0.45, 80
    draw.rounded_rect(ctx, px - pw / 2 - 4, py - pw / 2 - 4, pw + 8, pw + 8, 12)
    set_rgba(ctx, rgb("#5a2a08"), 0.95)
    ctx.fill()
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    draw.rounded_rect(ctx, px - pw / 2, py - pw / 2, pw, pw, 9)
    ctx.fill()
    ctx.restore()
    return s


def _medal(place):
    """"lb_medal1".."3": gold, silver and bronze, 24 x 32 points, the place on the disc."""
    metal = {1: ("#fff8c0", "#ffc020", "#8a5a00"), 2: ("#ffffff", "#c8d4e4", "#5a6a80"),
             3: ("#ffe0c0", "#d8884a", "#6a3208")}[place]
    w, h = 48, 64
    s, ctx = surface(w, h)
    for dx, col in ((-7, "#e82a3a"), (7, "#1a72e8")):
        ctx.move_to(w / 2 + dx - 6, 0)
        ctx.line_to(w / 2 + dx + 6, 0)
        ctx.line_to(w / 2 + dx * 0.3 + 6, 30)
        ctx.line_to(w / 2 + dx * 0.3 - 6, 30)
        ctx.close_path()
        set_rgba(ctx, rgb(col))
        ctx.fill()
    cx, cy, r = w / 2, 42, 19
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.set_source(radial(cx - 6, cy - 7, 2, cx, cy, r, [(0, rgb(metal[0]), 1),
                                                       (0.6, rgb(metal[1]), 1),
                                                       (1, rgb(metal[2]), 1)]))
    ctx.fill_preserve()
    ctx.set_line_width(2)
    set_rgba(ctx, rgb(metal[2]))
    ctx.stroke()
    digit = draw.fancy_text(w, h, str(place), 26, (1, 1, 1), rgb(metal[0]), rgb(metal[2]), 2.5,
                            baseline=cy + 9)
    draw.paint_surface(ctx, digit)
    return s


def _hour_glass():
    """"lb_hourGlass": turns while the friends' scores are fetched, 40 x 40 points."""
    W = 80
    s, ctx = surface(W, W)
    c = W / 2
    for y in (10, W - 14):
        draw.rounded_rect(ctx, 14, y, W - 28, 8, 4)
        ctx.set_source(linear(0, y, 0, y + 8, [(0, rgb("#ffd890"), 1), (1, rgb("#8a5020"), 1)]))
        ctx.fill()
    ctx.move_to(20, 18)
    ctx.curve_to(20, 34, c - 4, 36, c - 3, c)
    ctx.curve_to(c - 4, 44, 20, 46, 20, W - 14)
    ctx.line_to(W - 20, W - 14)
    ctx.curve_to(W - 20, 46, c + 4, 44, c + 3, c)
    ctx.curve_to(c + 4, 36, W - 20, 34, W - 20, 18)
    ctx.close_path()
    set_rgba(ctx, rgb("#bfe8ff"), 0.45)
    ctx.fill_preserve()
    ctx.set_line_width(2.5)
    set_rgba(ctx, rgb("#e8f8ff"), 0.95)
    ctx.stroke()
    # sand: a heap at the bottom and a thin stream
    ctx.move_to(24, W - 15)
    ctx.curve_to(30, W - 30, c - 6, W - 32, c, W - 34)
    ctx.curve_to(c + 6, W - 32, W - 30, W - 30, W - 24, W - 15)
    ctx.close_path()
    ctx.set_source(linear(0, W - 34, 0, W - 15, [(0, rgb("#fff0a0"), 1), (1, rgb("#ffb020"), 1)]))
    ctx.fill()
    ctx.move_to(27, 24)
    ctx.curve_to(30, 32, c - 4, 34, c, 36)
    ctx.curve_to(c + 4, 34, W - 30, 32, W - 27, 24)
    ctx.close_path()
    set_rgba(ctx, rgb("#ffd050"))
    ctx.fill()
    ctx.rectangle(c - 1.2, 36, 2.4, W - 70)
    set_rgba(ctx, rgb("#ffd050"))
    ctx.fill()
    return s


def _coin_button(text, colour):
    """The three coin-gift buttons of a row, 56 x 40 points: a coin over a small pill."""
    w, h = 112, 80
    top, mid, edge = (rgb(c) for c in screens.BUTTON_COLOURS[colour])
    s, ctx = surface(w, h)
    draw.rounded_rect(ctx, 6, 30, w - 12, 44, 20)
    set_rgba(ctx, edge)
    ctx.fill()
    draw.rounded_rect(ctx, 8, 32, w - 16, 40, 18)
    ctx.set_source(linear(0, 32, 0, 72, [(0, top, 1), (0.5, mid, 1), (1, shade(mid, -0.35), 1)]))
    ctx.fill()
    draw.rounded_rect(ctx, 16, 33, w - 32, 15, 8)
    set_rgba(ctx, (1, 1, 1), 0.35)
    ctx.fill()
    screens.coin(ctx, w / 2, 22, 18)
    label = draw.fancy_text(w, h, text, 24, (1, 1, 1), rgb("#e4ecff"), edge, 2.5, shadow=(0, 1),
                            baseline=62)
    draw.paint_surface(ctx, label)
    return s


def _credits_plate():
    """"lb_creditsPlate": the plate the coin counter sits on, with its coin, 130 x 36 points."""
    w, h = 260, 72
    s, ctx = surface(w, h)
    draw.rounded_rect(ctx, 4, 6, w - 8, h - 12, (h - 12) / 2)
    set_rgba(ctx, rgb("#050a24"), 0.8)
    ctx.fill_preserve()
    ctx.set_line_width(3)
    set_rgba(ctx, rgb("#ffc020"), 0.9)
    ctx.stroke()
    screens.coin(ctx, 34, h / 2, 22)
    return s


def _tab(text):
    """The two view tabs. Drawn light, because the scene tints the one not shown grey."""
    w, h = 260, 76
    s, ctx = surface(w, h)
    draw.rounded_rect(ctx, 5, 5, w - 10, h - 10, 24)
    ctx.set_source(linear(0, 5, 0, h - 5, [(0, rgb("#ffffff"), 1), (1, rgb("#b8d8ff"), 1)]))
    ctx.fill_preserve()
    ctx.set_line_width(3)
    set_rgba(ctx, rgb("#1a3a88"))
    ctx.stroke()
    label = draw.fancy_text(w, h, text, 32, rgb("#2050d0"), rgb("#0a2a80"), (1, 1, 1), 2.5,
                            baseline=h / 2 + 11)
    draw.paint_surface(ctx, label)
    return s


def _sheet():
    b = screens.text_button
    pics = [
        ("lb_title", screens.caption("SCORES", 360, 90, 54, glow="#3a7aff")),
        ("lb_creditsPlate", _credits_plate()),
        ("lb_btnFbLb", _tab("FRIENDS")),
        ("lb_btnLocalLb", _tab("TOP TEN")),
        ("lb_dialogLB", screens.list_frame(PANEL_W, PANEL_H)),
        ("lb_localLB", screens.panel(PANEL_W, PANEL_H, None, "#1a2a78")),
        ("lb_btnLogin", b("LOG IN", 300, 96, "blue")),
        ("lb_btnBack", screens.round_button(88, screens.icon_home, "green")),
        ("lb_btnPlay", b("PLAY", 200, 88, "green")),
        ("lb_btnPost", b("SHARE", 200, 88, "blue")),
        ("lb_btnSendAll", b("SEND ALL", 220, 88, "orange")),
        ("lb_row0", _row(0)),
        ("lb_row1", _row(1)),
        ("lb_hourGlass", _hour_glass()),
        ("lb_btnCoinAsk", _coin_button("ASK", "blue")),
        ("lb_btnCoinSend", _coin_button("SEND", "orange")),
        ("lb_btnCoinAccept", _coin_button("GET", "green")),
    ]
    for place in (1, 2, 3):
        pics.append(("lb_medal%d" % place, _medal(place)))
    return [Sheet("lb", "lb.png", pics)]


def documents():
    return {"lb.pshs": _sheet}
