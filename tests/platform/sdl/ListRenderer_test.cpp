// Draw lists through SDL's own software renderer (no window needed) and
// through the platform's rasteriser: the same pixels, and textures
// uploaded once.

#include "platform/sdl/ListRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/DrawList.h"

using namespace platform;

namespace {

constexpr int W = 32, H = 24;
constexpr uint32_t kGrey = 0x808080;

/// 2 x 2: red, green / blue, white.
std::shared_ptr<BitmapData> quadTexture() {
    auto b = std::make_shared<BitmapData>(2, 2, true, 0);
    b->setPixel32(0, 0, 0xFFFF0000u);
    b->setPixel32(1, 0, 0xFF00FF00u);
    b->setPixel32(0, 1, 0xFF0000FFu);
    b->setPixel32(1, 1, 0xFFFFFFFFu);
    return b;
}

/// An SDL software renderer drawing into a surface of the list's size.
class SdlTarget {
public:
    SdlTarget() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (renderer_) lists_ = std::make_unique<sdl::ListRenderer>(renderer_);
    }
    ~SdlTarget() {
        lists_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    bool ok() const { return lists_ != nullptr; }
    sdl::ListRenderer& lists() { return *lists_; }
    uint32_t pixel(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x] | 0xFF000000u;
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl::ListRenderer> lists_;
};

class ListPictures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        list.begin(base, kGrey);
    }
    void quad(const std::shared_ptr<BitmapData>& texture, const DrawQuad& q, BlendMode blend = BlendMode::NORMAL) {
        *list.addQuads(texture, blend, false, nullptr, 1) = q;
    }
    /// Draws the list both ways and expects the same picture; returns ours.
    const BitmapData& drawBoth() {
        sdl.lists().draw(list);
        const BitmapData& ours = list.rasterize();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                EXPECT_EQ(ours.getPixel32(x, y), sdl.pixel(x, y)) << "at " << x << "," << y;
        return ours;
    }

    SdlTarget sdl;
    BitmapData base{W, H, false, 0};
    DrawList list;
};

}  // namespace

TEST_F(ListPictures, ATwoByTwoTileScaledFourTimes) {
    quad(quadTexture(), {Rectangle(0, 0, 2, 2), Matrix(4, 0, 0, 4, 4, 4)});
    const BitmapData& p = drawBoth();
    EXPECT_EQ(p.getPixel32(4, 4), 0xFFFF0000u);
    EXPECT_EQ(p.getPixel32(7, 7), 0xFFFF0000u);
    EXPECT_EQ(p.getPixel32(8, 4), 0xFF00FF00u);
    EXPECT_EQ(p.getPixel32(11, 11), 0xFFFFFFFFu);
    EXPECT_EQ(p.getPixel32(12, 11), 0xFF000000u | kGrey);
    EXPECT_EQ(p.getPixel32(3, 4), 0xFF000000u | kGrey);
}

TEST_F(ListPictures, ColourMultipliersAndAdd) {
    auto t = quadTexture();
    // 0.6 of 255 is 153 exactly, whichever way it is rounded.
    DrawQuad tinted{Rectangle(0, 0, 2, 2), Matrix(2, 0, 0, 2, 0, 0), 0.6f, 1, 0, 1};
    quad(t, tinted);
    quad(t, {Rectangle(0, 0, 2, 2), Matrix(2, 0, 0, 2, 8, 0)}, BlendMode::ADD);
    const BitmapData& p = drawBoth();
    EXPECT_EQ(p.getPixel32(0, 0), 0xFF990000u);
    EXPECT_EQ(p.getPixel32(2, 0), 0xFF00FF00u);
    EXPECT_EQ(p.getPixel32(0, 2), 0xFF000000u);
    EXPECT_EQ(p.getPixel32(2, 2), 0xFF99FF00u);
    // Added to the grey background.
    EXPECT_EQ(p.getPixel32(8, 0), 0xFFFF8080u);
    EXPECT_EQ(p.getPixel32(10, 2), 0xFFFFFFFFu);
}

TEST_F(ListPictures, StretchedTilesMeetWithoutSeams) {
    // Tiles placed the way a tile map places them at a step of 2.5 pixels:
    // each starts on a whole pixel and stretches to the next one's start.
    auto red = std::make_shared<BitmapData>(2, 2, true, 0xFFFF0000u);
    auto blue = std::make_shared<BitmapData>(2, 2, true, 0xFF0000FFu);
    double wx = 1.25;
    for (int k = 0; k < 3; ++k, wx += 2.5) {
        const double x0 = std::floor(wx), width = std::floor(wx + 2.5) - x0;
        quad(k % 2 ? blue : red, {Rectangle(0, 0, 2, 2), Matrix(width / 2, 0, 0, 1.25, x0, 3)});
    }
    const BitmapData& p = drawBoth();
    const uint32_t expected[] = {kGrey, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000, kGrey};
    for (int x = 0; x < 9; ++x) EXPECT_EQ(p.getPixel32(x, 3), 0xFF000000u | expected[x]) << x;
}

TEST_F(ListPictures, SoftwareBaseAndOverlaysInOrder) {
    base.fillRect(Rectangle(0, 0, 4, 4), 0xFF00FF00u);
    list.canvas();  // the software picture below the quads
    quad(quadTexture(), {Rectangle(0, 0, 2, 2), Matrix(2, 0, 0, 2, 2, 2)});
    list.canvas().fillRect(Rectangle(3, 3, 1, 1), 0xFFFFFF00u);  // above them
    const BitmapData& p = drawBoth();
    EXPECT_EQ(p.getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(p.getPixel32(2, 2), 0xFFFF0000u);
    EXPECT_EQ(p.getPixel32(3, 3), 0xFFFFFF00u);
}

TEST(ListRenderer, OneDrawCallPerCommandAndTexturesUploadedOnlyWhenChanged) {
    SdlTarget sdl;
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    BitmapData base(W, H, false, 0);
    DrawList list;
    auto a = quadTexture(), b = quadTexture();
    auto frame = [&] {
        list.begin(base, 0);
        for (auto& t : {a, b, a}) *list.addQuads(t, BlendMode::NORMAL, false, nullptr, 1) = {Rectangle(0, 0, 2, 2), Matrix()};
        sdl.lists().draw(list);
    };
    frame();
    EXPECT_EQ(sdl.lists().drawCalls(), 3);
    EXPECT_EQ(sdl.lists().uploads(), 2);
    frame();
    EXPECT_EQ(sdl.lists().uploads(), 0);
    b->setPixel32(0, 0, 0);
    frame();
    EXPECT_EQ(sdl.lists().uploads(), 1);
}

namespace {

/// A software renderer whose target is wider than the list's picture: the
/// picture is shown in the middle, with bars of kBar pixels on both sides.
/// The target starts with a stale picture, as a back buffer may.
class Letterboxed : public ::testing::Test {
protected:
    static constexpr int kBar = 4;
    static constexpr uint32_t kStale = 0xFFFF00FFu;

    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, W + 2 * kBar, H, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        SDL_RenderSetLogicalSize(renderer_, W, H);
        SDL_FillRect(surface_, nullptr, kStale);
        lists_ = std::make_unique<sdl::ListRenderer>(renderer_);
    }
    void TearDown() override {
        lists_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    uint32_t pixel(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x] | 0xFF000000u;
    }
    void expectBarsBlack() {
        for (int y : {0, H - 1})
            for (int x : {0, kBar - 1, W + kBar, W + 2 * kBar - 1})
                EXPECT_EQ(pixel(x, y), 0xFF000000u) << "bar pixel " << x << "," << y;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl::ListRenderer> lists_;
    BitmapData base{W, H, false, 0};
    DrawList list;
};

}  // namespace

TEST_F(Letterboxed, EveryFrameClearsTheBarsWhateverWayThePictureIsShown) {
    // A picture drawn in software.
    list.begin(base, kGrey);
    list.canvas().fillRect(Rectangle(0, 0, 1, 1), 0xFF00FF00u);
    lists_->draw(list);
    expectBarsBlack();
    EXPECT_EQ(pixel(kBar, 0), 0xFF00FF00u);
    EXPECT_EQ(pixel(kBar + 1, 0), 0xFF000000u | kGrey);

    // Only quads over the background.
    SDL_FillRect(surface_, nullptr, kStale);
    list.begin(base, kGrey);
    *list.addQuads(quadTexture(), BlendMode::NORMAL, false, nullptr, 1) = {Rectangle(0, 0, 2, 2), Matrix()};
    lists_->draw(list);
    expectBarsBlack();
    EXPECT_EQ(pixel(kBar, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel(kBar + 2, 0), 0xFF000000u | kGrey);

    // A whole rasterised picture.
    SDL_FillRect(surface_, nullptr, kStale);
    lists_->show(base);
    expectBarsBlack();
}
