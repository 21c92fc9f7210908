#include "platform/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

using platform::Font;

TEST(Font, DefaultFontIsBuiltInAndRegisteredByName) {
    auto font = Font::embedded("font/04B_03__.ttf");
    ASSERT_TRUE(font);
    EXPECT_EQ(font, Font::defaultFont());
    EXPECT_FALSE(font->fontName.empty());
    EXPECT_EQ(Font::byName(font->fontName), font);
    EXPECT_EQ(Font::embedded("font/other.ttf"), nullptr);
    EXPECT_EQ(Font::byName("No Such Family"), nullptr);
    // Its bytes are the committed font file's and load as the same family.
    const auto bytes = Font::embeddedBytes("font/04B_03__.ttf");
    std::ifstream file(std::string(VORNIK_SOURCE_DIR) + "/assets/font/04B_03__.ttf", std::ios::binary);
    const std::vector<uint8_t> onDisk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, onDisk);
    EXPECT_EQ(Font::fromBytes(bytes)->fontName, font->fontName);
    EXPECT_TRUE(Font::embeddedBytes("font/other.ttf").empty());
}

TEST(Font, BrokenBytesThrowAClearMessage) {
    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}}) {
        try {
            Font::fromBytes(bytes);
            FAIL() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Invalid font data");
        }
    }
}

TEST(Font, TruncatedFontFailsCleanlyOrDrawsWhatItHas) {
    const auto whole = Font::embeddedBytes("font/04B_03__.ttf");
    for (size_t cut : {size_t(12), size_t(200), whole.size() / 2, whole.size() - 1}) {
        std::shared_ptr<Font> font;
        try {
            font = Font::fromBytes(std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(cut)));
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Invalid font data") << cut;
            continue;
        }
        for (char32_t c = 0x20; c < 0x7F; ++c) {
            const auto& g = font->glyph(c, 8);
            EXPECT_EQ(g.mask.size(), size_t(g.width) * size_t(g.height)) << cut;
        }
    }
}

// Loading font bytes registers nothing: what a text format names by family
// stays what was registered, however many fonts of that family are loaded.
TEST(Font, LoadingBytesReplacesNoRegisteredFont) {
    auto def = Font::defaultFont();
    auto copy = Font::fromBytes(Font::embeddedBytes("font/04B_03__.ttf"));
    ASSERT_NE(copy, def);
    EXPECT_EQ(copy->fontName, def->fontName);
    EXPECT_EQ(Font::byName(def->fontName), def);
    const auto all = Font::enumerateFonts();
    EXPECT_EQ(std::count(all.begin(), all.end(), copy), 0);
}

TEST(Font, PixelFontMetricsScaleByWholePixels) {
    auto font = Font::defaultFont();
    EXPECT_EQ(font->metrics(8).lineHeight(), 8);
    EXPECT_EQ(font->metrics(16).lineHeight(), 16);
    EXPECT_EQ(font->glyph('A', 8).advance, 4);
    EXPECT_EQ(font->glyph('A', 16).advance, 8);
    EXPECT_EQ(font->glyph(' ', 8).advance, 4);
}

// The glyphs of the pixel font sit on its 8-pixel grid: at 16 pixels every
// glyph is exactly its 8-pixel picture doubled, with no grey pixel anywhere.
TEST(Font, SixteenPixelGlyphsAreTheEightPixelOnesDoubled) {
    auto font = Font::defaultFont();
    for (char32_t c = 0x21; c < 0x7F; ++c) {
        const auto& g8 = font->glyph(c, 8);
        const auto& g16 = font->glyph(c, 16);
        ASSERT_EQ(g16.width, 2 * g8.width) << char(c);
        ASSERT_EQ(g16.height, 2 * g8.height) << char(c);
        EXPECT_EQ(g16.left, 2 * g8.left) << char(c);
        EXPECT_EQ(g16.top, 2 * g8.top) << char(c);
        bool anyOn = false;
        for (int y = 0; y < g16.height; ++y)
            for (int x = 0; x < g16.width; ++x) {
                const uint8_t v16 = g16.mask[size_t(y * g16.width + x)];
                ASSERT_EQ(v16, g8.mask[size_t((y / 2) * g8.width + x / 2)]) << char(c) << " at " << x << "," << y;
                anyOn |= v16 != 0;
            }
        EXPECT_TRUE(anyOn) << char(c);
    }
}

// The built-in font with its em cut to a 32nd: every outline is 32 times
// its em, as in a broken or hostile font file.
std::vector<uint8_t> oversizedFont() {
    std::vector<uint8_t> bytes = Font::embeddedBytes("font/04B_03__.ttf");
    const int tables = bytes[4] << 8 | bytes[5];
    for (int i = 0; i < tables; ++i) {
        const uint8_t* record = bytes.data() + 12 + 16 * i;
        if (std::string(record, record + 4) != "head") continue;
        const size_t offset = size_t(record[8]) << 24 | size_t(record[9]) << 16 | size_t(record[10]) << 8 | record[11];
        bytes[offset + 18] = 0;  // unitsPerEm = 64
        bytes[offset + 19] = 64;
    }
    return bytes;
}

// Glyph pictures stay within a few times the pixel size around the pen, and
// every character the font lacks shares the one missing-glyph picture.
TEST(Font, GlyphsAreBoundedAndTheMissingGlyphShared) {
    auto font = Font::fromBytes(oversizedFont());
    const int size = 33;
    for (char32_t c : {U'A', U'W', U'@', U'\u4E00'}) {
        const auto& g = font->glyph(c, size);
        EXPECT_GT(g.width, 0);
        EXPECT_LE(g.width, 8 * size);
        EXPECT_LE(g.height, 8 * size);
        EXPECT_GE(g.left, -4 * size);
        EXPECT_LE(g.top, 4 * size);
        EXPECT_EQ(g.mask.size(), size_t(g.width) * size_t(g.height));
    }
    auto def = Font::defaultFont();
    EXPECT_EQ(&def->glyph(U'\u4E00', 16), &def->glyph(U'\u4E01', 16));
    EXPECT_EQ(&def->glyph(U'\u4E00', 16), &def->glyph(U'\uFFFD', 16));
    EXPECT_NE(&def->glyph(U'A', 16), &def->glyph(U'B', 16));
}
