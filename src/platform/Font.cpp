/*
 * Loads TrueType/OpenType faces through FreeType and keeps them in two process-wide maps: one by
 * family name for lookup and one by built-in asset id so each built-in font is parsed once. Each
 * Font owns its file bytes and the face read from them. It keeps a cache per pixel size holding
 * the vertical metrics and the monochrome glyph masks, shared between characters that map to the
 * same glyph index. Every size-dependent call first selects the size on the face, which holds a
 * single current size.
 */
#include "platform/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

namespace platform {

namespace embedded {
extern const uint8_t kDefaultFont[];
extern const std::size_t kDefaultFontSize;
}  // namespace embedded

namespace {

const char* const kDefaultFontAsset = "font/04B_03__.ttf";

// Initialised once, on first use, and thread-safe as a function-local static; a failed start
// throws and is retried on the next call.
FT_Library library() {
    // One library for the whole process; it lives until the process ends so
    // that faces released during static destruction still find it.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("Cannot start the font renderer");
        return l;
    }();
    return lib;
}

// byName maps family name to the registered font; embedded maps built-in asset id to the font
// parsed from it.
struct Registry {
    std::map<std::string, std::shared_ptr<Font>> byName;
    std::map<std::string, std::shared_ptr<Font>> embedded;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Rounds a 26.6 fixed-point value up to whole pixels. For example, 640 gives 10, while 641 gives
// (641 + 63) >> 6 = 11.
int ceil26_6(FT_Pos v) { return int((v + 63) >> 6); }

}  // namespace

// The body runs before bytes_ is destroyed, so the face is released while the memory it was read
// from still exists.
Font::~Font() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

std::shared_ptr<Font> Font::fromBytes(std::vector<uint8_t> bytes) {
    if (bytes.empty()) throw std::runtime_error("Invalid font data");
    std::shared_ptr<Font> font(new Font());
    // The bytes move into the font before the face is made, because a memory face reads from this
    // buffer for its whole life.
    font->bytes_ = std::move(bytes);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library(), font->bytes_.data(), FT_Long(font->bytes_.size()), 0, &face) != 0 || !face)
        throw std::runtime_error("Invalid font data");
    // Stored before the scalable check, so a throw below still releases the face through the
    // font's destructor.
    font->face_ = face;
    if (!FT_IS_SCALABLE(face)) throw std::runtime_error("Invalid font data");
    font->fontName = face->family_name ? face->family_name : "";
    const bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    const bool italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    font->fontStyle = bold && italic ? FontStyle::BOLD_ITALIC
                      : bold         ? FontStyle::BOLD
                      : italic       ? FontStyle::ITALIC
                                     : FontStyle::REGULAR;
    return font;
}

void Font::registerFont(const std::shared_ptr<Font>& font) {
    // A null font is ignored. A second font with the same family name replaces the first in
    // lookups.
    if (font) registry().byName[font->fontName] = font;
}

std::shared_ptr<Font> Font::byName(const std::string& fontName) {
    auto& r = registry().byName;
    auto it = r.find(fontName);
    if (it != r.end()) return it->second;
    // The default font answers to its name before anyone asked for it.
    auto def = defaultFont();
    return def && def->fontName == fontName ? def : nullptr;
}

std::vector<std::shared_ptr<Font>> Font::enumerateFonts() {
    std::vector<std::shared_ptr<Font>> out;
    // Comes out sorted by family name, because the map is ordered.
    for (auto& [name, font] : registry().byName) out.push_back(font);
    return out;
}

std::shared_ptr<Font> Font::embedded(const std::string& assetId) {
    auto& r = registry().embedded;
    auto it = r.find(assetId);
    if (it != r.end()) return it->second;
    std::vector<uint8_t> bytes = embeddedBytes(assetId);
    // An unknown asset id gives null. If fromBytes throws, nothing is cached and the next call
    // tries again.
    if (bytes.empty()) return nullptr;
    auto font = fromBytes(std::move(bytes));
    r[assetId] = font;
    registerFont(font);
    return font;
}

std::shared_ptr<Font> Font::defaultFont() { return embedded(kDefaultFontAsset); }

std::vector<uint8_t> Font::embeddedBytes(const std::string& assetId) {
    if (assetId != kDefaultFontAsset) return {};
    return std::vector<uint8_t>(embedded::kDefaultFont, embedded::kDefaultFont + embedded::kDefaultFontSize);
}

void Font::selectSize(int pixelSize) const {
    // Skips the FreeType call when the face already has this size. Every caller sets its size
    // before reading size-dependent data.
    if (selectedSize_ == pixelSize) return;
    FT_Set_Pixel_Sizes(static_cast<FT_Face>(face_), 0, FT_UInt(pixelSize));
    selectedSize_ = pixelSize;
}

Font::SizeCache& Font::sizeCache(int pixelSize) const {
    auto it = sizes_.find(pixelSize);
    if (it != sizes_.end()) return it->second;
    selectSize(pixelSize);
    auto face = static_cast<FT_Face>(face_);
    SizeCache cache;
    cache.metrics.ascent = ceil26_6(face->size->metrics.ascender);
    cache.metrics.descent = ceil26_6(-face->size->metrics.descender);
    // Keeps the line height positive when a font reports no vertical extent, for example an ascent
    // of pixelSize and a descent of 0.
    if (cache.metrics.ascent + cache.metrics.descent <= 0) cache.metrics.ascent = pixelSize;
    // Elements of the unordered_map keep their address across later insertions, so references
    // returned from here stay valid.
    return sizes_.emplace(pixelSize, std::move(cache)).first->second;
}

const Font::Metrics& Font::metrics(int pixelSize) const { return sizeCache(std::max(1, pixelSize)).metrics; }

bool Font::hasGlyph(char32_t c) const { return FT_Get_Char_Index(static_cast<FT_Face>(face_), FT_ULong(c)) != 0; }

const Font::Glyph& Font::glyph(char32_t c, int pixelSize) const {
    pixelSize = std::max(1, pixelSize);
    SizeCache& cache = sizeCache(pixelSize);
    auto known = cache.byChar.find(c);
    // A character seen before goes straight to its glyph without asking FreeType for its index.
    if (known != cache.byChar.end()) return *known->second;
    const FT_UInt index = FT_Get_Char_Index(static_cast<FT_Face>(face_), FT_ULong(c));
    auto it = cache.byIndex.find(index);
    // Characters the font lacks all map to index 0, so they share one rendered glyph.
    if (it == cache.byIndex.end()) it = cache.byIndex.emplace(index, render(index, pixelSize)).first;
    // The pointer into byIndex stays valid because elements of the unordered_map do not move.
    cache.byChar.emplace(c, &it->second);
    return it->second;
}

Font::Glyph Font::render(unsigned index, int pixelSize) const {
    selectSize(pixelSize);
    auto face = static_cast<FT_Face>(face_);
    Glyph g;
    // The outlines of a pixel font sit on the pixel grid: no hinting (which
    // would move them), monochrome rendering (no grey edges).
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_TARGET_MONO) != 0) return g;
    const FT_GlyphSlot slot = face->glyph;
    // The advance is in 26.6 units and is rounded to the nearest pixel, so 448 gives 7.
    g.advance = int(std::lround(double(slot->advance.x) / 64.0));

    auto readMask = [&g](const FT_Bitmap& bm) {
        g.width = int(bm.width);
        g.height = int(bm.rows);
        g.mask.assign(size_t(g.width) * size_t(g.height), 0);
        for (int y = 0; y < g.height; ++y) {
            const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
            for (int x = 0; x < g.width; ++x) {
                // Mono rows pack 8 pixels per byte, leftmost in the high bit. Other modes count a
                // pixel as set from half coverage (128) up.
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    g.mask[size_t(y) * size_t(g.width) + size_t(x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
                else g.mask[size_t(y) * size_t(g.width) + size_t(x)] = row[x] >= 128 ? 1 : 0;
            }
        }
    };

    // The pixels the outline may cover, against the window a glyph may fill.
    const int limit = 4 * pixelSize;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        const int left = int(box.xMin >> 6), right = int((box.xMax + 63) >> 6);
        const int bottom = int(box.yMin >> 6), top = int((box.yMax + 63) >> 6);
        // With pixelSize 8 the window is -32..32 pixels from the pen; an outline whose box reaches
        // beyond it on any side goes through the clipped path.
        if (left < -limit || right > limit || bottom < -limit || top > limit) {
            // Too large: only the part inside the window is drawn, into a bitmap of that size.
            const int x0 = std::max(left, -limit), x1 = std::min(right, limit);
            const int y0 = std::max(bottom, -limit), y1 = std::min(top, limit);
            // Nothing of the outline lies inside the window, so the glyph keeps its advance but
            // has no picture.
            if (x1 <= x0 || y1 <= y0) return g;
            FT_Bitmap bm{};
            bm.width = unsigned(x1 - x0);
            bm.rows = unsigned(y1 - y0);
            // Row stride in bytes for one bit per pixel, rounded up; a width of 9 needs 2 bytes.
            bm.pitch = (x1 - x0 + 7) / 8;
            bm.pixel_mode = FT_PIXEL_MODE_MONO;
            bm.num_grays = 2;
            std::vector<unsigned char> bits(size_t(bm.pitch) * bm.rows, 0);
            bm.buffer = bits.data();
            // Moves the window's lower-left corner to the bitmap origin; the shift is in 26.6
            // units, hence the factor of 64.
            FT_Outline_Translate(&slot->outline, -FT_Pos(x0) * 64, -FT_Pos(y0) * 64);
            if (FT_Outline_Get_Bitmap(library(), &slot->outline, &bm) != 0) return g;
            g.left = x0;
            // top is measured upward from the baseline, so the window's upper edge y1 becomes the
            // glyph's top.
            g.top = y1;
            readMask(bm);
            return g;
        }
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    // The limit allows twice the window, the same 8 * pixelSize span the clipped outline path
    // allows.
    if (int(bm.width) > 2 * limit || int(bm.rows) > 2 * limit) return g;  // a huge embedded bitmap: not drawn
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    readMask(bm);
    return g;
}

int Font::kerning(char32_t left, char32_t right, int pixelSize) const {
    auto face = static_cast<FT_Face>(face_);
    if (!FT_HAS_KERNING(face)) return 0;
    // FT_Get_Kerning scales its result by the face's current size, so the size is selected first.
    selectSize(std::max(1, pixelSize));
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(left)), FT_Get_Char_Index(face, FT_ULong(right)),
                       FT_KERNING_DEFAULT, &k) != 0)
        return 0;
    // Rounded from 26.6 units to the nearest whole pixel.
    return int(std::lround(double(k.x) / 64.0));
}

}  // namespace platform
