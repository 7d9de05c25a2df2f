"""Atlas packing and sprite-sheet documents.

Each sheet of a document is one atlas PNG. Pictures are trimmed of empty borders when that saves
enough room (the frame then records its offset and original size), packed onto shelves, and
surrounded by a border of repeated edge pixels so that filtering at a frame's edge never picks up
a neighbour. The document is written in the "lumigrid-sheets" JSON format (version 1, see
docs/sprite-sheet-document.md).
"""

import json
import os

import cairo

PAD = 2          # edge pixels repeated around every frame
GAP = 2 * PAD    # so neighbouring frames never share a pixel
TRIM_GAIN = 0.15  # trim only when it saves at least this share of the picture's area


def _alpha_bounds(surf):
    """(left, top, right, bottom) of the non-transparent pixels (right/bottom exclusive), or
    None for an empty picture."""
    surf.flush()
    w, h, stride = surf.get_width(), surf.get_height(), surf.get_stride()
    data = bytes(surf.get_data())
    # ARGB32 is stored native-endian; on little-endian machines alpha is the 4th byte.
    rows = [data[y * stride + 3:y * stride + 4 * w:4] for y in range(h)]
    empty = bytes(w)
    filled = [y for y in range(h) if rows[y] != empty]
    if not filled:
        return None
    top, bottom = filled[0], filled[-1] + 1
    left, right = w, 0
    for y in range(top, bottom):
        r = rows[y]
        stripped = r.lstrip(b"\0")
        if not stripped:
            continue
        left = min(left, w - len(stripped))
        right = max(right, len(r.rstrip(b"\0")))
    return left, top, right, bottom


def trim(surf):
    """Returns (picture, offset, original size). The trimmed rectangle keeps its centre a whole
    number of pixels away from the original centre, so the offset is exact."""
    w, h = surf.get_width(), surf.get_height()
    b = _alpha_bounds(surf)
    if b is None:
        return surf, (0, 0), (w, h)
    l, t, r, bt = b
    # make the margins on both sides differ by an even number of pixels
    if (l - (w - r)) % 2:
        if l > 0:
            l -= 1
        else:
            r += 1
    if (t - (h - bt)) % 2:
        if t > 0:
            t -= 1
        else:
            bt += 1
    tw, th = r - l, bt - t
    if tw * th > (1.0 - TRIM_GAIN) * w * h:
        return surf, (0, 0), (w, h)
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, tw, th)
    ctx = cairo.Context(out)
    ctx.set_source_surface(surf, -l, -t)
    ctx.paint()
    off_x = (l - (w - r)) // 2
    off_y = ((h - bt) - t) // 2          # y up
    return out, (off_x, off_y), (w, h)


def _shelf_layout(sizes, width):
    """Places (w, h) boxes (already sorted tallest first) on shelves; returns positions and the
    used height, or None when a box is wider than the atlas."""
    x = y = shelf_h = 0
    pos = []
    for w, h in sizes:
        bw, bh = w + GAP, h + GAP
        if bw > width:
            return None
        if x + bw > width:
            y += shelf_h
            x = shelf_h = 0
        pos.append((x + PAD, y + PAD))
        x += bw
        shelf_h = max(shelf_h, bh)
    return pos, y + shelf_h


def pack(pictures, max_side=2048):
    """pictures: list of (name, surface). Returns (atlas surface, frames) with frames a list of
    dicts in the document's frame format, in the order given."""
    items = []
    for name, surf in pictures:
        pic, offset, original = trim(surf)
        items.append((name, pic, offset, original))
    order = sorted(range(len(items)),
                   key=lambda i: (-items[i][1].get_height(), -items[i][1].get_width(), items[i][0]))
    sizes = [(items[i][1].get_width(), items[i][1].get_height()) for i in order]
    best = None
    widest = (max(w for w, _ in sizes) + GAP + 3) // 4 * 4
    for width in sorted({128, 256, 512, 1024, 2048, 4096, widest}):
        lay = _shelf_layout(sizes, width)
        if lay is None:
            continue
        height = (lay[1] + 3) // 4 * 4
        if height > max_side:
            continue
        key = (width * height, max(width, height))
        if best is None or key < best[0]:
            best = (key, width, height, lay[0])
    if best is None:
        raise ValueError("pictures do not fit an atlas of %d pixels" % max_side)
    _, width, height, positions = best
    atlas = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(atlas)
    placed = {}
    for slot, i in enumerate(order):
        name, pic, offset, original = items[i]
        x, y = positions[slot]
        w, h = pic.get_width(), pic.get_height()
        pat = cairo.SurfacePattern(pic)
        pat.set_extend(cairo.EXTEND_PAD)
        pat.set_filter(cairo.FILTER_NEAREST)
        m = cairo.Matrix(x0=-x, y0=-y)
        pat.set_matrix(m)
        ctx.save()
        ctx.set_operator(cairo.OPERATOR_SOURCE)
        ctx.set_source(pat)
        ctx.rectangle(x - PAD, y - PAD, w + 2 * PAD, h + 2 * PAD)
        ctx.fill()
        ctx.restore()
        frame = {"name": name, "x": x, "y": y, "w": w, "h": h}
        if offset != (0, 0) or original != (w, h):
            frame["offset"] = [offset[0], offset[1]]
            frame["originalSize"] = [original[0], original[1]]
        placed[i] = frame
    return atlas, [placed[i] for i in range(len(items))]


class Sheet:
    """One sheet of a document: a name, an atlas file name, pictures and animations."""

    def __init__(self, name, image, pictures, animations=()):
        self.name = name
        self.image = image
        self.pictures = list(pictures)      # (frame name, surface)
        self.animations = list(animations)  # dicts in the document's animation format


def write_document(out_dir, doc_name, sheets, note):
    """Packs every sheet, writes its atlas PNG and the document doc_name (e.g. "gp.pshs")."""
    doc = {"_comment": note, "format": "lumigrid-sheets", "version": 1, "sheets": []}
    seen = set()
    report = []
    for sheet in sheets:
        names = [n for n, _ in sheet.pictures]
        dup = seen.intersection(names) | {n for n in names if names.count(n) > 1}
        if dup:
            raise ValueError("%s: frame names used twice: %s" % (doc_name, sorted(dup)))
        seen.update(names)
        atlas, frames = pack(sheet.pictures)
        atlas.write_to_png(os.path.join(out_dir, sheet.image))
        entry = {"name": sheet.name, "image": sheet.image, "frames": frames}
        for anim in sheet.animations:
            missing = [f for f in anim["frames"] if f not in names]
            if missing:
                raise ValueError("%s: animation %s names unknown frames %s"
                                 % (doc_name, anim["name"], missing))
        if sheet.animations:
            entry["animations"] = sheet.animations
        doc["sheets"].append(entry)
        report.append((sheet.name, sheet.image, atlas.get_width(), atlas.get_height(),
                       len(frames)))
    with open(os.path.join(out_dir, doc_name), "w", encoding="utf-8") as f:
        f.write(_dump(doc))
    return report


def _dump(doc):
    """JSON with one frame per line: readable by hand and small in diffs."""
    lines = ["{"]
    lines.append('  "_comment": %s,' % json.dumps(doc["_comment"]))
    lines.append('  "format": "lumigrid-sheets",')
    lines.append('  "version": 1,')
    lines.append('  "sheets": [')
    for si, sheet in enumerate(doc["sheets"]):
        lines.append("    {")
        lines.append('      "name": %s,' % json.dumps(sheet["name"]))
        lines.append('      "image": %s,' % json.dumps(sheet["image"]))
        lines.append('      "frames": [')
        for fi, fr in enumerate(sheet["frames"]):
            comma = "," if fi + 1 < len(sheet["frames"]) else ""
            lines.append("        " + json.dumps(fr) + comma)
        anims = sheet.get("animations")
        lines.append("      ]" + ("," if anims else ""))
        if anims:
            lines.append('      "animations": [')
            for ai, an in enumerate(anims):
                comma = "," if ai + 1 < len(anims) else ""
                lines.append("        " + json.dumps(an) + comma)
            lines.append("      ]")
        lines.append("    }" + ("," if si + 1 < len(doc["sheets"]) else ""))
    lines.append("  ]")
    lines.append("}")
    return "\n".join(lines) + "\n"
