// The console's layer list: entries per layer in ascending order with their
// counts, the "Masks" entry, clicks that hide layers and masks, and the
// panel's clipping.

#include <string>
#include <unordered_map>

#include "support/Window.h"
#include "vornik/debug/ConsoleFixture.h"

using namespace console_test;
using vornik::debug::LayerLabel;
using vornik::debug::LayerList;

namespace {

class LayerListTest : public ConsoleTest {
protected:
    /// The window point on the text of the list's i-th entry (the panel stands at 434, 152).
    static platform::Point entry(int i) { return {434 + 6 + 40, 152 + 20.0 * i + 5 + 8}; }
    void click(const platform::Point& p) {
        app->app().injectMouseMove(p.x, p.y);
        app->app().injectMouseButton(true, 0, p.x, p.y);
        app->app().injectMouseButton(false, 0, p.x, p.y);
        frame();
    }
    static bool showsIcon(const LayerLabel& l, const platform::Bitmap& icon) {
        return icon.parent() == &l && l.getChildIndex(icon) == l.numChildren() - 1;
    }
};

/// A mask that outlines a fixed square at window (400, 100).
class SquareMask : public vornik::Mask {
public:
    void debugDraw(platform::Graphics& g, double, double) override { g.drawRect(400, 100, 8, 8); }
};

TEST_F(LayerListTest, EntriesInAscendingOrderWithTheirCounts) {
    start();
    LayerList list;
    list.set({{10, 2}, {-1, 5}, {3, 0}});
    ASSERT_EQ(list._labels.size(), 2u);
    EXPECT_EQ(list._labels.at(-1)->label->get_text(), "Layer -1 [5]");
    EXPECT_EQ(list._labels.at(-1)->get_y(), 5);
    EXPECT_EQ(list._labels.at(10)->label->get_text(), "Layer 10 [2]");
    EXPECT_EQ(list._labels.at(10)->get_y(), 25);
    EXPECT_EQ(list._labels.at(10)->get_x(), 6);
    ASSERT_TRUE(list._maskLabel);
    EXPECT_EQ(list._maskLabel->label->get_text(), "Masks");
    EXPECT_EQ(list._maskLabel->get_y(), 45);

    auto mask = list._maskLabel;
    list.set({});
    EXPECT_TRUE(list._labels.empty());
    EXPECT_EQ(list._maskLabel, mask);  // made once
    EXPECT_EQ(list._maskLabel->get_y(), 5);
    EXPECT_EQ(list.numChildren(), 2);  // the clipping shape and "Masks"

    EXPECT_EQ(LayerLabel(7, list._textFormat).label->get_text(), "Layer 7 [0]");
    EXPECT_LT(LayerList::layerSort(-2147483647 - 1, 5), 0);
    EXPECT_GT(LayerList::layerSort(2147483647, -5), 0);
}

TEST_F(LayerListTest, DisplayFlipsTheIconOnlyOnAChange) {
    start();
    LayerLabel label(1, platform::TextFormat());
    EXPECT_TRUE(label.get_display());
    EXPECT_EQ(label.active->parent(), &label);
    EXPECT_EQ(label.inactive->parent(), nullptr);
    EXPECT_TRUE(label.set_display(true));
    EXPECT_EQ(label.numChildren(), 2);
    EXPECT_FALSE(label.set_display(false));
    EXPECT_TRUE(showsIcon(label, *label.inactive));
    EXPECT_EQ(label.active->parent(), nullptr);
    EXPECT_EQ(label.numChildren(), 2);
}

TEST_F(LayerListTest, EntriesBelowThePanelAreCutOff) {
    start();
    LayerList list;
    std::unordered_map<int, int> layers;
    for (int i = 0; i < 25; ++i) layers[i] = 1;
    list.set(layers);
    EXPECT_EQ(list.get_width(), 250);
    EXPECT_EQ(list.get_height(), 400);
    app->stage().addChild(std::shared_ptr<platform::DisplayObject>(&list, [](auto*) {}));
    EXPECT_EQ(list._labels.at(19)->get_y(), 385);
    // The 20th entry's text reaches 401: its last row is cut off, as is everything of the 21st.
    EXPECT_EQ(app->stage().hitTarget(40, 398), list._labels.at(19)->label.get());
    EXPECT_NE(app->stage().hitTarget(40, 400), list._labels.at(19)->label.get());
    EXPECT_NE(app->stage().hitTarget(40, 412), list._labels.at(20)->label.get());
    app->stage().removeChild(list);
}

TEST_F(LayerListTest, ClickingALayerHidesItsPixelsAndItsEntities) {
    auto back = add(100, 100, 40, 40, 3, 0xFF20C020);  // green box on layer 3
    add(20, 20, 10, 10, 0);
    Console& c = enable();
    pause();
    frame();
    ASSERT_TRUE(c._layerList->visible);
    auto& labels = c._layerList->_labels;
    ASSERT_EQ(labels.size(), 2u);
    const uint32_t shown = app->window().getPixel32(240, 240);
    EXPECT_GT((shown >> 8) & 0xFF, 0x40u);  // the green box under the dimmed background

    click(entry(1));  // "Layer 3 [1]"
    EXPECT_FALSE(scene->layerVisible(3));
    EXPECT_FALSE(labels.at(3)->get_display());
    EXPECT_EQ(rgb(app->window().getPixel32(240, 240)), 0x1A1A1Au) << "only the stage colour, dimmed";
    EXPECT_EQ(c.SCREEN_LIST.size(), 1u);
    EXPECT_FALSE(c._selecting);  // the press on the list started no selection
    c.stepFrame();               // a rebuild: the entry still shows the layer hidden
    EXPECT_FALSE(c._layerList->_labels.at(3)->get_display());

    click(entry(1));
    EXPECT_TRUE(scene->layerVisible(3));
    EXPECT_TRUE(c._layerList->_labels.at(3)->get_display());
    EXPECT_EQ(app->window().getPixel32(240, 240), shown);
    EXPECT_EQ(c.SCREEN_LIST.size(), 2u);
    (void)back;
}

TEST_F(LayerListTest, TheMasksEntryTogglesTheOutlinesAndKeysActOnce) {
    auto masked = add(100, 50, 10, 10);
    masked->set_mask(std::make_shared<SquareMask>());
    Console& c = enable();
    pause();
    frame();
    auto blue = [&] { return app->window().getPixel32(400, 104) & 0xFF; };
    const uint32_t outlined = blue();
    ASSERT_GT(outlined, 0x80u);

    click(entry(1));  // "Masks", after "Layer 0 [1]"
    EXPECT_FALSE(c.get_debugDraw());
    EXPECT_FALSE(c._layerList->_maskLabel->get_display());
    EXPECT_LT(blue(), 0x40u);
    click(entry(1));
    EXPECT_TRUE(c.get_debugDraw());
    EXPECT_EQ(blue(), outlined);

    // A click and the toggle key in one frame: the key acts once.
    app->app().injectKey(true, 192, 0);
    click(entry(1));
    app->app().injectKey(false, 192, 0);
    EXPECT_FALSE(c.get_paused());
}

/// A game whose drawing refetches the console's lists, which rebuilds the layer entries.
class RebuildingGame : public Game {
public:
    using Game::Game;
    void render() override {
        Game::render();
        if (VNK::consoleEnabled() && VNK::get_console()._enabled) VNK::get_console().updateEntityLists(true);
    }
};

TEST_F(LayerListTest, AnEntryDestroyedDuringItsClickIsSafe) {
    add(20, 20, 10, 10, 0);
    app = std::make_unique<platform::HeadlessApp>(testsupport::window());
    std::shared_ptr<RebuildingGame> rebuilding;
    app->start([&] { rebuilding = vornik::Engine::create<RebuildingGame>(scene); });
    VNK::screen->set_scale(2);
    frame();
    Console& c = enable();
    pause();
    frame();
    std::weak_ptr<LayerLabel> first = c._layerList->_labels.at(0);
    click(entry(0));
    EXPECT_TRUE(first.expired());
    EXPECT_FALSE(scene->layerVisible(0));
    EXPECT_FALSE(c._layerList->_labels.at(0)->get_display());
    VNK::_console.reset();
    rebuilding.reset();
}

}  // namespace
