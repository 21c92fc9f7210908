// What decoding a picture holds in memory at most.

#include <gtest/gtest.h>

#include "platform/Png.h"
#include "support/Allocations.h"

TEST(PngAllocation, DecodingHoldsOneCopyOfThePixels) {
    const int side = 2048;
    platform::BitmapData picture(side, side, true, 0xFF336699);
    picture.setPixel32(side - 1, side - 1, 0x80FF0000);
    const std::vector<uint8_t> png = platform::encodePng(picture);
    const long long pixelBytes = 4LL * side * side;

    std::shared_ptr<platform::BitmapData> decoded;
    const long long peak = testsupport::peakBytesOf([&] { decoded = platform::decodePng(png.data(), png.size()); });
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->getPixel32(side - 1, side - 1), 0x80FF0000u);
    EXPECT_EQ(decoded->getPixel32(0, 0), 0xFF336699u);
    // The bitmap itself and the row table; no second copy of the pixels.
    EXPECT_LT(peak, pixelBytes + pixelBytes / 8) << peak;
}
