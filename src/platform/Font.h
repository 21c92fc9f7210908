#pragma once
// Fonts: TrueType/OpenType faces loaded from bytes and known by family name.
//
// Text formats name fonts by family name (`fontName`): a font is found by
// that name once registered. The built-in fonts register themselves on first
// use, the asset store registers the fonts it loads; fromBytes alone
// registers nothing, so loading bytes never changes what a name stands for. Glyphs are rendered
// monochrome (every pixel fully on or off) at whole-pixel pen positions, so
// pixel fonts stay crisp at the sizes they were drawn for and their
// multiples. The program carries one built-in font, the engine's default
// ("font/04B_03__.ttf"), available through `embedded` without any asset
// library.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

enum class FontStyle { REGULAR, BOLD, ITALIC, BOLD_ITALIC };
enum class FontType { DEVICE, EMBEDDED };

class Font {
public:
    /// One rendered glyph: a coverage mask (0 or 1 per pixel) placed at
    /// (pen x + left, baseline - top).
    struct Glyph {
        int advance = 0;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        std::vector<uint8_t> mask;
    };
    /// Vertical metrics of one pixel size, in whole pixels.
    struct Metrics {
        int ascent = 0;
        int descent = 0;  ///< below the baseline, positive
        int lineHeight() const { return ascent + descent; }
    };

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Parses a font file held in memory. Throws
    /// std::runtime_error("Invalid font data") when the bytes are no font.
    static std::shared_ptr<Font> fromBytes(std::vector<uint8_t> bytes);
    /// Registers a font under its family name, replacing an earlier one of that name.
    static void registerFont(const std::shared_ptr<Font>& font);
    /// The registered font of a family name, or null.
    static std::shared_ptr<Font> byName(const std::string& fontName);
    /// All registered fonts.
    static std::vector<std::shared_ptr<Font>> enumerateFonts();
    /// A font built into the program, by asset id ("font/04B_03__.ttf"), or
    /// null. Registered by name on first use.
    static std::shared_ptr<Font> embedded(const std::string& assetId);
    /// The engine's default font (the built-in "font/04B_03__.ttf").
    static std::shared_ptr<Font> defaultFont();
    /// The file bytes of a built-in font (for an asset library that serves
    /// them by id); empty for an id that is not built in.
    static std::vector<uint8_t> embeddedBytes(const std::string& assetId);

    std::string fontName;
    FontStyle fontStyle = FontStyle::REGULAR;
    FontType fontType = FontType::EMBEDDED;

    /// The glyph of a character at a pixel size (sizes below 1 count as 1);
    /// a character the font lacks gives its missing-glyph shape. Cached by
    /// glyph. A picture reaches at most four times the pixel size from the
    /// pen on each side: what a broken font draws beyond that is cut.
    const Glyph& glyph(char32_t c, int pixelSize) const;
    const Metrics& metrics(int pixelSize) const;
    /// Horizontal kerning between two characters at a pixel size, in pixels.
    int kerning(char32_t left, char32_t right, int pixelSize) const;
    bool hasGlyph(char32_t c) const;

private:
    Font() = default;
    struct SizeCache {
        Metrics metrics;
        /// Glyphs by glyph index, so that characters drawn alike (every
        /// character the font lacks) share one picture.
        std::unordered_map<unsigned, Glyph> byIndex;
        std::unordered_map<char32_t, const Glyph*> byChar;
    };
    Glyph render(unsigned index, int pixelSize) const;
    SizeCache& sizeCache(int pixelSize) const;
    void selectSize(int pixelSize) const;

    std::vector<uint8_t> bytes_;
    void* face_ = nullptr;  // FT_Face
    mutable int selectedSize_ = 0;
    mutable std::unordered_map<int, SizeCache> sizes_;
};

}  // namespace platform
