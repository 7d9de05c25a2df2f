#!/usr/bin/env python3
"""Draws a content sheet for checking the generated content by eye, from the generated files
themselves (sheet documents, atlases and fonts): two mock-ups of the board scene, every tile set
with its highlight and selection, the UFOs, the heads-up display, the banners, the effects, a
line in each bitmap font and the six backgrounds.

    tools/art/preview.py --res Resources --out build-content/content-sheet.png
"""

import argparse
import math
import os
import random
import sys

sys.dont_write_bytecode = True   # keep tools/ free of __pycache__
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import cairo  # noqa: E402

import draw  # noqa: E402
from content import BitmapFont, SheetDocument  # noqa: E402
from draw import linear, rgb, set_rgba  # noqa: E402

FONTS = ["Showcard.fnt", "Showcard-shadow.fnt", "ShowcardBlueShadow.fnt", "ScoreFont2.fnt",
         "LBFont.fnt", "gpScore.fnt"]


class Canvas:
    """Draws frames and labels in design points onto a 2x picture (y up, like the game)."""

    def __init__(self, ctx, frames, fonts, ox, oy, height_pt):
        self.ctx, self.frames, self.fonts = ctx, frames, fonts
        self.ox, self.oy, self.h = ox, oy, height_pt

    def px(self, x, y):
        return self.ox + x * 2, self.oy + (self.h - y) * 2

    def sprite(self, name, x, y, scale=1.0, rot=0.0, alpha=1.0, tint=None, anchor=(0.5, 0.5),
               sx=None, sy=None, clip_w=None):
        pic = self.frames[name]
        if tint is not None:
            pic = _tinted(pic, tint)
        w, h = pic.get_width(), pic.get_height()
        ctx = self.ctx
        ctx.save()
        ctx.translate(*self.px(x, y))
        ctx.rotate(math.radians(rot))
        ctx.scale(scale if sx is None else sx, scale if sy is None else sy)
        ctx.translate(-w * anchor[0], -h * (1 - anchor[1]))
        if clip_w is not None:
            ctx.rectangle(0, 0, w * clip_w, h)
            ctx.clip()
        ctx.set_source_surface(pic)
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint_with_alpha(alpha)
        ctx.restore()

    def label(self, font, text, x, y, scale=1.0, tint=None):
        """A label centred on (x, y) like the game's labels with anchor (0.5, 0.5)."""
        f = self.fonts[font]
        if tint is None:
            px, py = self.px(x, y)
            f.draw(self.ctx, text, px, py - f.line_height * scale / 2, scale, centre=True)
            return
        w = int(f.width(text) + 20)
        tmp = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, f.line_height + 20)
        f.draw(cairo.Context(tmp), text, w / 2, 10, 1.0, centre=True)
        tmp = _tinted(tmp, tint)
        px, py = self.px(x, y)
        ctx = self.ctx
        ctx.save()
        ctx.translate(px, py)
        ctx.scale(scale, scale)
        ctx.set_source_surface(tmp, -w / 2, -(f.line_height + 20) / 2)
        ctx.paint()
        ctx.restore()


def _tinted(pic, colour):
    """Multiplies a picture by a colour (0..255 each), as the engine's tint does."""
    w, h = pic.get_width(), pic.get_height()
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    c = cairo.Context(out)
    c.set_source_surface(pic)
    c.paint()
    c.set_operator(cairo.OPERATOR_MULTIPLY)
    c.set_source_rgb(*(v / 255.0 for v in colour))
    c.paint()
    c.set_operator(cairo.OPERATOR_DEST_IN)
    c.set_source_surface(pic)
    c.paint()
    return out


def mock_board(cv, tile_set, bg, seed, extras):
    """The board scene as the game lays it out on a 320 x 480 screen."""
    rng = random.Random(seed)
    ctx = cv.ctx
    ctx.save()
    ctx.rectangle(cv.ox, cv.oy, 640, 960)
    ctx.clip()
    cv.sprite("gp_bg%d" % bg, 160, 240, tint=(160, 160, 160))
    # the stack of stars, lower rows full, a ragged top
    colours = rng.sample(range(5), 4)
    heights = [rng.randint(6, 11) for _ in range(12)]
    for x in range(12):
        for y in range(13 - heights[x], 13):
            cx, cy = 17 + 26 * x, 100 + 26 * (12 - y)
            cv.sprite("gp_tile%d-%d" % (tile_set, rng.choice(colours)), cx, cy, 0.9807692)
    # two UFOs resting on top
    for x in rng.sample(range(12), 2):
        y = 12 - heights[x]
        cv.sprite("gp_tile0-%d" % rng.randint(0, 1), 17 + 26 * x, 100 + 26 * (12 - y), 0.98,
                  rot=rng.uniform(-10, 10))
    # a selected group, and one star flashing its highlight
    sel_x = rng.randint(2, 9)
    for dy in range(3):
        y = 12 - dy
        name = "gp_tile%dSelected" % tile_set
        cv.sprite(name, 17 + 26 * sel_x, 100 + 26 * (12 - y), 0.98)
    hx = (sel_x + 4) % 12
    cv.sprite("gp_tile%d-%dHighlight" % (tile_set, colours[0]), 17 + 26 * hx, 100 + 26 * 1, 0.98)
    # the rising row, half way up
    p = 0.55
    for x in range(12):
        cv.sprite("gp_tile%d-%d" % (tile_set, rng.choice(colours)), 17 + 26 * x,
                  74 - 26 * (1 - p), 0.98, alpha=min(1, p * 500 / 255))
    # heads-up display
    cv.sprite("gp_newRowCover", 160, 29)
    cv.sprite("gp_hudTop", 160, 452)
    cv.sprite("st_btnSettings", 22, 455)
    cv.label("Showcard-shadow.fnt", "Lv 12", 72, 456, 0.75)
    cv.label("ScoreFont2.fnt", "48,215", 160, 460, 1.0)
    cv.label("LBFont.fnt", "Hi-Score  125,400", 160, 436, 0.6)
    cv.sprite("gp_UFOPlate", 292, 452)
    cv.sprite("gp_UFOPlateProgress", 292, 452, clip_w=0.62)
    cv.label("Showcard-shadow.fnt", "x3", 252, 440, 0.7)
    cv.sprite("gp_laserGunPlate", 36, 32)
    cv.sprite("gp_pointer", 36, 32, rot=40, anchor=(0.5, 0.118))
    cv.sprite("gp_speedBonusBar", 172, 22)
    cv.sprite("gp_speedBonusColor", 172, 22, clip_w=0.7)
    for m, t in ((2, 0.32), (3, 0.62), (4, 0.92)):
        cv.sprite("gp_speedBonus%dx" % m, 72 + 200 * t, 45)
    for i, r in ((1, 20), (2, 70), (3, 140)):
        cv.sprite("gp_speedBonusMark%d" % i, 72 + 200 * 0.62, 45, rot=r, scale=0.8)
    cv.sprite("gp_shieldBatteryOutline", 302, 35)
    cv.sprite("gp_shieldBatteryDisplay", 302, 33, clip_w=None)
    extras(cv, rng)
    ctx.restore()


def extras_a(cv, rng):
    cv.sprite("gp_lightning%d" % 2, 160, 450, sx=0.5, sy=0.62, rot=200, anchor=(0.5, 0))
    cv.sprite("gp_scorePopUp", 160, 300, 0.9)
    cv.label("ShowcardBlueShadow.fnt", "Excellent!", 160, 303, 1.0)
    for i, (x, y, v) in enumerate(((95, 200, 2), (120, 230, 8), (145, 260, 18))):
        cv.label("Showcard-shadow.fnt", str(v), x, y, 1.2)
    cv.label("gpScore.fnt", "280", 230, 180, 1.8)


def extras_b(cv, rng):
    cv.sprite("redWarning", 160, 380, tint=(255, 128, 0), alpha=0.8)
    cv.sprite("gp_gameBegin1", 160, 350)
    cv.label("ShowcardBlueShadow.fnt", "Level  12", 160, 252, 1.0)
    cv.sprite("gp_tile0-0", 135, 225, rot=45)
    cv.label("Showcard.fnt", " X  13", 180, 225, 1.0)
    cv.label("Showcard-shadow.fnt", "Warning", 160, 160, 1.7, tint=(255, 0, 0))
    cv.label("Showcard.fnt", "Massive Incoming...", 160, 120, 1.0)


def tile_table(ctx, frames, x0, y0):
    cell = 60
    for s in range(1, 7):
        y = y0 + (s - 1) * (cell + 6)
        for c in range(5):
            for k, suffix in enumerate(("", "Highlight")):
                pic = frames["gp_tile%d-%d%s" % (s, c, suffix)]
                ctx.set_source_surface(pic, x0 + (k * 5 + c) * cell + (k * 12), y)
                ctx.paint()
            ctx.set_source_surface(frames["gp_tile%d-%d" % (s, c)], x0 + (10 + c) * cell + 24, y)
            ctx.paint()
            ctx.set_source_surface(frames["gp_tile%dSelected" % s], x0 + (10 + c) * cell + 24, y)
            ctx.paint()
    y = y0 + 6 * (cell + 6)
    for i, name in enumerate(("gp_tile0-0", "gp_tile0-1", "gp_tile0Selected")):
        ctx.set_source_surface(frames[name], x0 + i * cell, y)
        ctx.paint()
    return y + cell


def parts_row(ctx, frames, names, x0, y0, width, scale=1.0):
    """Lays frames out left to right, wrapping; returns the bottom."""
    x, y, row_h = x0, y0, 0
    for n in names:
        pic = frames[n]
        w, h = pic.get_width() * scale, pic.get_height() * scale
        if x + w > x0 + width and x > x0:
            x, y, row_h = x0, y + row_h + 10, 0
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(scale, scale)
        ctx.set_source_surface(pic)
        ctx.paint()
        ctx.restore()
        x += w + 12
        row_h = max(row_h, h)
    return y + row_h


SCREEN_DOCS = ["loading.pshs", "mm.pshs", "lo.pshs", "go.pshs", "ng.pshs", "yn.pshs", "st.pshs",
               "da.pshs"]


def screens_sheet(res, path):
    """Every frame of the screens' sheet documents, document by document, plus a main-menu
    mock-up."""
    W, H = 2400, 2700
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    ctx = cairo.Context(out)
    ctx.set_source(linear(0, 0, 0, H, [(0, rgb("#0a0f2a"), 1), (1, rgb("#04060f"), 1)]))
    ctx.paint()
    docs = {d: SheetDocument(res, d) for d in SCREEN_DOCS if os.path.exists(os.path.join(res, d))}
    fonts = {f: BitmapFont(res, f) for f in FONTS}
    if "mm.pshs" in docs:
        frames = {n: pic for n, (_, pic) in docs["mm.pshs"].frames.items()}
        cv = Canvas(ctx, frames, fonts, 20, 20, 480)
        ctx.save()
        ctx.rectangle(20, 20, 640, 960)
        ctx.clip()
        cv.sprite("mm_bg", 160, 240)
        cv.sprite("mm_blueStar", 60, 420)
        cv.sprite("mm_redStar", 270, 330, 0.7)
        cv.sprite("mm_title", 145, 370)
        cv.sprite("mm_two", 285, 372, 0.8)
        for i, b in enumerate(("mm_btnPlay", "mm_btnPowerup", "mm_btnScore", "mm_btnMoreGames")):
            cv.sprite(b, 160, 250 - i * 52 - (6 if i else 0))
        cv.sprite("mm_hiScorePlate", 160, 52)
        cv.label("LBFont.fnt", "Hi-Score  125,400", 160, 52, 0.8)
        cv.sprite("st_btnSettings", 290, 40)
        ctx.restore()
    x, y, row_h, x0 = 700, 30, 0, 700
    for name, doc in docs.items():
        ctx.select_font_face(draw.FONT_BOLD)
        ctx.set_font_size(24)
        set_rgba(ctx, rgb("#9fb4ff"))
        if x > x0:
            x, y, row_h = x0, y + row_h + 20, 0
        ctx.move_to(x, y + 20)
        ctx.show_text(name)
        y += 34
        for fname, (_, pic) in sorted(doc.frames.items(), key=lambda kv: -kv[1][1].get_height()):
            sc = 0.5 if pic.get_width() > 500 else 0.8
            w, h = pic.get_width() * sc, pic.get_height() * sc
            if x + w > W - 20:
                x, y, row_h = x0, y + row_h + 14, 0
            ctx.save()
            ctx.translate(x, y)
            ctx.scale(sc, sc)
            ctx.set_source_surface(pic)
            ctx.paint()
            ctx.restore()
            x += w + 14
            row_h = max(row_h, h)
        x, y, row_h = x0, y + row_h + 10, 0
    out.write_to_png(path)
    print("screens sheet:", path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--res", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--work", default=None, help="scratch folder (fontconfig set-up)")
    args = ap.parse_args()
    draw.use_bundled_fonts(args.work or os.path.join(os.path.dirname(args.out) or ".", "art"))
    gp = SheetDocument(args.res, "gp.pshs")
    dl = SheetDocument(args.res, "dl.pshs")
    frames = {n: pic for n, (_, pic) in gp.frames.items()}
    frames.update({"dl:" + n: pic for n, (_, pic) in dl.frames.items()})
    for loose in ("star.png", "gp_effectSuper.png", "lb_unknown.png"):
        frames[loose] = cairo.ImageSurface.create_from_png(os.path.join(args.res, loose))
    fonts = {f: BitmapFont(args.res, f) for f in FONTS}

    W, H = 2400, 1900
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    ctx = cairo.Context(out)
    ctx.set_source(linear(0, 0, 0, H, [(0, rgb("#0a0f2a"), 1), (1, rgb("#04060f"), 1)]))
    ctx.paint()

    def heading(text, x, y):
        ctx.new_path()
        ctx.select_font_face(draw.FONT_BOLD)
        ctx.set_font_size(26)
        ctx.move_to(x, y)
        set_rgba(ctx, rgb("#9fb4ff"))
        ctx.show_text(text)

    heading("Board scene mock-ups (320 x 480 points at 2x)", 40, 50)
    mock_board(Canvas(ctx, frames, fonts, 40, 70, 480), 1, 1, 3, extras_a)
    mock_board(Canvas(ctx, frames, fonts, 720, 70, 480), 3, 4, 8, extras_b)
    heading("Fonts", 40, 1080)
    y = 1100
    for f in FONTS:
        line = "%s  Level 12 x3 Hi-Score 48,215 Great!" % f[:-4]
        fonts[f].draw(ctx, line, 40, y, 1.0)
        y += fonts[f].line_height + 12
    heading("Backgrounds gp_bg1 .. gp_bg6 (320 x 568 points)", 40, 1500)
    for i in range(6):
        pic = frames["gp_bg%d" % (i + 1)]
        ctx.save()
        ctx.translate(40 + i * 225, 1520)
        ctx.scale(0.3, 0.3)
        ctx.set_source_surface(pic)
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint()
        ctx.restore()

    x0 = 1410
    heading("Tile sets 1..6: stars, highlights, selection rings; UFOs", x0, 50)
    y = tile_table(ctx, frames, x0, 70)
    heading("Heads-up display, banners, effects", x0, y + 40)
    hud = ["st_btnSettings", "gp_laserGunPlate", "gp_pointer", "gp_UFOPlate",
           "gp_UFOPlateProgress", "gp_shieldBatteryOutline", "gp_shieldBatteryDisplay",
           "gp_speedBonus2x", "gp_speedBonus3x", "gp_speedBonus4x", "gp_speedBonusMark1",
           "gp_speedBonusMark2", "gp_speedBonusMark3", "gp_wordsBallGlow", "fixPt",
           "star.png", "lb_unknown.png", "gp_speedBonusBar", "gp_speedBonusColor",
           "gp_scorePopUp", "gp_gameBegin1", "gp_gameBegin2", "gp_gameBegin3", "gp_go"]
    y = parts_row(ctx, frames, hud, x0, y + 60, 960, 0.8)
    y = parts_row(ctx, frames, ["redWarning", "gp_effectSuper.png"], x0, y + 12, 960, 0.7)
    ctx.save()
    ctx.translate(x0 + 700, y + 20)
    ctx.rotate(-math.pi / 2)
    ctx.translate(-20, 0)
    ctx.scale(0.6, 0.6)
    ctx.set_source_surface(frames["dl:gp_greenLine"])
    ctx.paint()
    ctx.restore()
    ctx.save()
    ctx.translate(x0, y + 20)
    ctx.rotate(-math.pi / 2)
    ctx.translate(-300, 0)
    parts_row(ctx, frames, ["gp_lightning%d" % i for i in range(1, 5)], 0, 0, 2000, 0.6)
    ctx.restore()
    for i in range(1, 5):
        ctx.save()
        ctx.translate(x0 + 360 + (i - 1) * 150, y + 20)
        ctx.rotate(-math.pi / 2)
        ctx.translate(-260, 0)
        ctx.scale(0.5, 0.5)
        ctx.set_source_surface(frames["gp_lightningBolt%d" % i])
        ctx.paint()
        ctx.restore()
    out.write_to_png(args.out)
    print("content sheet:", args.out)
    root, ext = os.path.splitext(args.out)
    screens_sheet(args.res, root + "-screens" + ext)


if __name__ == "__main__":
    main()
