// The text in the game's pictures stands out from the fill it is written
// on: at least 3:1 by relative-luminance contrast (the measure of the web's
// accessibility guidelines), in the four win pictures and in the player
// rows of the instructions, pad hints included.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Png.h"

namespace {

double channel(uint32_t v) {
    const double c = double(v & 0xFF) / 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

/// Relative luminance of 0xRRGGBB.
double luminance(uint32_t rgb) {
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

double contrast(uint32_t a, uint32_t b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Area {
    int x0, y0, x1, y1;  // x1, y1 exclusive
};

/// What a text area of a picture reads as.
struct Reading {
    uint32_t fill = 0;    // the area's most common colour
    int textPixels = 0;   // pixels that are neither fill nor outline
    double lowest = 1e9;  // the lowest contrast of a text colour against the fill
    uint32_t worst = 0;   // that colour
};

/// The text of an area: every opaque pixel in it that is neither the area's
/// fill (its most common colour) nor the outline drawn round the letters
/// (the darkest colour of the whole picture).
Reading read(const platform::BitmapData& picture, const Area& area) {
    uint32_t outline = 0;
    double darkest = 2;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const uint32_t p = picture.getPixel32(x, y);
            if (p >> 24 == 0xFF && luminance(p & 0xFFFFFF) < darkest) {
                darkest = luminance(p & 0xFFFFFF);
                outline = p & 0xFFFFFF;
            }
        }
    std::map<uint32_t, int> counts;
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x) {
            const uint32_t p = picture.getPixel32(x, y);
            if (p >> 24 == 0xFF) ++counts[p & 0xFFFFFF];
        }
    Reading r;
    int most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most) most = n, r.fill = colour;
    for (const auto& [colour, n] : counts) {
        if (colour == r.fill || colour == outline) continue;
        r.textPixels += n;
        if (contrast(colour, r.fill) < r.lowest) r.lowest = contrast(colour, r.fill), r.worst = colour;
    }
    return r;
}

std::shared_ptr<platform::BitmapData> picture(const std::string& name) {
    return platform::loadPng(std::string(VORNIK_SOURCE_DIR) + "/assets/graphics/" + name);
}

std::string hex(uint32_t rgb) {
    std::ostringstream s;
    s << std::hex << rgb;
    return s.str();
}

}  // namespace

TEST(TextContrast, EveryTextReachesThreeToOneOnItsFill) {
    // Each area holds text only, between the pictures and marks beside it.
    std::vector<std::pair<std::string, Area>> areas;
    for (int i = 0; i < 4; ++i)  // between the figure and the player's mark, inside the frame
        areas.push_back({std::string("p").append(std::to_string(i)).append("Wins.png"), {48, 8, 176, 88}});
    for (int i = 0; i < 4; ++i) {  // a player's row right of its figure, orb and mark
        const int y = 60 + 45 * i;
        areas.push_back({"instructions.png", {80, y + 2, 328, y + 40}});
    }
    for (const auto& [name, area] : areas) {
        SCOPED_TRACE(name + " at " + std::to_string(area.x0) + "," + std::to_string(area.y0));
        auto bitmap = picture(name);
        ASSERT_NE(bitmap, nullptr);
        const Reading r = read(*bitmap, area);
        EXPECT_GT(r.textPixels, 200);  // there is text to read
        EXPECT_GE(r.lowest, 3.0) << hex(r.worst) << " on " << hex(r.fill);
    }
}

TEST(TextContrast, TheMeasureMatchesKnownPairs) {
    EXPECT_NEAR(contrast(0xFFFFFF, 0x000000), 21, 1e-9);
    EXPECT_NEAR(contrast(0x777777, 0xFFFFFF), 4.48, 0.01);
    // The win picture of player 2 as it was: yellow and amber on orange.
    EXPECT_NEAR(contrast(0xFFD34D, 0xE69F00), 1.57, 0.01);
    EXPECT_NEAR(contrast(0xF59A23, 0xE69F00), 1.02, 0.01);
}
