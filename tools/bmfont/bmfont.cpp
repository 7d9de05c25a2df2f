// lumigrid_bmfont: renders a bitmap font in the AngelCode BMFont text format (.fnt + one PNG
// page) from an OpenType/TrueType file, with a gradient fill, an outline and a soft drop shadow.
//
//   lumigrid_bmfont --font F.otf --size 40 --out DIR --name Showcard [style options]
//
// Glyph outlines come from FreeType through cairo; pair kerning comes from HarfBuzz, which reads
// both the old 'kern' table and GPOS. Every glyph is drawn with its effects into its own cell;
// cells are packed on shelves into one page. Sizes are pixels: the game's art is drawn at twice
// the point size, so a 40-pixel font shows as 20 points.

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 1, as cairo takes them, and a colour left unset is white, which makes
// white the default top of the fill gradient.
struct Rgb {
    double r = 1, g = 1, b = 1;
};

// An effect is off while its width, alpha or gloss is zero, so the defaults give a plain gradient
// fill.
struct Style {
    Rgb fillTop, fillBottom{0.85, 0.9, 1.0};
    Rgb outline{0.08, 0.05, 0.2};
    double outlineWidth = 0;        // pixels around the glyph
    Rgb shadow{0, 0, 0};
    double shadowAlpha = 0;         // 0: no shadow
    double shadowX = 0, shadowY = 0;
    int shadowBlur = 0;             // box-blur radius in pixels
    double gloss = 0;               // alpha of the white shine over the upper half
    double tracking = 0;            // extra advance in pixels
};

// The name becomes the stem of both output files, while face, if given, replaces the font's family
// name in the info line.
struct Options {
    std::string font, out, name, face;
    double size = 40;
    int pageWidth = 512;
    Style style;
};

// A width of 0 marks a glyph without ink: it has no surface, is skipped by the packer and still
// keeps its advance.
struct Glyph {
    unsigned code = 0;
    unsigned long index = 0;
    int advance = 0;
    // the cell: its size and where its top-left lies relative to the pen on the baseline
    int w = 0, h = 0, left = 0, top = 0;
    int x = 0, y = 0;  // place on the page
    // Created by renderGlyph and released at the end of main. Copies share the pointer, so main
    // copies glyphs into its vector before any surface exists.
    cairo_surface_t* pixels = nullptr;
};

// Exits the process, so callers need no error return and no cleanup after it.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "lumigrid_bmfont: %s\n", what.c_str());
    std::exit(1);
}

// Turns "#ff8000" into 1, 128/255 (about 0.502) and 0; the leading # may be left out. An empty
// text has length 0 and is refused.
Rgb parseColour(const std::string& text) {
    std::string h = text[0] == '#' ? text.substr(1) : text;
    // Checking the length and digits first means the stoi below cannot throw or stop halfway.
    if (h.size() != 6 || h.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        fail("not a colour (#rrggbb): " + text);
    auto part = [&](int i) { return std::stoi(h.substr(i, 2), nullptr, 16) / 255.0; };
    return {part(0), part(2), part(4)};
}

double parseNumber(const std::string& flag, const std::string& text) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The whole text must be consumed: "12px" stops at the p and is refused, and an empty text
    // leaves end at its start.
    if (end == text.c_str() || *end != '\0') fail("not a number for " + flag + ": " + text);
    return v;
}

Options parseArgs(int argc, char** argv) {
    Options o;
    // Flags and values are read in pairs, and a repeated flag takes its last value.
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (i + 1 >= argc) fail("missing value after " + flag);
        std::string v = argv[++i];
        Style& s = o.style;
        if (flag == "--font") o.font = v;
        else if (flag == "--out") o.out = v;
        else if (flag == "--name") o.name = v;
        else if (flag == "--face") o.face = v;
        else if (flag == "--size") o.size = parseNumber(flag, v);
        else if (flag == "--page-width") o.pageWidth = static_cast<int>(parseNumber(flag, v));
        else if (flag == "--fill-top") s.fillTop = parseColour(v);
        else if (flag == "--fill-bottom") s.fillBottom = parseColour(v);
        else if (flag == "--outline") s.outline = parseColour(v);
        else if (flag == "--outline-width") s.outlineWidth = parseNumber(flag, v);
        else if (flag == "--shadow") s.shadow = parseColour(v);
        else if (flag == "--shadow-alpha") s.shadowAlpha = parseNumber(flag, v);
        else if (flag == "--shadow-x") s.shadowX = parseNumber(flag, v);
        else if (flag == "--shadow-y") s.shadowY = parseNumber(flag, v);
        else if (flag == "--shadow-blur") s.shadowBlur = static_cast<int>(parseNumber(flag, v));
        else if (flag == "--gloss") s.gloss = parseNumber(flag, v);
        else if (flag == "--tracking") s.tracking = parseNumber(flag, v);
        else fail("unknown option " + flag);
    }
    if (o.font.empty() || o.out.empty() || o.name.empty()) fail("--font, --out and --name are required");
    if (o.size < 4 || o.size > 400) fail("--size out of range");
    return o;
}

// Separable box blur of a premultiplied ARGB32 surface, three passes (close to a Gaussian).
void boxBlur(cairo_surface_t* s, int radius) {
    if (radius <= 0) return;
    // Cairo may hold pending drawing, so it is flushed before the bytes are touched directly; the
    // mark_dirty at the end tells it that they changed.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // Holds a copy of one row or column, because results overwrite the pixels that later windows
    // still need.
    std::vector<int> line(std::max(w, h) * 4);
    // Blurs count lines of length pixels each; at(c, i) returns the address of pixel i on line c,
    // so one body serves rows and columns. Averaging the four channels separately is right because
    // the colours are premultiplied.
    auto pass = [&](int count, int length, auto at) {
        for (int c = 0; c < count; ++c) {
            for (int i = 0; i < length; ++i)
                for (int k = 0; k < 4; ++k) line[i * 4 + k] = at(c, i)[k];
            for (int k = 0; k < 4; ++k) {
                int sum = 0;
                for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < length) ? line[i * 4 + k] : 0;
                for (int i = 0; i < length; ++i) {
                    at(c, i)[k] = static_cast<unsigned char>(sum / (2 * radius + 1));
                    int out = i - radius, in = i + radius + 1;
                    if (out >= 0) sum -= line[out * 4 + k];
                    if (in < length) sum += line[in * 4 + k];
                }
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(h, w, [&](int y, int x) { return data + y * stride + x * 4; });
        pass(w, h, [&](int x, int y) { return data + y * stride + x * 4; });
    }
    cairo_surface_mark_dirty(s);
}

// Three views of one font file: FreeType gives the metrics and glyph indices, cairo draws, and
// HarfBuzz measures kerning. openFont fills all but capHeight, which main measures before any
// glyph is rendered.
struct FontContext {
    FT_Library ft = nullptr;
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
    hb_font_t* hb = nullptr;
    double ascent = 0, descent = 0, capHeight = 0;
};

void openFont(const Options& o, FontContext& f) {
    if (FT_Init_FreeType(&f.ft)) fail("FreeType failed to start");
    if (FT_New_Face(f.ft, o.font.c_str(), 0, &f.face)) fail("cannot open font " + o.font);
    // The cairo face borrows the FreeType face without owning it, so f.face has to outlive it.
    f.cairoFace = cairo_ft_font_face_create_for_ft_face(f.face, 0);
    hb_blob_t* blob = hb_blob_create_from_file(o.font.c_str());
    hb_face_t* hbFace = hb_face_create(blob, 0);
    f.hb = hb_font_create(hbFace);
    // HarfBuzz positions come out in 1/64 pixel: size 40 gives a scale of 2560, and kerningPairs
    // divides by 64 again.
    int scale = static_cast<int>(std::lround(o.size * 64));
    hb_font_set_scale(f.hb, scale, scale);
    // The font holds its own reference to the face, and the face to the blob, so the local
    // references can go.
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    // Font units become pixels through the em size: an ascender of 800 in a 1000-unit em is 32
    // pixels at size 40. FreeType's descender is negative below the baseline, so it is negated to
    // a positive depth.
    double upem = f.face->units_per_EM;
    f.ascent = f.face->ascender * o.size / upem;
    f.descent = -f.face->descender * o.size / upem;
}

// The font belongs to a cairo context, so each new context needs this call before it measures or
// draws.
void setFont(cairo_t* cr, const FontContext& f, double size) {
    cairo_set_font_face(cr, f.cairoFace);
    cairo_set_font_size(cr, size);
}

// Draws one glyph with its shadow, outline, gradient fill and shine into its cell.
void renderGlyph(const Options& o, const FontContext& f, Glyph& g) {
    const Style& s = o.style;
    // Measuring needs a context, but the cell's size is not known yet, so a 1 x 1 surface stands
    // in and nothing is drawn on it.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* pc = cairo_create(probe);
    setFont(pc, f, o.size);
    cairo_glyph_t cg{g.index, 0, 0};
    cairo_text_extents_t ext;
    cairo_glyph_extents(pc, &cg, 1, &ext);
    // Set before the early return below, so that a space still moves the pen.
    g.advance = static_cast<int>(std::lround(ext.x_advance + s.tracking));
    cairo_destroy(pc);
    cairo_surface_destroy(probe);
    if (ext.width <= 0 || ext.height <= 0) {  // a space
        g.w = g.h = 0;
        return;
    }
    // The outline reaches outlineWidth beyond the ink; the extra pixel leaves room for antialiased
    // edges.
    double grow = s.outlineWidth + 1;
    // The shadow's reach only widens the cell, since the glyph itself stays at 0. With shadowX 3
    // and blur 2 the cell grows 2 to the left and 5 to the right.
    double sx0 = std::min(0.0, s.shadowX) - s.shadowBlur, sx1 = std::max(0.0, s.shadowX) + s.shadowBlur;
    double sy0 = std::min(0.0, s.shadowY) - s.shadowBlur, sy1 = std::max(0.0, s.shadowY) + s.shadowBlur;
    if (s.shadowAlpha <= 0) sx0 = sx1 = sy0 = sy1 = 0;
    // Edges round outwards to whole pixels. With a bearing of 1.5, ink 20 wide, a 2-pixel outline
    // and no shadow, left is floor(-1.5) = -2, right is ceil(24.5) = 25 and the cell is 27 wide.
    // Vertically y grows downwards, so top is negative for ink above the baseline.
    g.left = static_cast<int>(std::floor(ext.x_bearing - grow + sx0));
    g.top = static_cast<int>(std::floor(ext.y_bearing - grow + sy0));
    int right = static_cast<int>(std::ceil(ext.x_bearing + ext.width + grow + sx1));
    int bottom = static_cast<int>(std::ceil(ext.y_bearing + ext.height + grow + sy1));
    g.w = right - g.left;
    g.h = bottom - g.top;
    g.pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, g.w, g.h);
    cairo_t* cr = cairo_create(g.pixels);
    setFont(cr, f, o.size);
    double ox = -g.left, oy = -g.top;  // pen position inside the cell
    // Round joins keep sharp corners within the outline's width; mitred ones could spike past the
    // margin reserved above.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

    // The shadow goes first so that the outline and fill cover it. It is drawn opaque on a surface
    // of its own, which keeps the blur off the glyph and applies the alpha once, even where stroke
    // and fill overlap.
    if (s.shadowAlpha > 0) {
        cairo_surface_t* sh = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, g.w, g.h);
        cairo_t* sc = cairo_create(sh);
        setFont(sc, f, o.size);
        cairo_glyph_t at{g.index, ox + s.shadowX, oy + s.shadowY};
        cairo_glyph_path(sc, &at, 1);
        cairo_set_source_rgba(sc, s.shadow.r, s.shadow.g, s.shadow.b, 1);
        cairo_set_line_join(sc, CAIRO_LINE_JOIN_ROUND);
        // A stroke is centred on its path, so twice the width puts outlineWidth pixels outside the
        // glyph.
        cairo_set_line_width(sc, 2 * s.outlineWidth);
        if (s.outlineWidth > 0) cairo_stroke_preserve(sc);
        cairo_fill(sc);
        cairo_destroy(sc);
        boxBlur(sh, s.shadowBlur);
        cairo_set_source_surface(cr, sh, 0, 0);
        cairo_paint_with_alpha(cr, s.shadowAlpha);
        cairo_surface_destroy(sh);
    }
    cairo_glyph_t at{g.index, ox, oy};
    if (s.outlineWidth > 0) {
        cairo_glyph_path(cr, &at, 1);
        cairo_set_line_width(cr, 2 * s.outlineWidth);
        cairo_set_source_rgb(cr, s.outline.r, s.outline.g, s.outline.b);
        // The preserving call keeps the path for the fill, which closes the middle of wide
        // strokes; the gradient is then painted on top.
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
    }
    // The gradient runs over the cap height, the same for every glyph, so letters match.
    double capTop = oy - f.capHeight, base = oy;
    // Beyond its two ends a cairo gradient repeats the end colour, so descenders take the bottom
    // colour and anything above the cap height the top one.
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, capTop, 0, base);
    cairo_pattern_add_color_stop_rgb(fill, 0, s.fillTop.r, s.fillTop.g, s.fillTop.b);
    cairo_pattern_add_color_stop_rgb(fill, 1, s.fillBottom.r, s.fillBottom.g, s.fillBottom.b);
    cairo_glyph_path(cr, &at, 1);
    cairo_set_source(cr, fill);
    // Keeps the glyph's path, which the shine below uses as its clip.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    if (s.gloss > 0) {
        // Confines the shine rectangle to the glyph's shape. The context is destroyed right
        // afterwards, so the clip is not undone.
        cairo_clip(cr);
        cairo_pattern_t* shine = cairo_pattern_create_linear(0, capTop, 0, capTop + f.capHeight * 0.5);
        cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, s.gloss);
        // The shine fades to 15 % of its strength halfway down the capitals and ends there: gloss
        // 0.4 drops to 0.06.
        cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, s.gloss * 0.15);
        cairo_rectangle(cr, 0, 0, g.w, capTop + f.capHeight * 0.5);
        cairo_set_source(cr, shine);
        cairo_fill(cr);
        cairo_pattern_destroy(shine);
    }
    cairo_destroy(cr);
}

// Places the cells on shelves, tallest first; returns the page height (a multiple of 8).
int packGlyphs(std::vector<Glyph>& glyphs, int pageWidth) {
    // Pointers are sorted instead of the glyphs, so the vector keeps its character order for the
    // .fnt file. The stable sort keeps equal heights in that order too, so the layout is
    // repeatable.
    std::vector<Glyph*> order;
    for (auto& g : glyphs) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(), [](Glyph* a, Glyph* b) { return a->h > b->h; });
    // Empty pixels between cells and along the page edge keep texture filtering from picking up a
    // neighbour; the info line states the same 2.
    const int gap = 2;
    int x = gap, y = gap, shelf = 0;
    for (Glyph* g : order) {
        if (g->w == 0) continue;
        // A cell that passes this fits on an empty shelf, so the wrap below needs no second check.
        // On a 512-pixel page the limit is 508.
        if (g->w + 2 * gap > pageWidth) fail("a glyph is wider than the page; raise --page-width");
        if (x + g->w + gap > pageWidth) {
            y += shelf + gap;
            x = gap;
            shelf = 0;
        }
        g->x = x;
        g->y = y;
        x += g->w + gap;
        shelf = std::max(shelf, g->h);
    }
    // Adding 7 before the integer division rounds up: y 100, shelf 40 and gap 2 make 142, which
    // becomes 144.
    return (y + shelf + gap + 7) / 8 * 8;
}

// Kerning is the change in the first glyph's advance when the second follows it. Each glyph is
// shaped alone and then before each glyph, itself included: 95 + 95 x 95 = 9120 shapings for
// main's set.
std::map<std::pair<unsigned, unsigned>, int> kerningPairs(const FontContext& f,
                                                          const std::vector<Glyph>& glyphs) {
    std::map<std::pair<unsigned, unsigned>, int> out;
    hb_buffer_t* buf = hb_buffer_create();
    auto advanceOfFirst = [&](const std::vector<hb_codepoint_t>& text) {
        // A reset also clears direction, script and language, so they are set again for each text.
        hb_buffer_reset(buf);
        hb_buffer_add_codepoints(buf, text.data(), static_cast<int>(text.size()), 0, -1);
        hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
        hb_buffer_set_script(buf, HB_SCRIPT_LATIN);
        hb_buffer_set_language(buf, hb_language_from_string("en", -1));
        hb_feature_t features[2];
        // Ligatures are turned off so that a pair such as f and i stays two glyphs whose first
        // advance can be read.
        hb_feature_from_string("liga=0", -1, &features[0]);
        hb_feature_from_string("kern=1", -1, &features[1]);
        hb_shape(f.hb, buf, features, 2);
        unsigned n = 0;
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        return n == text.size() ? pos[0].x_advance / 64.0 : 0.0;
    };
    for (const Glyph& a : glyphs) {
        double alone = advanceOfFirst({a.code});
        for (const Glyph& b : glyphs) {
            double paired = advanceOfFirst({a.code, b.code});
            // An advance of 24.0 alone and 21.6 in the pair gives -2.4, stored as -2. Kerning
            // under half a pixel rounds to 0 and is left out. Tracking plays no part, as neither
            // measurement includes it.
            int k = static_cast<int>(std::lround(paired - alone));
            if (k != 0) out[{a.code, b.code}] = k;
        }
    }
    hb_buffer_destroy(buf);
    return out;
}

// Needs the places set by packGlyphs and the height it returned. Cells do not overlap, so painting
// order does not matter.
void writePage(const Options& o, const std::vector<Glyph>& glyphs, int height) {
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, o.pageWidth, height);
    cairo_t* cr = cairo_create(page);
    for (const Glyph& g : glyphs) {
        if (!g.pixels) continue;
        cairo_set_source_surface(cr, g.pixels, g.x, g.y);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    std::string path = o.out + "/" + o.name + ".png";
    if (cairo_surface_write_to_png(page, path.c_str()) != CAIRO_STATUS_SUCCESS) fail("cannot write " + path);
    cairo_surface_destroy(page);
}

void writeFnt(const Options& o, const FontContext& f, const std::vector<Glyph>& glyphs, int height,
              const std::map<std::pair<unsigned, unsigned>, int>& kerning) {
    // Line box: the font's ascent plus descent, with room for the outline.
    int pad = static_cast<int>(std::ceil(o.style.outlineWidth));
    // The baseline's distance from the top of the line; each yoffset is measured from there.
    // Ascent 32 and a 2-pixel outline give base 34, so a cell whose top is -31 gets yoffset 3.
    // With descent 8 the line height is 40 + 4 = 44.
    int base = static_cast<int>(std::lround(f.ascent)) + pad;
    int lineHeight = static_cast<int>(std::lround(f.ascent + f.descent)) + 2 * pad;
    std::ostringstream t;
    std::string face = o.face.empty() ? std::string(f.face->family_name) : o.face;
    t << "info face=\"" << face << "\" size=" << std::lround(o.size)
      << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0"
      << " spacing=2,2 outline=" << std::lround(o.style.outlineWidth) << "\n";
    t << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << o.pageWidth
      << " scaleH=" << height << " pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0\n";
    t << "page id=0 file=\"" << o.name << ".png\"\n";
    // Counts blank glyphs too, since the space needs its entry for the advance.
    t << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        t << "char id=" << g.code << " x=" << g.x << " y=" << g.y << " width=" << g.w
          << " height=" << g.h << " xoffset=" << g.left << " yoffset=" << (g.w ? base + g.top : 0)
          << " xadvance=" << g.advance << " page=0 chnl=15\n";
    }
    t << "kernings count=" << kerning.size() << "\n";
    // The map is ordered by first and then second character, so the same input lists its pairs in
    // the same order.
    for (const auto& [pair, amount] : kerning)
        t << "kerning first=" << pair.first << " second=" << pair.second << " amount=" << amount << "\n";
    std::string path = o.out + "/" + o.name + ".fnt";
    // Binary mode keeps the line ends as plain \n on every platform.
    std::ofstream file(path, std::ios::binary);
    file << t.str();
    // A file that could not be opened is caught here as well, because the write then leaves the
    // stream failed.
    if (!file) fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    Options o = parseArgs(argc, argv);
    FontContext f;
    openFont(o, f);
    std::vector<Glyph> glyphs;
    // Printable ASCII, space to tilde: 95 characters.
    for (unsigned c = 32; c < 127; ++c) {
        Glyph g;
        g.code = c;
        g.index = FT_Get_Char_Index(f.face, c);
        // Index 0 is the font's missing-glyph shape, so the run stops instead of drawing empty
        // boxes.
        if (g.index == 0) fail("the font has no glyph for character " + std::to_string(c));
        glyphs.push_back(g);
    }
    {   // cap height from the ink of 'H', for the fill gradient
        cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* pc = cairo_create(probe);
        setFont(pc, f, o.size);
        cairo_glyph_t cg{FT_Get_Char_Index(f.face, 'H'), 0, 0};
        cairo_text_extents_t ext;
        cairo_glyph_extents(pc, &cg, 1, &ext);
        // The bearing is negative for ink above the baseline. This has to be set before the
        // rendering loop, which spans each gradient over it.
        f.capHeight = -ext.y_bearing;
        cairo_destroy(pc);
        cairo_surface_destroy(probe);
    }
    // The steps depend on each other: rendering sets the cell sizes, packing turns them into
    // places and a page height, and both writers use those.
    for (Glyph& g : glyphs) renderGlyph(o, f, g);
    int height = packGlyphs(glyphs, o.pageWidth);
    auto kerning = kerningPairs(f, glyphs);
    writePage(o, glyphs, height);
    writeFnt(o, f, glyphs, height, kerning);
    std::printf("%-20s %3zu glyphs, %zu kerning pairs, page %d x %d\n", (o.name + ".fnt").c_str(),
                glyphs.size(), kerning.size(), o.pageWidth, height);
    for (Glyph& g : glyphs)
        if (g.pixels) cairo_surface_destroy(g.pixels);
    // Released in reverse order of dependence: the cairo face before the FreeType face it borrows,
    // and that before the library.
    hb_font_destroy(f.hb);
    cairo_font_face_destroy(f.cairoFace);
    FT_Done_Face(f.face);
    FT_Done_FreeType(f.ft);
    return 0;
}
