/*
 * Checks the repeating backdrop: how large its canvas is for each repeating direction, that its
 * buffers hold exactly what a canvas filled by fillTexture holds, how the texture wraps across the
 * screen for any position, camera and scroll factor, and the errors and empty drawing for a
 * missing or zero-size texture. Each test starts from a 352 × 352 screen in buffer mode. The
 * marked 64 × 32 texture stores each pixel's own column in the green byte and its row in the blue
 * byte, so one probe of the screen tells which texture pixel landed there.
 */
#include "vornik/graphics/Backdrop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/Lib.h"
#include "platform/geom.h"
#include "support/Thrown.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Canvas.h"

using testsupport::thrownMessage;
using vornik::VNK;
using vornik::graphics::Backdrop;

namespace {

class BackdropTest : public ::testing::Test {
protected:
    // The backdrop sizes its canvas from VNK::width and VNK::height, as the 3990 × 9 case shows,
    // so each test needs a known screen. Buffer mode is needed because a canvas in hardware mode
    // holds no buffers at all.
    void SetUp() override {
        VNK::width = VNK::height = 352;
        VNK::renderMode = vornik::RenderMode::BUFFER;
    }

    /// 64x32, every pixel naming its own column and row.
    static std::shared_ptr<platform::BitmapData> texture() {
        auto t = std::make_shared<platform::BitmapData>(64, 32, true, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) t->setPixel32(x, y, 0xFF000000u | uint32_t(x << 8) | uint32_t(y));
        return t;
    }
    // columnAt and rowAt decode which texture column and row a probed pixel came from.
    static int columnAt(const platform::BitmapData& b, int x, int y) { return int((b.getPixel32(x, y) >> 8) & 0xFF); }
    static int rowAt(const platform::BitmapData& b, int x, int y) { return int(b.getPixel32(x, y) & 0xFF); }
};

// A modulo that never goes negative for positive n: wrap(-70, 64) is -6 + 64 = 58.
int wrap(int v, int n) { return ((v % n) + n) % n; }

}  // namespace

TEST_F(BackdropTest, CanvasIsOneScreenLargerInEachRepeatingDirection) {
    Backdrop both(texture());
    // 416 = 352 + 64 and 384 = 352 + 32: the screen plus one texture width or height in each
    // repeating direction.
    EXPECT_EQ(both.get_width(), 416);
    EXPECT_EQ(both.get_height(), 384);
    EXPECT_TRUE(both.blit);
    Backdrop onlyY(texture(), false, true);
    // Without horizontal repeat the width stays the texture's own 64.
    EXPECT_EQ(onlyY.get_width(), 64);
    EXPECT_EQ(onlyY.get_height(), 384);
    // The texture repeats from the canvas's top-left corner.
    EXPECT_EQ(both.getPixel32(64 * 5 + 7, 32 * 9 + 3), 0xFF000000u | (7u << 8) | 3u);
}

TEST_F(BackdropTest, HoldsExactlyWhatTheCanvasTexturedFillDraws) {
    // Odd sizes, see-through pixels, and a canvas wider than one of its buffers.
    auto odd = std::make_shared<platform::BitmapData>(23, 5, true, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 23; ++x)
            odd->setPixel32(x, y,
                            uint32_t(x * 11) << 24 | uint32_t(x * 7 + y * 40) << 16 | uint32_t(y * 50) << 8 | 0x5Au);
    struct Case {
        std::shared_ptr<platform::BitmapData> texture;
        int screenWidth, screenHeight;
        bool repeatX, repeatY;
    };
    // In the last case 3990 + 23 = 4013 columns exceed the 4000-pixel limit of a buffer, so both
    // objects must split into the same two buffers.
    for (const Case& c :
         {Case{texture(), 352, 352, true, true}, Case{odd, 352, 352, true, true}, Case{odd, 352, 352, false, true},
          Case{odd, 352, 352, true, false}, Case{odd, 3990, 9, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.texture->width() << " " << c.screenWidth << " " << c.repeatX << c.repeatY);
        VNK::width = c.screenWidth;
        VNK::height = c.screenHeight;
        Backdrop backdrop(c.texture, c.repeatX, c.repeatY);
        vornik::graphics::Canvas filled(backdrop.get_width(), backdrop.get_height());
        filled.fillTexture(platform::Rectangle(0, 0, filled.get_width(), filled.get_height()), c.texture);
        ASSERT_EQ(backdrop.buffers().size(), filled.buffers().size());
        for (size_t i = 0; i < filled.buffers().size(); ++i) {
            const platform::BitmapData& a = *backdrop.buffers()[i];
            const platform::BitmapData& b = *filled.buffers()[i];
            ASSERT_EQ(a.width(), b.width());
            ASSERT_EQ(a.height(), b.height());
            // Raw pixel words are compared, so any difference in colour or alpha handling shows
            // up.
            ASSERT_TRUE(std::equal(a.data(), a.data() + size_t(a.width()) * size_t(a.height()), b.data()))
                << "buffer " << i;
        }
    }
}

TEST_F(BackdropTest, CoversTheScreenWithTheWrappedTextureAtAnyCamera) {
    Backdrop b(texture());
    b.set_x(70);
    platform::BitmapData screen(352, 352, true, 0);
    for (const platform::Point camera :
         {platform::Point(0, 0), platform::Point(0, 17), platform::Point(-5, 3), platform::Point(1000, -999)}) {
        screen.fillRect(screen.rect(), 0);
        b.render(screen, platform::Point(0, 0), camera);
        if (camera.x == 0) {
            // With camera x 0, screen column 0 shows texture column wrap(0 - 70, 64) = 58.
            EXPECT_EQ(columnAt(screen, 0, 0), 58) << camera.y;
        }
        // ox and oy are where texture column and row 0 fall on the screen. For camera (1000, -999)
        // they are -930 and 999, and wrap brings both back into the texture.
        const int ox = 70 - int(camera.x), oy = -int(camera.y);
        for (int y = 0; y < 352; ++y)
            for (int x = 0; x < 352; ++x) {
                // An opaque alpha at every pixel proves the canvas covers the whole screen at each
                // camera.
                ASSERT_EQ(screen.getPixel32(x, y) >> 24, 0xFFu) << x << "," << y;
                ASSERT_EQ(columnAt(screen, x, y), wrap(x - ox, 64)) << x << "," << y << " camera " << camera.x;
                ASSERT_EQ(rowAt(screen, x, y), wrap(y - oy, 32)) << x << "," << y << " camera " << camera.y;
            }
    }
    EXPECT_EQ(b.get_x(), 70);  // the position survives the draw
}

TEST_F(BackdropTest, WrapsOnlyTheRepeatingDirectionsAndHonoursScroll) {
    struct Case {
        double x;
        bool repeatX;
        double scrollX, cameraX;
        int drawnAt;  // screen column of texture column 0
    };
    const Case cases[] = {
        {70, true, 1, 0, -58}, {-70, true, 1, 0, -6},    {0, true, 1, 0, 0},
        {64, true, 1, 0, 0},   {0, true, 0.5, 100, -50}, {20, false, 1, 0, 20},
    };
    for (const Case& c : cases) {
        Backdrop b(texture(), c.repeatX, false);
        b.set_x(c.x);
        b.scrollX = c.scrollX;
        platform::BitmapData screen(200, 40, true, 0);
        b.render(screen, platform::Point(0, 0), platform::Point(c.cameraX, 0));
        // Column 0 of the texture lands at drawnAt (and every 64 pixels after it when repeating).
        const int probe = c.drawnAt >= 0 ? c.drawnAt : c.drawnAt + 64;
        EXPECT_EQ(columnAt(screen, probe, 0), 0) << c.x << " scroll " << c.scrollX;
        if (!c.repeatX) {
            // Without repeat, the single copy has nothing drawn just before it or just after its
            // 64 columns.
            EXPECT_EQ(screen.getPixel32(c.drawnAt - 1, 0), 0u);
            EXPECT_EQ(screen.getPixel32(c.drawnAt + 64, 0), 0u);
        }
    }
}

TEST_F(BackdropTest, MissingTextureIsAClearErrorNamingTheAssetAndWhy) {
    EXPECT_EQ(thrownMessage([] { Backdrop b(std::shared_ptr<platform::BitmapData>{}); }),
              "Backdrop texture is missing.");
    EXPECT_EQ(thrownMessage([] { Backdrop b(std::string("graphics/none.png")); }),
              "Backdrop texture is missing: graphics/none.png");
    // A picture the store has but cannot decode: the store's reason follows.
    auto lib = std::make_shared<platform::MemoryAssetLibrary>();
    // The bytes are registered as an image but are not a PNG, so the store finds the asset and
    // fails to decode it.
    lib->add("graphics/bad.png", platform::AssetType::IMAGE, {'G', 'I', 'F'});
    platform::Assets::registerLibrary("backdrop-test", lib);
    // The failure is traced, so a no-op handler keeps the test quiet; the handler it replaced is
    // put back afterwards.
    auto quiet = platform::Lib::setTraceHandler([](const std::string&) {});
    EXPECT_EQ(thrownMessage([] { Backdrop b(std::string("graphics/bad.png")); }),
              "Backdrop texture is missing: graphics/bad.png (Invalid PNG image: not a PNG file)");
    platform::Lib::setTraceHandler(quiet);
    // Unregistering keeps this library out of every later test.
    platform::Assets::unregisterLibrary("backdrop-test");
}

TEST_F(BackdropTest, ZeroSizeTextureNeitherDividesByZeroNorDraws) {
    auto t = texture();
    t->dispose();  // a bitmap without pixels: 0 x 0
    Backdrop b(t);
    b.set_x(70);
    b.set_y(-3);
    platform::BitmapData screen(16, 16, true, 0);
    // The nonzero position and camera would have to be wrapped by a texture of size 0 × 0; the
    // screen must stay fully transparent.
    b.render(screen, platform::Point(0, 0), platform::Point(5, 5));
    EXPECT_EQ(screen.getPixel32(0, 0), 0u);
}
