"""Pictures of the first game's guide: the sheet document "tu.pshs" (sheet "tu") with the message
frame "tu_dialog", the OK button "tu_btnOk", the pointing "arrow" and the tapping finger
"fingerTap" with its animation "fingerTap" (the finger lifted, pressing, and the ring of the tap
spreading). Sizes are pixels, twice the points.

The message frame is sized for the longest message (five lines of Showcard-shadow at 0.7, about
300 x 130 points with its rim); tests check that every message fits inside it.
"""

import math

import draw
import screens
from atlas import Sheet
from draw import linear, radial, rgb, set_rgba, shade, surface

DIALOG_W, DIALOG_H = 600, 260
FINGER_W, FINGER_H = 124, 172
# Where the fingertip touches, in pixels of the finger picture (the document's anchor points here).
TIP_X, TIP_Y = 48, 38


def message_frame():
    """"tu_dialog": dark blue glass with a bright rim, a little star field and a top gloss."""
    w, h = DIALOG_W, DIALOG_H
    s, ctx = surface(w, h)
    m = 12
    base = rgb("#1a2a78")

    def body(c, grow=0):
        draw.rounded_rect(c, m - grow, m - grow, w - 2 * m + 2 * grow, h - 2 * m + 2 * grow,
                          40 + grow)

    def shadow(c):
        c.translate(0, 5)
        body(c)
        c.fill()
    draw.paint_surface(ctx, draw.glow_of(shadow, w, h, 8, (0, 0, 0), 0.6))
    body(ctx)
    ctx.set_source(linear(0, m, 0, h - m, [(0, shade(base, 0.3), 0.95),
                                           (1, shade(base, -0.55), 0.95)]))
    ctx.fill_preserve()
    ctx.set_line_width(5)
    ctx.set_source(linear(0, m, 0, h - m, [(0, rgb("#bff4ff"), 1), (0.5, rgb("#4aa8ff"), 1),
                                           (1, rgb("#9fdcff"), 1)]))
    ctx.stroke()
    draw.rounded_rect(ctx, m + 14, m + 8, w - 2 * m - 28, 56, 28)
    ctx.set_source(linear(0, m + 8, 0, m + 64, [(0, (1, 1, 1), 0.22), (1, (1, 1, 1), 0.0)]))
    ctx.fill()
    # a faint star field in the glass, seeded so the picture repeats
    import random
    rng = random.Random(1301)
    for _ in range(40):
        x, y = rng.uniform(m + 24, w - m - 24), rng.uniform(m + 24, h - m - 24)
        ctx.arc(x, y, rng.uniform(0.6, 1.6), 0, 2 * math.pi)
        set_rgba(ctx, (1, 1, 1), rng.uniform(0.15, 0.45))
        ctx.fill()
    return s


def arrow():
    """"arrow": a glossy golden arrow pointing up; its tip is the top centre of the picture, where
    the code anchors it (0.5, 1) on the point it shows."""
    w, h = 84, 132
    s, ctx = surface(w, h)
    cx = w / 2
    head_h, shaft_w = 56, 26

    def shape(c, grow=0):
        c.move_to(cx, 4 - grow)
        c.line_to(w - 4 + grow, head_h + grow * 0.6)
        c.line_to(cx + shaft_w / 2 + grow, head_h + grow * 0.6)
        c.line_to(cx + shaft_w / 2 + grow, h - 8 + grow)
        c.line_to(cx - shaft_w / 2 - grow, h - 8 + grow)
        c.line_to(cx - shaft_w / 2 - grow, head_h + grow * 0.6)
        c.line_to(4 - grow, head_h + grow * 0.6)
        c.close_path()

    def glow(c):
        shape(c, 2)
        c.fill()
    draw.paint_surface(ctx, draw.glow_of(glow, w, h, 5, rgb("#ffe060"), 0.9))
    shape(ctx, 2.5)
    set_rgba(ctx, rgb("#5a2000"))
    ctx.fill()
    shape(ctx)
    ctx.set_source(linear(0, 0, w, 0, [(0, rgb("#ffb020"), 1), (0.45, rgb("#fff2a0"), 1),
                                       (1, rgb("#ff8a10"), 1)]))
    ctx.fill()
    # the gloss down the left half
    ctx.move_to(cx, 12)
    ctx.line_to(14, head_h - 4)
    ctx.line_to(cx - shaft_w / 2 + 3, head_h - 4)
    ctx.line_to(cx - shaft_w / 2 + 3, h - 14)
    ctx.line_to(cx - 2, h - 14)
    ctx.close_path()
    set_rgba(ctx, (1, 1, 1), 0.35)
    ctx.fill()
    return s


def _hand(ctx, dy, press):
    """The pointing hand, fingertip at (TIP_X, TIP_Y + dy); `press` squashes the finger a little."""
    skin = rgb("#ffd8b0")
    edge = rgb("#6a3a1a")
    tip_y = TIP_Y + dy
    finger_len = 58 - press * 6

    def outline(c):
        # the index finger, straight up
        draw.rounded_rect(c, TIP_X - 11, tip_y, 22, finger_len + 14, 11)
        # the fist below it, with the curled fingers to the right
        draw.rounded_rect(c, TIP_X - 16, tip_y + finger_len - 4, 66, 62, 20)
        # the thumb across the left
        draw.rounded_rect(c, TIP_X - 28, tip_y + finger_len + 8, 34, 20, 10)

    def shadow(c):
        c.translate(3, 4)
        outline(c)
        c.fill()
    draw.paint_surface(ctx, draw.glow_of(shadow, FINGER_W, FINGER_H, 4, (0, 0, 0), 0.5))
    ctx.save()
    outline(ctx)
    ctx.set_line_width(4)
    set_rgba(ctx, edge)
    ctx.stroke_preserve()
    ctx.set_source(linear(TIP_X - 28, 0, TIP_X + 50, 0, [(0, shade(skin, 0.1), 1),
                                                         (1, shade(skin, -0.18), 1)]))
    ctx.fill()
    ctx.restore()
    # knuckle creases of the curled fingers and the nail
    ctx.set_line_width(2)
    set_rgba(ctx, edge, 0.55)
    for i in range(3):
        y = tip_y + finger_len + 10 + i * 15
        ctx.move_to(TIP_X + 22, y)
        ctx.line_to(TIP_X + 46, y)
        ctx.stroke()
    draw.rounded_rect(ctx, TIP_X - 6, tip_y + 4, 12, 12, 5)
    set_rgba(ctx, (1, 1, 1), 0.55)
    ctx.fill()


def _ring(ctx, radius, alpha):
    ctx.arc(TIP_X, TIP_Y, radius, 0, 2 * math.pi)
    ctx.set_line_width(4)
    set_rgba(ctx, rgb("#fff6a0"), alpha)
    ctx.stroke()
    ctx.arc(TIP_X, TIP_Y, radius * 0.55, 0, 2 * math.pi)
    ctx.set_source(radial(TIP_X, TIP_Y, 0, TIP_X, TIP_Y, radius * 0.55,
                          [(0, (1, 1, 1), alpha * 0.8), (1, (1, 1, 1), 0.0)]))
    ctx.fill()


def finger(frame):
    """One frame of the tapping finger: 0 lifted, 1 pressing, 2 and 3 the tap's ring spreading.
    All frames have the same size, so the fingertip stays on the anchor."""
    s, ctx = surface(FINGER_W, FINGER_H)
    if frame >= 1:
        _ring(ctx, (14, 22, 32)[frame - 1], (0.9, 0.7, 0.35)[frame - 1])
    _hand(ctx, 0 if frame == 0 else 4, 1 if frame in (1, 2) else 0)
    return s


def _tu():
    pics = [
        ("tu_dialog", message_frame()),
        ("tu_btnOk", screens.text_button("OK", 200, 84, "green")),
        ("arrow", arrow()),
        ("fingerTap", finger(0)),
    ]
    for i in range(1, 4):
        pics.append(("fingerTap%d" % i, finger(i)))
    return [Sheet("tu", "tu.png", pics, [
        {"name": "fingerTap",
         "frames": ["fingerTap", "fingerTap1", "fingerTap2", "fingerTap3", "fingerTap"],
         "delay": 0.14, "loops": 0, "restoreOriginalFrame": False}])]


def documents():
    return {"tu.pshs": _tu}
