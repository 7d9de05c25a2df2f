"""Effect pictures: the screen-cover square, the wipe line, glows, lightning, the particle star,
the beam and the unknown-player picture."""

import math
import random

import cairo

import draw
from draw import linear, radial, rgb, set_rgba, surface


def fix_point():
    """"fixPt": a plain white square, 24 x 24 points. Scaled up and tinted it covers the screen
    (by 27 on the board, 17 x 30 for the scene wipe), so it must be solid to its edges."""
    s, ctx = surface(48, 48)
    set_rgba(ctx, (1, 1, 1))
    ctx.paint()
    return s


def green_line():
    """"gp_greenLine": one line of the scene wipe, 10 x 300 points, drawn from its bottom
    (anchor (0.5, 0)); at scale 2 it spans any screen's height."""
    w, h = 20, 600
    s, ctx = surface(w, h)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(linear(0, 0, w, 0, [(0, rgb("#00ff60"), 0), (0.3, rgb("#20ff70"), 0.35),
                                       (0.5, rgb("#e0ffe8"), 1), (0.7, rgb("#20ff70"), 0.35),
                                       (1, rgb("#00ff60"), 0)]))
    ctx.fill()
    return s


def words_ball_glow():
    """"gp_wordsBallGlow": a soft glowing ball, 40 x 40 points (the worm-hole rings)."""
    W = 80
    c = W / 2
    s, ctx = surface(W, W)
    ctx.set_source(radial(c, c, 0, c, c, c, [(0, (1, 1, 1), 1), (0.25, rgb("#c8f4ff"), 0.85),
                                             (0.6, rgb("#40a0ff"), 0.35), (1, rgb("#2040ff"), 0)]))
    ctx.paint()
    return s


def _bolt_points(rng, x0, y0, x1, y1, sway, depth):
    """Midpoint displacement: a jagged line from (x0, y0) to (x1, y1)."""
    pts = [(x0, y0), (x1, y1)]
    amp = sway
    for _ in range(depth):
        out = [pts[0]]
        for a, b in zip(pts, pts[1:]):
            mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
            dx, dy = b[0] - a[0], b[1] - a[1]
            ln = math.hypot(dx, dy) or 1
            off = rng.uniform(-amp, amp)
            out.append((mx - dy / ln * off, my + dx / ln * off))
            out.append(b)
        pts = out
        amp *= 0.55
    return pts


def _stroke_poly(ctx, pts):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)


def _bolt(w, h, seed, sway, core, glow, branches, margin):
    rng = random.Random(seed)
    main = _bolt_points(rng, w / 2, h - 1, w / 2 + rng.uniform(-2, 2), 1, sway, 6)
    # keep the bolt inside the picture
    main = [(min(max(x, margin), w - margin), y) for x, y in main]
    limbs = [main]
    for _ in range(branches):
        i = rng.randrange(len(main) // 5, len(main) * 4 // 5)
        sx, sy = main[i]
        ex = min(max(sx + rng.uniform(-w * 0.45, w * 0.45), margin), w - margin)
        ey = sy - rng.uniform(h * 0.08, h * 0.22)
        limbs.append(_bolt_points(rng, sx, sy, ex, max(ey, 2), sway * 0.35, 4))
    s, ctx = surface(w, h)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)

    def wide(c):
        for k, limb in enumerate(limbs):
            _stroke_poly(c, limb)
            c.set_line_width(w * (0.30 if k == 0 else 0.16))
            c.stroke()
    draw.paint_surface(ctx, draw.glow_of(wide, w, h, w * 0.12, glow, 0.9, 2))
    for k, limb in enumerate(limbs):
        _stroke_poly(ctx, limb)
        ctx.set_line_width(w * (0.11 if k == 0 else 0.06))
        set_rgba(ctx, core)
        ctx.stroke()
    return s


def lightning(i):
    """"gp_lightning1" .. 4: frames of the laser's bolt, 24 x 246 points, from the bottom centre
    (anchor (0.5, 0)) straight up; the board scales it to the distance it spans."""
    return _bolt(48, 492, 1000 + i, 11, rgb("#ffffff"), rgb("#6ad8ff"), 2, 5)


def lightning_bolt(i):
    """"gp_lightningBolt1" .. 4: frames of the worm-hole's bolts, 40 x 250 points, anchor
    (0.5, 0); shown at a fifth of their size."""
    return _bolt(80, 500, 2000 + i, 18, rgb("#fff8ff"), rgb("#c070ff"), 3, 8)


def particle_star():
    """"star.png": the particle texture, 32 x 32 points, white so that particles take their
    own colours: a soft glow with a four-point glint."""
    W = 64
    c = W / 2
    s, ctx = surface(W, W)
    ctx.set_source(radial(c, c, 0, c, c, c, [(0, (1, 1, 1), 1), (0.2, (1, 1, 1), 0.65),
                                             (0.5, (1, 1, 1), 0.18), (1, (1, 1, 1), 0)]))
    ctx.paint()
    pts = draw.polygon_points(c, c, (c - 1, 4.0), 4)
    draw.rounded_polygon(ctx, pts, 0.08)
    ctx.set_source(radial(c, c, 0, c, c, c, [(0, (1, 1, 1), 1), (1, (1, 1, 1), 0.05)]))
    ctx.fill()
    return s


def effect_super():
    """"gp_effectSuper.png": the horizontal beam of the super effect, 512 x 64 points."""
    w, h = 1024, 128
    s, ctx = surface(w, h)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(linear(0, 0, 0, h, [(0, rgb("#3060ff"), 0), (0.3, rgb("#40c8ff"), 0.45),
                                       (0.45, rgb("#d0f8ff"), 0.95), (0.5, (1, 1, 1), 1),
                                       (0.55, rgb("#d0f8ff"), 0.95), (0.7, rgb("#40c8ff"), 0.45),
                                       (1, rgb("#3060ff"), 0)]))
    ctx.fill()
    # soften both ends
    ctx.set_operator(cairo.OPERATOR_DEST_IN)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(linear(0, 0, w, 0, [(0, (1, 1, 1), 0), (0.08, (1, 1, 1), 1),
                                       (0.92, (1, 1, 1), 1), (1, (1, 1, 1), 0)]))
    ctx.fill()
    return s


def unknown_player():
    """"lb_unknown.png": the picture of a player whose own picture is not there yet,
    50 x 50 points: a silhouette on a starry tile."""
    W = 100
    s, ctx = surface(W, W)
    draw.rounded_rect(ctx, 0, 0, W, W, 14)
    ctx.set_source(linear(0, 0, 0, W, [(0, rgb("#3a4ab0"), 1), (1, rgb("#141c50"), 1)]))
    ctx.fill()
    rng = random.Random(7)
    for _ in range(18):
        x, y, r = rng.uniform(6, W - 6), rng.uniform(6, W * 0.6), rng.uniform(0.6, 1.6)
        ctx.arc(x, y, r, 0, 2 * math.pi)
        set_rgba(ctx, (1, 1, 1), rng.uniform(0.4, 0.9))
        ctx.fill()
    ctx.save()
    draw.rounded_rect(ctx, 0, 0, W, W, 14)
    ctx.clip()
    ctx.arc(W / 2, 40, 18, 0, 2 * math.pi)
    ctx.fill()
    draw.ellipse(ctx, W / 2, W + 6, 36, 36)
    ctx.set_source(linear(0, 20, 0, W, [(0, rgb("#c8d4ff"), 1), (1, rgb("#7080c8"), 1)]))
    ctx.fill()
    ctx.arc(W / 2, 40, 18, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()
    ctx.new_path()
    draw.text_path(ctx, "?", 30, draw.FONT_BLACK, W / 2, 51)
    set_rgba(ctx, rgb("#2a3480"))
    ctx.fill()
    draw.rounded_rect(ctx, 1.5, 1.5, W - 3, W - 3, 13)
    ctx.set_line_width(3)
    set_rgba(ctx, rgb("#dfe6ff"), 0.9)
    ctx.stroke()
    return s
