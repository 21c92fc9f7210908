// The console from frame to frame: pausing on the toggle key, the views,
// selecting, dragging, panning, keys, the log's scroll bar and the buttons.
// Game pixels are window pixels / 2 (the screen is scaled by 2).

#include <string>

#include "platform/Lib.h"
#include "vornik/debug/ConsoleFixture.h"

using namespace console_test;
using vornik::EntityArray;
using vornik::EntityPtr;

namespace {

using vornik::utils::Key;
constexpr unsigned kShift = Key::SHIFT, kControl = Key::CONTROL, kLeft = Key::LEFT, kRight = Key::RIGHT,
                   kDown = Key::DOWN, kA = Key::A;

class ConsoleInteraction : public ConsoleTest {
protected:
    /// Three entities on layer 0 with their origins at window (100, 100), (120, 120) and (300, 300).
    void SetUp() override {
        ConsoleTest::SetUp();
        a = add(50, 50, 10, 10);
        b = add(60, 60, 10, 10);
        c = add(150, 150, 10, 10);
        enable();
    }
    EntityArray selected() { return console().SELECT_LIST; }

    EntityPtr a, b, c;
};

TEST_F(ConsoleInteraction, TheToggleKeyPausesAndResumesTheGame) {
    Console& con = console();
    int updates = game->updates;
    pause();
    EXPECT_TRUE(con.get_paused());
    EXPECT_TRUE(game->paused);
    EXPECT_TRUE(con._back->visible);
    EXPECT_TRUE(con._butRead->visible);
    EXPECT_TRUE(con._entScreen->visible);
    EXPECT_TRUE(con._debRead->visible);
    EXPECT_FALSE(con._logRead->visible);
    EXPECT_EQ(con.ENTITY_LIST.size(), 3u);
    EXPECT_EQ(con.SCREEN_LIST.size(), 3u);
    frame();
    EXPECT_TRUE(con._layerList->visible);
    EXPECT_EQ(con._layerList->get_x(), 434);
    EXPECT_EQ(con._layerList->get_y(), 152);
    EXPECT_EQ(game->updates, updates + 1);  // the frame of the key press still ran

    drag(90, 90, 130, 130);
    EXPECT_EQ(selected().size(), 2u);
    tap(192);
    EXPECT_FALSE(con.get_paused());
    EXPECT_FALSE(game->paused);
    EXPECT_FALSE(con._back->visible);
    EXPECT_TRUE(con.ENTITY_LIST.empty());
    EXPECT_TRUE(con.SCREEN_LIST.empty());
    EXPECT_TRUE(selected().empty());
    frame();
    EXPECT_FALSE(con._layerList->visible);
    EXPECT_GT(game->updates, updates + 1);
    pause();
    EXPECT_TRUE(selected().empty());  // pausing again shows nothing selected
}

TEST_F(ConsoleInteraction, RectangleSelectionInEitherDirectionAndWithCtrl) {
    pause();
    Console& con = console();
    press(90, 90);
    EXPECT_TRUE(con._selecting);
    moveTo(130, 130);
    EXPECT_FALSE(con._entSelect->graphics().empty());  // the outline follows the pointer
    releaseAt(130, 130);
    EXPECT_FALSE(con._selecting);
    EXPECT_TRUE(con._entSelect->graphics().empty());
    EXPECT_EQ(selected(), (EntityArray{a, b}));
    EXPECT_EQ(con._entRect.x, 90);  // normalised
    EXPECT_EQ(con._entRect.width, 40);

    drag(130, 130, 90, 90);  // right to left, bottom to top
    EXPECT_EQ(selected(), (EntityArray{a, b}));
    EXPECT_EQ(con._entRect.x, 90);
    EXPECT_EQ(con._entRect.width, 40);

    drag(300, 300, 300, 300);  // a click selects with a 1 × 1 rectangle
    EXPECT_EQ(selected(), (EntityArray{c}));

    hold(kControl);
    drag(90, 90, 110, 110);  // toggles a in
    EXPECT_EQ(selected(), (EntityArray{c, a}));
    drag(90, 90, 130, 130);  // toggles a out and b in
    EXPECT_EQ(selected(), (EntityArray{c, b}));
    release(kControl);

    drag(40, 40, 60, 60);  // nothing there
    EXPECT_TRUE(selected().empty());
}

TEST_F(ConsoleInteraction, PressesOnTheTopEdgeTheDebugPanelAndTheLayerListStartNothing) {
    pause();
    Console& con = console();
    press(100, 20);
    EXPECT_FALSE(con._selecting);
    releaseAt(100, 20);
    press(100, 21);
    EXPECT_TRUE(con._selecting);
    releaseAt(100, 21);

    const double panelTop = con._debRead->get_y();
    press(con._debReadText1->get_width(), panelTop + 5);
    EXPECT_FALSE(con._selecting);
    releaseAt(con._debReadText1->get_width(), panelTop + 5);
    press(con._debReadText1->get_width() + 1, panelTop + 5);
    EXPECT_TRUE(con._selecting);
    releaseAt(con._debReadText1->get_width() + 1, panelTop + 5);

    press(600, 400);  // on the layer list
    EXPECT_FALSE(con._selecting);
    releaseAt(600, 400);
}

TEST_F(ConsoleInteraction, ASelectsEverythingOnScreenOrClears) {
    pause();
    drag(90, 90, 110, 110);
    EXPECT_EQ(selected().size(), 1u);
    tap(kA);
    EXPECT_EQ(selected(), (EntityArray{a, b, c}));
    tap(kA);
    EXPECT_TRUE(selected().empty());
    tap(kA);
    EXPECT_EQ(selected().size(), 3u);
}

TEST_F(ConsoleInteraction, ShiftDragMovesTheSelectionOrPansTheCamera) {
    pause();
    drag(90, 90, 130, 130);
    hold(kShift);
    press(100, 100);
    EXPECT_TRUE(console()._dragging);
    moveTo(140, 120);  // 20 and 10 game pixels
    EXPECT_EQ(a->x, 70);
    EXPECT_EQ(a->y, 60);
    EXPECT_EQ(b->x, 80);
    releaseAt(150, 120);  // the step of the release still moves
    EXPECT_FALSE(console()._dragging);
    EXPECT_EQ(a->x, 75);
    EXPECT_EQ(c->x, 150);
    // The overlay follows: a's origin marker is where it was moved.
    EXPECT_EQ(console().SCREEN_LIST.size(), 3u);

    release(kShift);
    drag(40, 40, 50, 50);  // select nothing
    ASSERT_TRUE(selected().empty());
    hold(kShift);
    press(200, 200);
    EXPECT_TRUE(console()._panning);
    moveTo(240, 190);  // the world follows the pointer: the camera moves against it
    EXPECT_EQ(VNK::camera->x, -20);
    EXPECT_EQ(VNK::camera->y, 5);
    releaseAt(240, 190);
    EXPECT_FALSE(console()._panning);
    release(kShift);
}

TEST_F(ConsoleInteraction, ShiftAndArrowsMoveByPressesOrPanWhileHeld) {
    pause();
    drag(90, 90, 110, 110);
    hold(kShift);
    tap(kRight);
    tap(kRight);
    tap(kDown);
    EXPECT_EQ(a->x, 52);
    EXPECT_EQ(a->y, 51);
    tap(kA);
    tap(kA);  // nothing selected
    hold(kLeft);
    frame();
    frame();
    frame();
    EXPECT_EQ(VNK::camera->x, -3);
    hold(kRight);  // opposite keys cancel
    frame();
    EXPECT_EQ(VNK::camera->x, -3);
    release(kLeft);
    release(kRight);
    release(kShift);
    frame();
    EXPECT_EQ(VNK::camera->x, -3);
}

TEST_F(ConsoleInteraction, DraggingAnEntityThatFollowsTheCameraMovesItByTheDragOnly) {
    a->followCamera = true;
    VNK::camera->x = 30;
    VNK::camera->y = 40;
    pause();
    drag(90, 90, 110, 110);  // a is drawn at its stored position, the camera cancelling out
    ASSERT_EQ(selected(), (EntityArray{a}));
    hold(kShift);
    press(100, 100);
    releaseAt(110, 104);
    EXPECT_EQ(a->x, 55);
    EXPECT_EQ(a->y, 52);
    tap(kLeft);
    EXPECT_EQ(a->x, 54);
    release(kShift);
}

TEST_F(ConsoleInteraction, EntitiesAreSelectedWhereTheirGraphicsScrollThem) {
    auto fixed = add(100, 20, 10, 10);
    fixed->get_graphic()->scrollX = 0;  // stays on screen however the camera moves
    fixed->get_graphic()->scrollY = 0;
    frame();
    VNK::camera->x = 1000;
    pause();
    Console& con = console();
    EXPECT_EQ(con.SCREEN_LIST, (EntityArray{fixed}));
    drag(190, 30, 210, 50);
    EXPECT_EQ(selected(), (EntityArray{fixed}));
}

TEST_F(ConsoleInteraction, PausingAndResumingEndsAGestureInProgress) {
    pause();
    press(90, 90);
    ASSERT_TRUE(console()._selecting);
    tap(192);
    EXPECT_FALSE(console()._selecting);
    pause();
    releaseAt(130, 130);  // the release of the old press selects nothing
    EXPECT_TRUE(selected().empty());
}

TEST_F(ConsoleInteraction, RemovedEntitiesLeaveTheListsAndTheSelection) {
    pause();
    tap(kA);
    ASSERT_EQ(selected().size(), 3u);
    std::weak_ptr<vornik::Entity> gone = a;
    scene->remove(a);
    console().stepFrame();  // the removal takes effect in the step
    a.reset();
    frame();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(selected(), (EntityArray{b, c}));
    EXPECT_EQ(console().ENTITY_LIST, (EntityArray{b, c}));

    // One out, one in: the count stays, the lists still follow.
    auto d = add(10, 10, 4, 4);
    scene->remove(b);
    console().stepFrame();
    frame();
    EXPECT_EQ(selected(), (EntityArray{c}));
    EXPECT_EQ(console().ENTITY_LIST, (EntityArray{c, d}));
    hold(kShift);
    tap(kRight);
    EXPECT_EQ(c->x, 151);
    release(kShift);
}

TEST_F(ConsoleInteraction, TheLogScrollBarShowsOlderOrNewerLines) {
    Console& con = console();
    for (int i = 1; i < 100; ++i) con.log({i});  // 100 lines with the banner
    pause();
    tap(192);
    con.set_debug(false);
    pause();
    ASSERT_FALSE(con.get_debug());
    EXPECT_TRUE(con._logRead->visible);
    EXPECT_EQ(con._logRead->get_y(), 40);
    const std::string& text = con._logReadText1->get_text();
    EXPECT_EQ(text.substr(0, text.find('\n')), "-- Vornik v2.5.3 --");  // scrolled to the oldest

    press(16, 64 + 635);  // the bottom of the bar
    EXPECT_TRUE(con._scrolling);
    releaseAt(16, 720);  // below the bar: the step of the release still scrolls
    EXPECT_FALSE(con._scrolling);
    EXPECT_EQ(con._logScroll, 1);
    EXPECT_EQ(con._logReadText1->get_text().substr(0, 3), "61\n");

    press(16, 64 + 318);
    moveTo(16, 64 + 318);
    EXPECT_EQ(con._logScroll, 0.5);
    EXPECT_EQ(con._logReadText1->get_text().substr(0, 3), "31\n");
    releaseAt(16, 64);
    EXPECT_EQ(con._logScroll, 0);

    press(200, 300);  // off the bar
    EXPECT_FALSE(con._scrolling);
}

TEST_F(ConsoleInteraction, ButtonsHoverSwitchViewsPlayAndStepOneFrame) {
    Console& con = console();
    pause();
    EXPECT_TRUE(con._butOutput->visible);
    EXPECT_FALSE(con._butDebug->visible);
    EXPECT_TRUE(con._butPlay->visible);
    EXPECT_FALSE(con._butPause->visible);
    EXPECT_TRUE(con._butStep->visible);
    EXPECT_EQ(con._butOutput->alpha, 0.5);

    moveTo(379, 10);
    EXPECT_EQ(con._butOutput->alpha, 1);
    EXPECT_EQ(con._butDebug->alpha, 1);
    EXPECT_EQ(con._butPlay->alpha, 0.5);
    press(379, 10);  // the view button
    releaseAt(379, 10);
    EXPECT_FALSE(con.get_debug());
    EXPECT_TRUE(con._butDebug->visible);
    EXPECT_TRUE(con._logRead->visible);
    press(379, 10);
    releaseAt(379, 10);
    EXPECT_TRUE(con.get_debug());

    int updates = game->updates, renders = game->renders;
    press(409, 10);  // step
    EXPECT_EQ(game->updates, updates + 1);
    EXPECT_EQ(game->renders, renders + 1);
    releaseAt(409, 10);
    EXPECT_EQ(game->updates, updates + 1);

    press(389, 10);  // play: the game runs under the paused console
    releaseAt(389, 10);
    EXPECT_TRUE(con.get_paused());
    EXPECT_FALSE(game->paused);
    EXPECT_TRUE(con._butPause->visible);
    updates = game->updates;
    frame();
    EXPECT_EQ(game->updates, updates + 1);
    EXPECT_FALSE(con._layerList->visible);
    // Gestures are ignored; the readouts follow the game.
    drag(90, 90, 130, 130);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(con._entReadText->get_text(), "3 Entities");

    press(389, 10);  // pause the game again
    releaseAt(389, 10);
    EXPECT_TRUE(game->paused);
}

}  // namespace

namespace {

/// The window point inside character i of a console text field: at its left edge, or its right edge with `right`.
platform::Point inside(const platform::TextField& field, int i, bool right = false) {
    const auto box = field.getCharBoundaries(i);
    EXPECT_TRUE(box) << field.get_text() << " has no character " << i;
    const platform::Rectangle r = box.value_or(platform::Rectangle());
    return field.localToGlobal(platform::Point(right ? r.right() - 1 : r.x + 1, r.y + r.height / 2));
}

}  // namespace

TEST_F(ConsoleInteraction, PausedReadoutsSelectWithTheMouseAndCopyWithCtrlC) {
    Console& con = console();
    frame();
    platform::System::setClipboard("before");
    platform::TextField& fps = *con._fpsReadText;
    int last = int(fps.get_text().size()) - 1;  // "FPS: " and the rate
    ASSERT_GE(last, 5);
    auto ctrlC = [&] {
        app->app().injectKey(true, Key::C, 'c', 0, true);
        frame();
        app->app().injectKey(false, Key::C, 'c', 0, true);
    };

    // Running, the read-outs ignore the mouse.
    drag(inside(fps, 0).x, inside(fps, 0).y, inside(fps, last, true).x, inside(fps, last, true).y);
    EXPECT_EQ(fps.get_selectionBeginIndex(), fps.get_selectionEndIndex());
    ctrlC();
    EXPECT_EQ(platform::System::getClipboard(), "before");

    pause();
    const std::string text = fps.get_text();
    last = int(text.size()) - 1;
    drag(inside(fps, 0).x, inside(fps, 0).y, inside(fps, last, true).x, inside(fps, last, true).y);
    EXPECT_EQ(fps.get_selectedText(), text);
    ctrlC();
    EXPECT_EQ(platform::System::getClipboard(), text);
    // Highlighted: the blank after "FPS:" shows the highlight.
    const platform::Rectangle blank = *fps.getCharBoundaries(4);
    const platform::Point p = fps.localToGlobal(platform::Point(blank.x + blank.width / 2, blank.y + blank.height / 2));
    EXPECT_EQ(app->window().getPixel32(int(p.x), int(p.y)), 0xFF3366CCu);

    press(400, 400);  // elsewhere: the selection goes
    releaseAt(400, 400);
    EXPECT_EQ(fps.get_selectedText(), "");
    EXPECT_NE(app->window().getPixel32(int(p.x), int(p.y)), 0xFF3366CCu);
}

TEST_F(ConsoleInteraction, ADragStartedInAReadoutSelectsNoEntities) {
    // The screen moved up by 30 pixels: the top read-outs lie below the console's 20-pixel top edge.
    VNK::screen->set_y(-30);
    auto d = add(110, 21, 4, 4);  // its origin at window (220, 12), 42 below the screen's top
    frame();
    pause();
    Console& con = console();
    platform::TextField& mem = *con._memReadText;
    ASSERT_GT(inside(mem, 0).x, 200);
    drag(inside(mem, 0).x, inside(mem, 0).y, 230, 12);
    EXPECT_TRUE(selected().empty());
    EXPECT_FALSE(con._selecting);
    EXPECT_GT(mem.get_selectionEndIndex(), mem.get_selectionBeginIndex());

    drag(205, 30, 230, 12);  // the same drag from below the read-out selects
    EXPECT_EQ(selected(), (EntityArray{d}));
    EXPECT_EQ(mem.get_selectedText(), "");
}

TEST_F(ConsoleInteraction, TheDebugPanelKeepsItsTextWhileItIsSelected) {
    pause();
    frame();
    Console& con = console();
    platform::TextField& panel = *con._debReadText1;
    ASSERT_EQ(panel.get_text().substr(0, 6), "Mouse:");
    drag(inside(panel, 0).x, inside(panel, 0).y, inside(panel, 4, true).x, inside(panel, 4, true).y);
    EXPECT_EQ(panel.get_selectedText(), "Mouse");
    const std::string held = panel.get_text();
    moveTo(500, 300);  // the pointer readout would change
    EXPECT_EQ(panel.get_text(), held);
    app->app().injectKey(true, Key::C, 'c', 0, true);
    EXPECT_EQ(platform::System::getClipboard(), "Mouse");
    app->app().injectKey(false, Key::C, 'c', 0, true);

    press(500, 300);  // a press elsewhere: the panel follows the pointer again
    releaseAt(500, 300);
    EXPECT_EQ(panel.get_text().substr(0, 16), "Mouse: 250, 150\n");
}
