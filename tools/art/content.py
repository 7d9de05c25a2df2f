"""Reads generated content back: sprite-sheet documents (frames rebuilt at their original size)
and BMFont text files (drawn with their kerning). The preview uses it, so the picture it makes is
drawn from the files the game loads, not from the drawing code."""

import json
import os
import re

import cairo


class SheetDocument:
    def __init__(self, folder, name):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            doc = json.load(f)
        if doc.get("format") != "lumigrid-sheets" or doc.get("version") != 1:
            raise ValueError("%s: not a lumigrid-sheets version 1 document" % name)
        self.frames = {}       # frame name -> (sheet name, surface at original size)
        self.animations = {}
        for sheet in doc["sheets"]:
            atlas = cairo.ImageSurface.create_from_png(os.path.join(folder, sheet["image"]))
            for fr in sheet["frames"]:
                self.frames[fr["name"]] = (sheet["name"], self._cut(atlas, fr, name))
            for an in sheet.get("animations", []):
                self.animations[an["name"]] = an

    @staticmethod
    def _cut(atlas, fr, doc_name):
        x, y, w, h = fr["x"], fr["y"], fr["w"], fr["h"]
        if x < 0 or y < 0 or x + w > atlas.get_width() or y + h > atlas.get_height():
            raise ValueError("%s: frame %s lies outside its atlas" % (doc_name, fr["name"]))
        ow, oh = fr.get("originalSize", [w, h])
        ox, oy = fr.get("offset", [0, 0])
        out = cairo.ImageSurface(cairo.FORMAT_ARGB32, ow, oh)
        ctx = cairo.Context(out)
        # the rectangle's centre lies `offset` (y up) from the original centre
        left = ow / 2 + ox - w / 2
        top = oh / 2 - oy - h / 2
        ctx.rectangle(left, top, w, h)
        ctx.clip()
        ctx.set_source_surface(atlas, left - x, top - y)
        ctx.paint()
        return out


class BitmapFont:
    _pair = re.compile(r'(\w+)=("[^"]*"|\S+)')

    def __init__(self, folder, name):
        self.chars, self.kerning = {}, {}
        page_file = None
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            for line in f:
                tag, _, rest = line.strip().partition(" ")
                kv = {k: v.strip('"') for k, v in self._pair.findall(rest)}
                if tag == "common":
                    self.line_height, self.base = int(kv["lineHeight"]), int(kv["base"])
                elif tag == "page":
                    page_file = kv["file"]
                elif tag == "char":
                    self.chars[int(kv["id"])] = {k: int(v) for k, v in kv.items()}
                elif tag == "kerning":
                    self.kerning[(int(kv["first"]), int(kv["second"]))] = int(kv["amount"])
        self.page = cairo.ImageSurface.create_from_png(os.path.join(folder, page_file))

    def width(self, text):
        w, prev = 0, None
        for ch in text:
            c = self.chars.get(ord(ch))
            if c is None:
                continue
            w += self.kerning.get((prev, ord(ch)), 0) + c["xadvance"]
            prev = ord(ch)
        return w

    def draw(self, ctx, text, x, y_top, scale=1.0, centre=False):
        """Draws one line with its line box's top at y_top."""
        ctx.save()
        ctx.translate(x, y_top)
        ctx.scale(scale, scale)
        if centre:
            ctx.translate(-self.width(text) / 2, 0)
        pen, prev = 0, None
        for ch in text:
            c = self.chars.get(ord(ch))
            if c is None:
                continue
            pen += self.kerning.get((prev, ord(ch)), 0)
            if c["width"] > 0:
                gx, gy = pen + c["xoffset"], c["yoffset"]
                ctx.save()
                ctx.rectangle(gx, gy, c["width"], c["height"])
                ctx.clip()
                ctx.set_source_surface(self.page, gx - c["x"], gy - c["y"])
                ctx.paint()
                ctx.restore()
            pen += c["xadvance"]
            prev = ord(ch)
        ctx.restore()
