// Draw lists through SDL's own software renderer (no window needed) and
// through the platform's rasteriser: the same pixels, and textures
// uploaded once.

#include "platform/sdl/ListRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/DrawList.h"

using namespace platform;

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ under AddressSanitizer, while Clang reports it only through
// __has_feature; either branch sets the same macro, so kAddressSanitizer below is true for both
// compilers.
#define LIST_RENDERER_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LIST_RENDERER_TEST_ASAN 1
#endif
#endif
#ifdef LIST_RENDERER_TEST_ASAN
// Read by the OpenGL test, which skips itself in a sanitizer build.
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

namespace {

// Every surface, base bitmap and list shares this W x H size, so drawBoth can compare the two
// pictures pixel for pixel with no scaling.
constexpr int W = 32, H = 24;
// Background passed to DrawList::begin; it carries no alpha byte, so tests expect 0xFF000000 |
// kGrey wherever no quad reaches.
constexpr uint32_t kGrey = 0x808080;

/// 2 x 2: red, green / blue, white.
std::shared_ptr<BitmapData> quadTexture() {
    // Starts fully transparent, then each of the four texels is set with alpha 0xFF, so no texel
    // is partly see-through.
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
    // The software renderer draws straight into the ARGB8888 surface, so no window or video driver
    // is needed; if either creation fails, lists_ stays null and ok() reports false.
    SdlTarget() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (renderer_) lists_ = std::make_unique<sdl::ListRenderer>(renderer_);
    }
    // The ListRenderer was built on renderer_, so it is released first, then the renderer, then
    // the surface the renderer draws into.
    ~SdlTarget() {
        lists_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    bool ok() const { return lists_ != nullptr; }
    sdl::ListRenderer& lists() { return *lists_; }
    // Reads the surface memory directly: rows are pitch bytes apart, which may be more than W * 4.
    // Alpha is forced to 0xFF so that only the colour channels take part in comparisons.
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
    // ASSERT in SetUp stops the test before any drawing when no renderer could be made; begin then
    // starts every test's list on base cleared to kGrey.
    void SetUp() override {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        list.begin(base, kGrey);
    }
    // Adds a command holding one quad and fills it with q; texture and blend mode belong to the
    // command, so each call makes a separate command.
    void quad(const std::shared_ptr<BitmapData>& texture, const DrawQuad& q, BlendMode blend = BlendMode::NORMAL) {
        *list.addQuads(texture, blend, false, nullptr, 1) = q;
    }
    /// Draws the list both ways and expects the same picture; returns ours.
    const BitmapData& drawBoth() {
        // SDL draws first, then rasterize draws the same list in software. Pixels are checked with
        // EXPECT rather than ASSERT, so every mismatch is reported with its position.
        sdl.lists().draw(list);
        const BitmapData& ours = list.rasterize();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) EXPECT_EQ(ours.getPixel32(x, y), sdl.pixel(x, y)) << "at " << x << "," << y;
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

// Multipliers 0.6, 1 and 0 on red, green and blue, with alpha 1. At scale 2 each texel covers 2 x
// 2 pixels: red becomes 0x99, blue becomes black, and white at (2,2) becomes 0x99FF00.
TEST_F(ListPictures, ColourMultipliersAndAdd) {
    auto t = quadTexture();
    // 0.6 of 255 is 153 exactly, whichever way it is rounded.
    DrawQuad tinted{Rectangle(0, 0, 2, 2), Matrix(2, 0, 0, 2, 0, 0), 0.6f, 1, 0, 1};
    quad(t, tinted);
    // The ADD copy sits at x 8. Red plus grey 0x808080 saturates to 0xFF8080, and white at (10,2)
    // stays white.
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
    // Trace: wx 1.25 gives x0 1 and width 2 (red, x 1..2); 3.75 gives x0 3 and width 3 (blue, x
    // 3..5); 6.25 gives x0 6 and width 2 (red, x 6..7). The horizontal scale is width / 2 because
    // the texture is 2 wide.
    double wx = 1.25;
    for (int k = 0; k < 3; ++k, wx += 2.5) {
        const double x0 = std::floor(wx), width = std::floor(wx + 2.5) - x0;
        quad(k % 2 ? blue : red, {Rectangle(0, 0, 2, 2), Matrix(width / 2, 0, 0, 1.25, x0, 3)});
    }
    const BitmapData& p = drawBoth();
    // x 0 and x 8 fall outside all three tiles; blue fills x 3..5 with no gap or overlap at 3 and
    // 6.
    const uint32_t expected[] = {kGrey, 0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000, kGrey};
    for (int x = 0; x < 9; ++x) EXPECT_EQ(p.getPixel32(x, 3), 0xFF000000u | expected[x]) << x;
}

TEST_F(ListPictures, SoftwareBaseAndOverlaysInOrder) {
    // canvas() paints the list's software picture. The fill made after the quad is expected on top
    // of it, so the list must keep software drawing and quads in the order they were added.
    list.canvas().fillRect(Rectangle(0, 0, 4, 4), 0xFF00FF00u);  // the software picture below the quads
    quad(quadTexture(), {Rectangle(0, 0, 2, 2), Matrix(2, 0, 0, 2, 2, 2)});
    list.canvas().fillRect(Rectangle(3, 3, 1, 1), 0xFFFFFF00u);  // above them
    const BitmapData& p = drawBoth();
    EXPECT_EQ(p.getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_EQ(p.getPixel32(2, 2), 0xFFFF0000u);
    EXPECT_EQ(p.getPixel32(3, 3), 0xFFFFFF00u);
}

// a and b are distinct textures with equal pixels, drawn a, b, a: three commands give three draw
// calls but two uploads, because a is reused within the frame. uploads() covers only the latest
// draw, so an unchanged second frame uploads nothing, and after b changes, only b is sent again.
TEST(ListRenderer, OneDrawCallPerCommandAndTexturesUploadedOnlyWhenChanged) {
    SdlTarget sdl;
    ASSERT_TRUE(sdl.ok()) << SDL_GetError();
    BitmapData base(W, H, false, 0);
    DrawList list;
    auto a = quadTexture(), b = quadTexture();
    // Each frame restarts the list on a black background and adds the same three commands.
    auto frame = [&] {
        list.begin(base, 0);
        for (auto& t : {a, b, a})
            *list.addQuads(t, BlendMode::NORMAL, false, nullptr, 1) = {Rectangle(0, 0, 2, 2), Matrix()};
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

    // The surface is 2 * kBar wider than the picture. With logical size W x H the scale is
    // min(40/32, 24/24) = 1, so SDL centres the 32-wide picture and leaves 4-pixel bars on each
    // side. kStale paints the whole surface first, so bars that are not cleared show up.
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
    // Checks both edge columns of each bar (x 0 and kBar - 1 on the left, W + kBar and the last
    // column on the right) in the top and bottom rows.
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
    // The picture starts at x = kBar; only its first pixel was filled, so the next one shows the
    // grey background.
    EXPECT_EQ(pixel(kBar, 0), 0xFF00FF00u);
    EXPECT_EQ(pixel(kBar + 1, 0), 0xFF000000u | kGrey);

    // Only quads over the background.
    SDL_FillRect(surface_, nullptr, kStale);
    list.begin(base, kGrey);
    *list.addQuads(quadTexture(), BlendMode::NORMAL, false, nullptr, 1) = {Rectangle(0, 0, 2, 2), Matrix()};
    // Repainting the stale colour before each draw makes every case prove on its own that the bars
    // are cleared.
    lists_->draw(list);
    expectBarsBlack();
    EXPECT_EQ(pixel(kBar, 0), 0xFFFF0000u);
    // The identity-matrix quad covers x 0..1 of the picture, so picture x 2 (surface kBar + 2) is
    // background.
    EXPECT_EQ(pixel(kBar + 2, 0), 0xFF000000u | kGrey);

    // A whole rasterised picture.
    SDL_FillRect(surface_, nullptr, kStale);
    // show takes a finished bitmap rather than a list, the third way of presenting a picture.
    lists_->show(base);
    expectBarsBlack();
}

namespace {

/// SCREEN quads: an opaque texel, a half transparent one, a transparent
/// one with colour, and the first two again tinted and faded by the quad.
void screenQuads(DrawList& list, BlendMode blend = BlendMode::SCREEN) {
    // Texel 0 is opaque, texel 1 is white at alpha 0x80, and clear is white at alpha 0; each case
    // blends differently under SCREEN.
    auto t = std::make_shared<BitmapData>(2, 1, true, 0);
    t->setPixel32(0, 0, 0xFF3060C0u);
    t->setPixel32(1, 0, 0x80FFFFFFu);
    auto clear = std::make_shared<BitmapData>(1, 1, true, 0x00FFFFFFu);
    // Two quads in one command share the texture and blend mode.
    DrawQuad* q = list.addQuads(t, blend, false, nullptr, 2);
    q[0] = {Rectangle(0, 0, 2, 1), Matrix(2, 0, 0, 2, 0, 0)};
    // The second quad keeps red at 1, cuts green to 0.6 and blue to 0.2, and fades to alpha 0.4.
    q[1] = {Rectangle(0, 0, 2, 1), Matrix(2, 0, 0, 2, 0, 2), 1, 0.6f, 0.2f, 0.4f};
    *list.addQuads(clear, blend, false, nullptr, 1) = {Rectangle(0, 0, 1, 1), Matrix(2, 0, 0, 2, 4, 0)};
}

}  // namespace

// Both targets use the software renderer. The SCREEN list must come out pixel-identical to the
// same quads drawn with ADD.
TEST(ScreenBlend, WhereTheRendererRefusesTheComposedModeScreenIsDrawnAsAdd) {
    SdlTarget screen, add;  // SDL's software renderer takes no composed modes
    ASSERT_TRUE(screen.ok() && add.ok()) << SDL_GetError();
    BitmapData base(W, H, false, 0);
    DrawList list;
    list.begin(base, kGrey);
    screenQuads(list);
    screen.lists().draw(list);
    EXPECT_EQ(screen.lists().screenBlend(), sdl::ListRenderer::ScreenBlend::Add);

    list.begin(base, kGrey);
    screenQuads(list, BlendMode::ADD);
    add.lists().draw(list);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) EXPECT_EQ(screen.pixel(x, y), add.pixel(x, y)) << x << "," << y;
}

TEST(ScreenBlend, ARendererThatTakesTheComposedModeBlendsAsTheRasteriser) {
    // The system's OpenGL driver leaves allocations behind when SDL unloads
    // it, which LeakSanitizer reports against an unknown module.
    if (kAddressSanitizer) GTEST_SKIP() << "the OpenGL driver's own leaks fail a sanitizer build";
    // An OpenGL renderer without a display, where the machine offers one.
    if (SDL_VideoInit("offscreen") != 0) GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
    // Destruction runs even when a later GTEST_SKIP returns early: renderer, then window, then the
    // video subsystem.
    struct Quit {
        SDL_Window* window = nullptr;
        SDL_Renderer* renderer = nullptr;
        ~Quit() {
            if (renderer) SDL_DestroyRenderer(renderer);
            if (window) SDL_DestroyWindow(window);
            SDL_VideoQuit();
        }
    } sdl;
    sdl.window = SDL_CreateWindow("", 0, 0, W, H, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (sdl.window) sdl.renderer = SDL_CreateRenderer(sdl.window, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl.renderer) GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
    BitmapData base(W, H, false, 0);
    DrawList list;
    list.begin(base, kGrey);
    screenQuads(list);
    {
        // Scoped so that the ListRenderer is gone before the renderer's pixels are read back.
        sdl::ListRenderer lists(sdl.renderer);
        lists.draw(list);
        EXPECT_EQ(lists.screenBlend(), sdl::ListRenderer::ScreenBlend::Composed);
    }
    std::vector<uint32_t> shown(size_t(W) * H);
    ASSERT_EQ(SDL_RenderReadPixels(sdl.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), W * 4), 0);
    const BitmapData& ours = list.rasterize();
    // The quads cover a 6 x 4 block: the two textured quads span x 0..3 over y 0..1 and y 2..3,
    // and the clear quad spans x 4..5. Each colour channel may differ by 2 from the rasteriser;
    // alpha is not compared.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            for (int shift : {16, 8, 0}) {
                const int a = int(shown[size_t(y) * W + size_t(x)] >> shift & 0xFF);
                const int b = int(ours.getPixel32(x, y) >> shift & 0xFF);
                EXPECT_NEAR(a, b, 2) << "at " << x << "," << y << " channel " << shift;
            }
}

TEST(ScreenBlend, TheRenderersAnswerToTheComposedModeChoosesHowScreenIsDrawn) {
    for (const bool takesComposed : {true, false}) {
        SCOPED_TRACE(takesComposed ? "composed mode taken" : "composed mode refused");
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        std::vector<SDL_BlendMode> asked;
        {
            // The callback replaces the renderer's blend-mode setter: 0 accepts, -1 refuses. When
            // refusing, it refuses only the composed SCREEN mode.
            sdl::ListRenderer lists(renderer, [&](SDL_Texture*, SDL_BlendMode mode) {
                asked.push_back(mode);
                return takesComposed || mode != sdl::ListRenderer::screenMode() ? 0 : -1;
            });
            BitmapData base(W, H, false, 0);
            DrawList list;
            for (int frame = 0; frame < 2; ++frame) {
                list.begin(base, kGrey);
                screenQuads(list);
                lists.draw(list);
            }
            EXPECT_EQ(lists.screenBlend(),
                      takesComposed ? sdl::ListRenderer::ScreenBlend::Composed : sdl::ListRenderer::ScreenBlend::Add);
        }
        // Asked once, then every command of both frames drawn the chosen way.
        const SDL_BlendMode drawn = takesComposed ? sdl::ListRenderer::screenMode() : SDL_BLENDMODE_ADD;
        // The first call is the probe with the composed mode. After it come four calls, two
        // commands per frame over two frames, each using the chosen mode; the probe is never
        // repeated.
        EXPECT_EQ(asked, std::vector<SDL_BlendMode>({sdl::ListRenderer::screenMode(), drawn, drawn, drawn, drawn}));
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
}
