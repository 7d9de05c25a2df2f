"""The six space backgrounds "gp_bg1" .. "gp_bg6", one per sheet "bg1" .. "bg6".

Each is 320 x 568 points (640 x 1136 pixels): the board centres it on the screen, so a 480-point
screen shows its middle and a tall 568-point screen shows all of it. The board tints them to
(160, 160, 160), so they are drawn bright.
"""

import math
import random

import cairo

import draw
from draw import linear, mix, radial, rgb, set_rgba, shade, surface

W, H = 640, 1136

THEMES = {
    1: dict(top="#050a2e", bottom="#0c0a3a", neb=("#3a5cff", "#a040ff", "#40d8ff"),
            extra="ringed"),
    2: dict(top="#1a0526", bottom="#08082a", neb=("#ff3aa0", "#ff8a40", "#8a40ff"),
            extra="moon"),
    3: dict(top="#021a22", bottom="#04102c", neb=("#20ffb0", "#20a0ff", "#a0ff40"),
            extra="aurora"),
    4: dict(top="#1a0610", bottom="#0a0620", neb=("#ff5a20", "#d07a30", "#c02a6a"),
            extra="planet", glow=0.6),
    5: dict(top="#0a0420", bottom="#180630", neb=("#b040ff", "#ff40d0", "#4060ff"),
            extra="galaxy"),
    6: dict(top="#020814", bottom="#061a30", neb=("#2a80ff", "#30e0ff", "#6a40ff"),
            extra="earth"),
}


def _blob(ctx, x, y, r, col, a):
    ctx.set_source(radial(x, y, 0, x, y, r, [(0, col, a), (0.5, col, a * 0.45), (1, col, 0)]))
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.fill()


def _curve(rng):
    """A random gentle S-curve across the picture, as a point function of t in 0..1."""
    x0, x1 = rng.uniform(-100, W * 0.4), rng.uniform(W * 0.6, W + 100)
    y0, y1 = rng.uniform(0, H * 0.4), rng.uniform(H * 0.6, H)
    if rng.random() < 0.5:
        x0, x1 = x1, x0
    cx1, cy1 = rng.uniform(0, W), rng.uniform(0, H)
    cx2, cy2 = rng.uniform(0, W), rng.uniform(0, H)

    def at(t):
        u = 1 - t
        return (u ** 3 * x0 + 3 * u * u * t * cx1 + 3 * u * t * t * cx2 + t ** 3 * x1,
                u ** 3 * y0 + 3 * u * u * t * cy1 + 3 * u * t * t * cy2 + t ** 3 * y1)
    return at


def _nebula(ctx, rng, colours, glow):
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_SCREEN)
    for k, col in enumerate(colours):
        at = _curve(rng)
        for _ in range(70 if k < 2 else 40):
            t = rng.random()
            x, y = at(t)
            x += rng.gauss(0, 60)
            y += rng.gauss(0, 60)
            _blob(ctx, x, y, rng.uniform(60, 240), rgb(col), glow * rng.uniform(0.05, 0.16))
        for _ in range(160):
            t = rng.random()
            x, y = at(t)
            x += rng.gauss(0, 90)
            y += rng.gauss(0, 90)
            _blob(ctx, x, y, rng.uniform(8, 45), shade(rgb(col), 0.3), glow * rng.uniform(0.04, 0.14))
    ctx.restore()
    # dark dust lanes
    at = _curve(rng)
    for _ in range(70):
        x, y = at(rng.random())
        _blob(ctx, x + rng.gauss(0, 40), y + rng.gauss(0, 40), rng.uniform(20, 90),
              (0.01, 0.01, 0.04), rng.uniform(0.08, 0.22))


def _stars(ctx, rng, tint):
    for _ in range(900):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        r = rng.choice((0.5, 0.7, 0.8, 1.0, 1.2, 1.5))
        col = mix((1, 1, 1), rgb(rng.choice(tint)), rng.uniform(0, 0.4))
        ctx.arc(x, y, r, 0, 2 * math.pi)
        set_rgba(ctx, col, rng.uniform(0.35, 1.0))
        ctx.fill()
    for _ in range(45):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        col = mix((1, 1, 1), rgb(rng.choice(tint)), rng.uniform(0, 0.5))
        _blob(ctx, x, y, rng.uniform(5, 10), col, 0.6)
        ctx.arc(x, y, 1.6, 0, 2 * math.pi)
        set_rgba(ctx, (1, 1, 1))
        ctx.fill()
    for _ in range(9):
        x, y = rng.uniform(20, W - 20), rng.uniform(20, H - 20)
        col = mix((1, 1, 1), rgb(rng.choice(tint)), 0.3)
        size = rng.uniform(14, 30)
        _blob(ctx, x, y, size * 0.9, col, 0.55)
        pts = draw.polygon_points(x, y, (size, 1.4), 4)
        draw.rounded_polygon(ctx, pts, 0.05)
        ctx.set_source(radial(x, y, 0, x, y, size, [(0, (1, 1, 1), 1), (1, col, 0.1)]))
        ctx.fill()
        ctx.arc(x, y, 2.4, 0, 2 * math.pi)
        set_rgba(ctx, (1, 1, 1))
        ctx.fill()


def _planet(ctx, x, y, r, light, dark, bands=None, rng=None):
    # atmosphere glow
    _blob(ctx, x, y, r * 1.35, light, 0.35)
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source(radial(x - r * 0.45, y - r * 0.45, r * 0.1, x, y, r * 1.05,
                          [(0, shade(light, 0.3), 1), (0.6, light, 1), (1, dark, 1)]))
    ctx.fill()
    if bands:
        ctx.save()
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.clip()
        for i in range(bands):
            yy = y - r + (i + rng.random()) * 2 * r / bands
            draw.ellipse(ctx, x, yy, r * 1.2, r * rng.uniform(0.03, 0.08))
            set_rgba(ctx, shade(dark, rng.uniform(-0.3, 0.5)), 0.35)
            ctx.fill()
        ctx.restore()
    # night side
    ctx.save()
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.clip()
    ctx.arc(x + r * 0.55, y + r * 0.5, r * 1.25, 0, 2 * math.pi)
    ctx.set_source(radial(x + r * 0.7, y + r * 0.7, r * 0.2, x + r * 0.55, y + r * 0.5, r * 1.25,
                          [(0, (0, 0, 0.02), 0.85), (1, (0, 0, 0.02), 0)]))
    ctx.fill()
    ctx.restore()


def _extra(ctx, rng, kind, colours):
    if kind == "ringed":
        x, y, r = 500, 180, 70
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(-0.35)
        draw.ellipse(ctx, 0, 0, r * 2.1, r * 0.45)
        ctx.set_line_width(9)
        set_rgba(ctx, rgb("#e8d8ff"), 0.35)
        ctx.stroke()
        ctx.restore()
        _planet(ctx, x, y, r, rgb("#b090ff"), rgb("#2a1470"), 7, rng)
        ctx.save()          # the ring's front half over the planet
        ctx.translate(x, y)
        ctx.rotate(-0.35)
        ctx.rectangle(-r * 2.3, 0, r * 4.6, r)
        ctx.clip()
        draw.ellipse(ctx, 0, 0, r * 2.1, r * 0.45)
        ctx.set_line_width(9)
        set_rgba(ctx, rgb("#f0e8ff"), 0.75)
        ctx.stroke()
        draw.ellipse(ctx, 0, 0, r * 1.8, r * 0.36)
        ctx.set_line_width(5)
        set_rgba(ctx, rgb("#c0a8ff"), 0.55)
        ctx.stroke()
        ctx.restore()
    elif kind == "moon":
        x, y, r = 130, 210, 58
        _planet(ctx, x, y, r, rgb("#ffd0e0"), rgb("#5a2040"))
        for _ in range(9):
            a, d = rng.uniform(0, 2 * math.pi), rng.uniform(0, r * 0.75)
            cr = rng.uniform(4, 11)
            ctx.arc(x + d * math.cos(a), y + d * math.sin(a), cr, 0, 2 * math.pi)
            set_rgba(ctx, rgb("#6a2a50"), 0.35)
            ctx.fill()
    elif kind == "aurora":
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_SCREEN)
        for k in range(3):
            base_y = 200 + k * 120
            col = rgb(colours[k % len(colours)])
            for i in range(90):
                x = i * W / 89
                y = base_y + 60 * math.sin(i * 0.11 + k) + 25 * math.sin(i * 0.37 + 2 * k)
                ctx.rectangle(x - 5, y - 160, 10, 170)
                ctx.set_source(linear(0, y - 160, 0, y + 10, [(0, col, 0), (0.85, col, 0.22),
                                                              (1, col, 0)]))
                ctx.fill()
        ctx.restore()
    elif kind == "planet":
        _planet(ctx, 470, 1000, 190, rgb("#ff9a50"), rgb("#4a0a10"), 12, rng)
    elif kind == "galaxy":
        cx, cy = 330, 330
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_SCREEN)
        for arm in range(2):
            for i in range(260):
                t = i / 260
                a = arm * math.pi + t * 3.6 * math.pi
                d = 10 + t * 230
                x = cx + d * math.cos(a) * 1.0
                y = cy + d * math.sin(a) * 0.45
                col = rgb(colours[(i // 40) % 2])
                _blob(ctx, x + rng.gauss(0, 6), y + rng.gauss(0, 4), 14 + 30 * (1 - t), col,
                      0.10 * (1 - t) + 0.03)
        _blob(ctx, cx, cy, 70, rgb("#fff0ff"), 0.8)
        _blob(ctx, cx, cy, 26, (1, 1, 1), 1.0)
        ctx.restore()
    elif kind == "earth":
        x, y, r = 120, 960, 150
        _planet(ctx, x, y, r, rgb("#40a8ff"), rgb("#061a40"))
        ctx.save()
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.clip()
        for _ in range(14):      # continents and clouds
            a, d = rng.uniform(0, 2 * math.pi), rng.uniform(0, r * 0.8)
            px, py = x + d * math.cos(a), y + d * math.sin(a)
            _blob(ctx, px, py, rng.uniform(18, 50), rgb("#40d070"), 0.35)
        for _ in range(10):
            a, d = rng.uniform(0, 2 * math.pi), rng.uniform(0, r * 0.9)
            draw.ellipse(ctx, x + d * math.cos(a), y + d * math.sin(a), rng.uniform(20, 55), 6)
            set_rgba(ctx, (1, 1, 1), 0.25)
            ctx.fill()
        ctx.arc(x + r * 0.55, y + r * 0.5, r * 1.25, 0, 2 * math.pi)
        ctx.set_source(radial(x + r * 0.7, y + r * 0.7, r * 0.2, x + r * 0.55, y + r * 0.5,
                              r * 1.25, [(0, (0, 0, 0.02), 0.8), (1, (0, 0, 0.02), 0)]))
        ctx.fill()
        ctx.restore()


def background(n, theme=None):
    """Background n (its random seed), in theme n unless another theme is given."""
    theme = theme or THEMES[n]
    rng = random.Random(100 + n)
    s, ctx = surface(W, H)
    ctx.rectangle(0, 0, W, H)
    ctx.set_source(linear(0, 0, 0, H, [(0, rgb(theme["top"]), 1), (1, rgb(theme["bottom"]), 1)]))
    ctx.fill()
    _nebula(ctx, rng, theme["neb"], theme.get("glow", 0.75))
    _stars(ctx, rng, theme["neb"])
    _extra(ctx, rng, theme["extra"], theme["neb"])
    return s
