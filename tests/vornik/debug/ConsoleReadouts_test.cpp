// What the console writes and draws: statistics, memory, the entity count,
// the log panel, the debug panel with watched members, the shared format,
// the entity lists and the entity overlay.

#include <cmath>
#include <limits>
#include <string>

#include "vornik/debug/ConsoleFixture.h"
#include "vornik/masks/Pixelmask.h"

using namespace console_test;
using vornik::EntityArray;

namespace {

/// A mask that outlines a fixed 8 × 8 square at window (400, 100) when asked to draw.
class SquareMask : public vornik::Mask {
public:
    // Ignores both offsets, so the square lands at the same window place wherever the entity or
    // camera is; OverlayOutlinesBoxesMasksAndOrigins samples (400, 104) on its left edge.
    void debugDraw(platform::Graphics& g, double, double) override { g.drawRect(400, 100, 8, 8); }
};

/// Whether the pixel is mostly of one channel (the overlay's lines are anti-aliased over the dimmed game).
bool reddish(uint32_t p) {
    // Red (bits 16 to 23) must beat twice each other channel plus 40, so 0xFFC02020 passes: 192 >
    // 2 × 32 + 40 = 104.
    return ((p >> 16) & 0xFF) > 2 * ((p >> 8) & 0xFF) + 40 && ((p >> 16) & 0xFF) > 2 * (p & 0xFF) + 40;
}
// The same test with green, bits 8 to 15, as the leading channel.
bool greenish(uint32_t p) {
    return ((p >> 8) & 0xFF) > 2 * ((p >> 16) & 0xFF) + 40 && ((p >> 8) & 0xFF) > 2 * (p & 0xFF) + 40;
}
bool bluish(uint32_t p) { return (p & 0xFF) > 2 * ((p >> 16) & 0xFF) + 40 && (p & 0xFF) > 2 * ((p >> 8) & 0xFF) + 40; }
// Alpha is ignored; all three colour channels must be above 0x80.
bool whitish(uint32_t p) { return ((p >> 16) & 0xFF) > 0x80 && ((p >> 8) & 0xFF) > 0x80 && (p & 0xFF) > 0x80; }

// Sets the engine's timing values directly and calls updateFPSRead, so no frame has to run.
TEST_F(ConsoleTest, StatisticsReadouts) {
    Console& c = enable();
    // The rate is shown truncated: 59.7 reads as 59, not 60.
    VNK::frameRate = 59.7;
    // Millisecond times are printed without trailing zeros: 1.5, 2 and 0.25.
    VNK::_updateTime = 1.5;
    VNK::_renderTime = 2;
    VNK::_systemTime = 0.25;
    VNK::_gameTime = 4;
    c.updateFPSRead();
    EXPECT_EQ(c._fpsReadText->get_text(), "FPS: 59");
    EXPECT_EQ(c._fpsInfoText0->get_text(), "Update: 1.5ms\nRender: 2ms");
    EXPECT_EQ(c._fpsInfoText1->get_text(), "System: 0.25ms\nGame: 4ms");
    const std::string& mem = c._memReadText->get_text();
    // A reverse search from position 0 returning 0 means the text starts with "Mem: ".
    EXPECT_EQ(mem.rfind("Mem: ", 0), 0u);
    EXPECT_EQ(mem.substr(mem.size() - 2), "MB");

    VNK::frameRate = std::numeric_limits<double>::infinity();  // no frame has taken a millisecond yet
    c.updateFPSRead();
    EXPECT_EQ(c._fpsReadText->get_text(), "FPS: Infinity");
}

TEST(ConsoleMemory, MegabytesToTwoDecimals) {
    // Megabytes of 1,048,576 bytes: 3,145,728 bytes are exactly 3, so no decimals are shown.
    EXPECT_EQ(Console::memoryText(3145728, true), "Mem: 3MB");
    // 1,288,490 / 1,048,576 ≈ 1.2288, rounded to two decimals; false drops the "Mem: " prefix.
    EXPECT_EQ(Console::memoryText(1288490, true), "Mem: 1.23MB");
    EXPECT_EQ(Console::memoryText(1288490, false), "1.23MB");
    // 13,107,200 bytes are exactly 12.5 MB, and the trailing zero is not written.
    EXPECT_EQ(Console::memoryText(13107200, true), "Mem: 12.5MB");
    EXPECT_EQ(Console::memoryText(0, true), "Mem: 0MB");
}

TEST_F(ConsoleTest, EntityCountFollowsTheScene) {
    Console& c = enable();
    frame();
    EXPECT_EQ(c._entReadText->get_text(), "0 Entities");
    add(10, 10, 4, 4);
    add(20, 10, 4, 4);
    frame();
    frame();
    EXPECT_EQ(c._entReadText->get_text(), "2 Entities");
    // The count is right-aligned, which puts it against the window's right edge.
    EXPECT_EQ(c._entReadText->getTextFormat().align, "right");
}

TEST_F(ConsoleTest, PausedLogShowsAWindowOntoTheLogWithAThumb) {
    Console& c = enable();
    c.LOG.clear();
    c.updateLog();
    EXPECT_EQ(c._logReadText1->get_text(), "");
    c.set_paused(true);
    c.set_debug(false);
    EXPECT_EQ(c._logReadText1->get_text(), "");

    for (int i = 0; i < 100; ++i) c.log({i});
    c._logScroll = 0.5;
    c.updateLog();
    std::string expected;
    for (int i = 31; i <= 69; ++i) expected += std::to_string(i) + "\n";
    EXPECT_EQ(c._logReadText1->get_text(), expected);
    EXPECT_EQ(c._logReadText1->get_x(), 32);
    EXPECT_EQ(c._logReadText1->get_y(), 24);
    // The text field is as tall as the log panel, whose _logHeight is 644 in a 704-pixel window.
    EXPECT_EQ(c._logReadText1->get_height(), 644);
    EXPECT_TRUE(c._fpsReadText->get_selectable());
    frame();
    // The thumb: white, halfway down the bar (window x 10..22).
    const int thumbY = 40 + vornik::toInt(24 + 2 + (636 - 16) * 0.5);
    // The panel is at window y 40, the bar at 24 inside it, and the 16-pixel thumb travels (636 −
    // 16) × scroll: 40 + 336 = 376, and 6 pixels lower lies inside the thumb.
    EXPECT_EQ(rgb(app->window().getPixel32(16, thumbY + 6)), 0xFFFFFFu);
    EXPECT_EQ(rgb(app->window().getPixel32(16, 40 + 24 + 40)), 0x202020u);  // the bar above it

    c._logScroll = 1;
    c.updateLog();
    EXPECT_EQ(c._logReadText1->get_text().substr(0, 3), "61\n");

    while (c.LOG.size() > 39) c.LOG.pop_back();
    c.updateLog();
    EXPECT_EQ(c._logReadText1->get_text().substr(0, 2), "0\n");
    frame();
    EXPECT_EQ(rgb(app->window().getPixel32(16, thumbY + 6)), 0x202020u);  // no thumb

    c.set_paused(false);
    // Running, only the last line is shown, with no newline after it.
    EXPECT_EQ(c._logReadText1->get_text(), "38");
    EXPECT_FALSE(c._fpsReadText->get_selectable());
}

TEST_F(ConsoleTest, NoThumbWhenNoLogLineFits) {
    // 72 pixels high: the wide log body is 12 pixels, too low for a 16.5-pixel line.
    start(704, 72);
    Console& c = enable();
    // 12 pixels hold no 16.5-pixel line, so no line fits.
    ASSERT_EQ(c._logLines, 0);
    pause();
    c.set_debug(false);
    frame();
    // Rows 66 to 71 and columns 10 to 21 cover the bar's place; none of these pixels may be the
    // white of a thumb.
    for (int y = 66; y < 72; ++y)
        for (int x = 10; x < 22; ++x) EXPECT_NE(rgb(app->window().getPixel32(x, y)), 0xFFFFFFu) << x << "," << y;
}

TEST_F(ConsoleTest, DebugPanelShowsPointerCameraAndWatchedMembers) {
    auto a = add(50, 60, 10, 10);
    auto b = add(100, 60, 10, 10);
    Console& c = enable();
    c.watch({std::string("nothing"), std::string("width")});
    pause();
    app->app().injectMouseMove(100, 130);
    VNK::camera->x = 3;
    frame();
    // Window (100, 130) halves to game (50, 65), and the camera's x of 3 is added: 53, 65.
    EXPECT_EQ(c._debReadText1->get_text(), "Mouse: 53, 65\nCamera: 3, 0");

    c.SELECT_LIST = {a};
    frame();
    // One selected entity adds its class path and each watched member it has, after the default x
    // and y.
    EXPECT_EQ(c._debReadText1->get_text(),
              "Mouse: 53, 65\nCamera: 3, 0\n\n- com.vornik.Entity -\n\nx: 50\ny: 60\nwidth: 10");
    EXPECT_EQ(c._debReadText1->getTextFormat().size, 16);
    EXPECT_EQ(c._debReadText1->get_width(), c._debReadText1->get_textWidth() + 4);
    EXPECT_EQ(c._debReadText1->get_height(), 24 + c._debReadText1->get_textHeight() + 4);
    // The panel's height is subtracted from the 704-pixel window, so its bottom meets the window's
    // bottom.
    EXPECT_EQ(c._debRead->get_y(), vornik::toInt(704 - c._debReadText1->get_height()));

    c.SELECT_LIST = {a, b};
    frame();
    // With more than one entity selected, only their count is shown.
    EXPECT_EQ(c._debReadText1->get_text(), "Mouse: 53, 65\nCamera: 3, 0\n\nSelected: 2");
}

TEST_F(ConsoleTest, FormatRewritesTheSharedFormat) {
    Console& c = console();
    platform::TextFormat& f = c.format(12, 0x123456, "center");
    EXPECT_EQ(&f, &c._format);
    EXPECT_EQ(f.size, 12);
    EXPECT_EQ(f.color, 0x123456);
    EXPECT_EQ(f.align, "center");
    // "middle" is not taken as an alignment: the align stays "center".
    c.format(8, 0xFFFFFF, "middle");
    EXPECT_EQ(c._format.align, "center");
    // Called with no arguments, format puts back size 16 and left alignment.
    c.format();
    EXPECT_EQ(c._format.size, 16);
    EXPECT_EQ(c._format.align, "left");
}

TEST_F(ConsoleTest, LayerCountsKeepEmptiedLayers) {
    // The fifth argument is the layer.
    auto a = add(10, 10, 4, 4, 2);
    add(20, 10, 4, 4, 2);
    add(30, 10, 4, 4, -1);
    Console& c = enable();
    EXPECT_EQ(c.LAYER_LIST, (std::unordered_map<int, int>{{2, 2}, {-1, 1}}));
    scene->remove(a);
    pause();
    c.stepFrame();
    // Removals reach the counts only through stepFrame.
    EXPECT_EQ(c.LAYER_LIST, (std::unordered_map<int, int>{{2, 1}, {-1, 1}}));
    scene->removeAll();
    c.stepFrame();
    // Emptied layers stay in the map with a count of 0 instead of being erased, while the layer
    // list shows no labels.
    EXPECT_EQ(c.LAYER_LIST, (std::unordered_map<int, int>{{2, 0}, {-1, 0}}));
    EXPECT_TRUE(c._layerList->_labels.empty());
}

TEST_F(ConsoleTest, TheScreenListHoldsTheEntitiesWhoseBoxesShowInVisibleLayers) {
    // A zero-sized box with an 8 × 8 pixel mask still counts as on screen.
    auto ringed = add(100, 100, 0, 0);  // a pixel mask never meets a rectangle, yet it shows
    ringed->set_mask(
        std::make_shared<vornik::masks::Pixelmask>(std::make_shared<platform::BitmapData>(8, 8, true, 0xFFFFFFFF)));
    // The view is 352 game pixels square (704 / 2), so this box starts exactly at its far corner
    // and is included.
    auto edge = add(352, 352, 4, 4);  // touching the view's corner
    // This one spans x −20 to −10, wholly left of the view.
    add(-20, 10, 10, 10);             // beside the view
    auto hidden = add(10, 10, 4, 4, 7);
    scene->showLayer(7, false);
    Console& c = enable();
    pause();
    // ENTITY_LIST holds all four, including the off-screen and hidden ones; only SCREEN_LIST
    // leaves them out.
    EXPECT_EQ(c.ENTITY_LIST.size(), 4u);
    EXPECT_EQ(c.SCREEN_LIST, (EntityArray{ringed, edge}));
    (void)hidden;
}

TEST_F(ConsoleTest, OverlayOutlinesBoxesMasksAndOrigins) {
    auto plain = add(50, 50, 10, 10);
    auto masked = add(100, 50, 10, 10);
    masked->set_mask(std::make_shared<SquareMask>());
    masked->setHitbox(10, 10);
    auto point = add(150, 50, 0, 0);  // no size: only its origin
    auto chosen = add(50, 100, 10, 10);
    Console& c = enable();
    pause();
    c.SELECT_LIST = {chosen};
    c.renderEntities();
    frame();
    const platform::BitmapData& w = app->window();
    // plain's origin (50, 50) doubles to window (100, 100), and its 10-pixel box becomes 20 window
    // pixels, so (100, 110) is on its left edge.
    EXPECT_TRUE(reddish(w.getPixel32(100, 110))) << std::hex << w.getPixel32(100, 110);   // plain's box, left edge
    // Three pixels left of the origin lies on the origin circle.
    EXPECT_TRUE(greenish(w.getPixel32(97, 100))) << std::hex << w.getPixel32(97, 100);    // its origin circle
    EXPECT_TRUE(bluish(w.getPixel32(400, 104))) << std::hex << w.getPixel32(400, 104);    // masked's mask
    EXPECT_TRUE(greenish(w.getPixel32(297, 100))) << std::hex << w.getPixel32(297, 100);  // point's origin
    EXPECT_FALSE(reddish(w.getPixel32(300, 110))) << std::hex << w.getPixel32(300, 110);
    // chosen's origin (50, 100) is at window (100, 200), and its box is drawn white because it is
    // selected.
    EXPECT_TRUE(whitish(w.getPixel32(100, 210))) << std::hex << w.getPixel32(100, 210);  // chosen, selected

    // With debug drawing off, masks are no longer outlined.
    c.set_debugDraw(false);
    frame();
    EXPECT_FALSE(bluish(w.getPixel32(400, 104))) << std::hex << w.getPixel32(400, 104);
}

TEST_F(ConsoleTest, TheOverlayFollowsTheGameInTheHardwareRenderMode) {
    auto box = add(50, 50, 10, 10);
    start(704, 704, vornik::RenderMode::HARDWARE);
    Console& c = enable();
    pause();
    frame();
    EXPECT_EQ(c.SCREEN_LIST, (EntityArray{box}));
    EXPECT_TRUE(reddish(app->window().getPixel32(100, 110))) << std::hex << app->window().getPixel32(100, 110);
    drag(90, 90, 110, 110);
    EXPECT_EQ(c.SELECT_LIST, (EntityArray{box}));
}

}  // namespace
