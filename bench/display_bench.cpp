// Display list and vector drawing costs of one frame.
//
// BM_StageComposite/screen2x is what the game pays every frame: the stage
// colour, then the 352 x 352 screen bitmap under a sprite scaled by 2 into
// the 704 x 704 window. BM_StageComposite/blitOnly is the same bitmap drawn
// straight through the blitter, so the ratio is the display list's overhead.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Blit.h"
#include "platform/Display.h"

using namespace platform;

namespace {

std::shared_ptr<BitmapData> screenPicture() {
    auto frame = std::make_shared<BitmapData>(352, 352, true, 0xFF202020);
    for (int y = 0; y < 352; y += 16)
        for (int x = (y / 16) % 2 * 16; x < 352; x += 32) frame->fillRect(Rectangle(x, y, 16, 16), 0xFF4080C0);
    return frame;
}

void BM_StageComposite_screen2x(benchmark::State& state) {
    Stage stage(704, 704, 0x333333);
    auto screen = std::make_shared<Sprite>();
    screen->addChild(std::make_shared<Bitmap>(screenPicture(), PixelSnapping::NEVER, false));
    screen->set_scaleX(2);
    screen->set_scaleY(2);
    stage.root().addChild(screen);
    BitmapData window(704, 704, false, 0);
    for (auto _ : state) {
        stage.renderTo(window);
        benchmark::DoNotOptimize(window.data());
    }
}
BENCHMARK(BM_StageComposite_screen2x)->Name("BM_StageComposite/screen2x");

void BM_StageComposite_blitOnly(benchmark::State& state) {
    auto frame = screenPicture();
    BitmapData window(704, 704, false, 0);
    Matrix m(2, 0, 0, 2, 0, 0);
    for (auto _ : state) {
        window.fillRect(window.rect(), 0xFF333333);
        blitBitmap(window, *frame, m, nullptr, BlendMode::NORMAL, nullptr, false);
        benchmark::DoNotOptimize(window.data());
    }
}
BENCHMARK(BM_StageComposite_blitOnly)->Name("BM_StageComposite/blitOnly");

// Debug drawing's typical load: a cleared sprite redrawn with translucent
// boxes and circle outlines, drawn into the screen bitmap.
void BM_VectorDebugShapes(benchmark::State& state) {
    Sprite sprite;
    BitmapData target(352, 352, true, 0xFF000000);
    for (auto _ : state) {
        Graphics& g = sprite.graphics();
        g.clear();
        for (int i = 0; i < 20; ++i) {
            g.beginFill(0xFF8000, 0.5);
            g.drawRect(i * 16, i * 8, 24, 24);
            g.endFill();
            g.lineStyle(1, 0xFFFFFF);
            g.drawCircle(i * 16 + 12, 200, 10);
            g.lineStyleNone();
        }
        target.draw(sprite);
        benchmark::DoNotOptimize(target.data());
    }
}
BENCHMARK(BM_VectorDebugShapes);

}  // namespace
