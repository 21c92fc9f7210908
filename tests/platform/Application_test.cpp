/*
 * Tests the application loop through a headless harness: frame pacing against a simulated clock,
 * repeating timers, enter-frame delivery over the display list, mouse click matching, stage events
 * for focus, keys, touch and resize, and how exceptions and quit leave the loop. Each test builds
 * a HeadlessApp and calls start, sometimes with a setup callback that works on the stage, then
 * drives it with run, frame or the inject calls. Timers are made only after start, because a Timer
 * needs an existing application, as the last timer test shows. A run whose step equals its
 * duration stands for a single late poll.
 */
#include "platform/Application.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Headless.h"
#include "platform/Lib.h"

using namespace platform;

// For each rate, one simulated second polled every millisecond should give about rate frames, and
// each ENTER_FRAME must match one frame the backend presented.
TEST(Application, PacesFramesByTheClockAtTheStageFrameRate) {
    for (double rate : {60.0, 30.0, 25.0}) {
        SCOPED_TRACE(rate);
        HeadlessApp h;
        // The rate is set inside the start callback, so the first frame is already paced at it.
        h.start([&] { h.stage().frameRate = rate; });
        int frames = 0;
        h.stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
        h.run(1000, 1);
        EXPECT_NEAR(frames, rate, 1);
        EXPECT_EQ(frames, h.backend().presentedFrames());
    }
}

// A single 1000 ms poll yields exactly one frame instead of catching up the roughly 60 missed
// ones; 100 ms more at 60 fps then adds about 6.
TEST(Application, LateFramesAreNotReplayed) {
    HeadlessApp h;
    h.start();
    h.run(100, 1);
    const int before = h.app().frameCount();
    h.run(1000, 1000);  // one pass after a one-second stall
    EXPECT_EQ(h.app().frameCount(), before + 1);
    h.run(100, 1);  // and the cadence resumes
    EXPECT_NEAR(h.app().frameCount(), before + 1 + 6, 1);
}

// Over one second of 1 ms polls, a 4 ms timer fires about 250 times and a 100 ms one exactly 10
// times; a 500 ms stall then adds one tick to each rather than 125 and 5.
TEST(Application, RepeatingTimersRunOnTheLoop) {
    HeadlessApp h;
    h.start();
    int fast = 0, slow = 0;
    Timer t4(4, [&] { ++fast; });
    Timer t100(100, [&] { ++slow; });
    h.run(1000, 1);
    EXPECT_NEAR(fast, 250, 1);
    EXPECT_EQ(slow, 10);

    // Missed ticks are not replayed: a late poll runs each timer once.
    h.run(500, 500);
    EXPECT_NEAR(fast, 251, 1);
    EXPECT_EQ(slow, 11);

    // After stop, further polling adds no ticks to the 4 ms timer.
    t4.stop();
    h.run(100, 1);
    EXPECT_NEAR(fast, 251, 1);
}

// killer and victim are both due at 10 ms, and killer runs first in that poll, so victim is
// destroyed before its turn and never runs. The timer made inside the callback is not run in the
// poll that made it, yet still ticks at least 8 times in the remaining 90 ms.
TEST(Application, TimersMayBeDestroyedOrCreatedInsideCallbacks) {
    HeadlessApp h;
    h.start();
    std::unique_ptr<Timer> victim, born;
    int victimRuns = 0, bornRuns = 0;
    Timer killer(10, [&] {
        victim.reset();  // due in this same poll, after this timer
        if (!born) born = std::make_unique<Timer>(10, [&] { ++bornRuns; });
    });
    victim = std::make_unique<Timer>(10, [&] { ++victimRuns; });
    h.run(100, 1);
    EXPECT_EQ(victimRuns, 0);
    EXPECT_GE(bornRuns, 8);
}

// With no application started, exists is false, and both creating a Timer and asking for the
// current application throw logic_error.
TEST(Application, TimersNeedAnApplication) {
    EXPECT_FALSE(Application::exists());
    EXPECT_THROW(Timer(1, [] {}), std::logic_error);
    EXPECT_THROW(Application::current(), std::logic_error);
}

// ENTER_FRAME goes to every listener on the stage, parent before child, with the listener's own
// object as target; a sprite never added to the stage hears nothing.
TEST(Application, EnterFrameReachesEveryListenerOnTheStage) {
    HeadlessApp h;
    std::vector<std::string> order;
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    auto offStage = std::make_shared<Sprite>();
    h.start([&] {
        Lib::current().addChild(parent);
        parent->addChild(child);
    });
    parent->addEventListener(Event::ENTER_FRAME, [&](Event&) { order.push_back("parent"); });
    child->addEventListener(Event::ENTER_FRAME, [&](Event& e) {
        order.push_back("child");
        EXPECT_EQ(e.target, child.get());
    });
    offStage->addEventListener(Event::ENTER_FRAME, [&](Event&) { order.push_back("off"); });
    h.frame();
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "child"}));

    // A listener that takes an object off the stage does not stop this frame's delivery.
    order.clear();
    // This second parent listener removes the child on frame two, after the first parent listener;
    // the child still hears that frame, and on frame three only the parent records.
    parent->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        if (child->parent()) parent->removeChild(*child);
    });
    h.frame();
    h.frame();
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "child", "parent"}));
}

// The button is a 50 by 50 rectangle at (100, 100), so stage point (110, 120) is local (10, 20).
// Listeners on the button and on the stage record each of the three mouse event types.
TEST(Application, ClickNeedsDownAndUpOnTheSameObject) {
    HeadlessApp h;
    auto button = std::make_shared<Sprite>();
    button->graphics().beginFill(0xFF0000);
    button->graphics().drawRect(0, 0, 50, 50);
    button->graphics().endFill();
    button->set_x(100);
    button->set_y(100);
    h.start([&] { Lib::current().addChild(button); });
    std::vector<std::string> onButton, onStage;
    for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK}) {
        button->addEventListener(type, [&](Event& e) {
            auto& m = static_cast<MouseEvent&>(e);
            onButton.push_back(e.type + "@" + std::to_string(int(m.localX)) + "," + std::to_string(int(m.localY)));
        });
        h.stage().addEventListener(
            type, [&](Event& e) { onStage.push_back(e.type + (e.target == button.get() ? ":button" : ":stage")); });
    }
    const struct {
        double downX, downY, upX, upY;
        bool click;
    } cases[] = {
        {110, 120, 140, 145, true},   // down and up on the button
        {110, 120, 300, 300, false},  // released elsewhere
        {300, 300, 110, 120, false},  // pressed elsewhere
    };
    for (const auto& c : cases) {
        onButton.clear();
        onStage.clear();
        h.app().injectMouseButton(true, 0, c.downX, c.downY);
        h.app().injectMouseButton(false, 0, c.upX, c.upY);
        // A click counts only when the last button event starts with "click"; rfind at position 0
        // tests for a prefix.
        const bool clicked = !onButton.empty() && onButton.back().rfind("click", 0) == 0;
        EXPECT_EQ(clicked, c.click) << c.downX << "," << c.downY << " -> " << c.upX << "," << c.upY;
    }
    // Events bubble from the button to the stage, in local coordinates on the button.
    onButton.clear();
    onStage.clear();
    h.app().injectMouseButton(true, 0, 110, 120);
    h.app().injectMouseButton(false, 0, 110, 120);
    EXPECT_EQ(onButton, (std::vector<std::string>{"mouseDown@10,20", "mouseUp@10,20", "click@10,20"}));
    EXPECT_EQ(onStage, (std::vector<std::string>{"mouseDown:button", "mouseUp:button", "click:button"}));
    EXPECT_EQ(h.stage().mouseX, 110);

    // The other buttons have their own events and never click.
    onStage.clear();
    // Pressing and releasing button 2 over the sprite produces none of the left-button events on
    // the stage, while a RIGHT_MOUSE_UP listener added afterwards fires for a release anywhere.
    h.app().injectMouseButton(true, 2, 110, 120);
    h.app().injectMouseButton(false, 2, 110, 120);
    EXPECT_TRUE(onStage.empty());
    int right = 0;
    h.stage().addEventListener(MouseEvent::RIGHT_MOUSE_UP, [&](Event&) { ++right; });
    h.app().injectMouseButton(false, 2, 5, 5);
    EXPECT_EQ(right, 1);
}

// Focus, key, touch and resize injections reach stage listeners in the order made; the key's
// charCode 'A' reads back as 65, and the only true flag of injectKey shows as shiftKey.
TEST(Application, StageGetsKeysFocusAndResize) {
    HeadlessApp h;
    h.start();
    std::vector<std::string> seen;
    for (const char* type : {Event::ACTIVATE, Event::DEACTIVATE, Event::RESIZE})
        h.stage().addEventListener(type, [&](Event& e) { seen.push_back(e.type); });
    h.stage().addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        auto& k = static_cast<KeyboardEvent&>(e);
        seen.push_back("key " + std::to_string(k.keyCode) + "/" + std::to_string(k.charCode) +
                       (k.shiftKey ? " shift" : ""));
    });
    h.stage().addEventListener(TouchEvent::TOUCH_BEGIN, [&](Event& e) {
        auto& t = static_cast<TouchEvent&>(e);
        seen.push_back("touch " + std::to_string(t.touchPointID) + " " + std::to_string(int(t.stageX)) + "," +
                       std::to_string(int(t.stageY)) + (t.isPrimaryTouchPoint ? " primary" : ""));
    });
    h.app().injectFocus(false);
    h.app().injectFocus(true);
    h.app().injectKey(true, 65, 'A', 0, false, false, true);
    h.app().injectTouch(TouchEvent::TOUCH_BEGIN, 3, 10, 20, true);
    h.app().injectResize(320, 200);
    EXPECT_EQ(seen, (std::vector<std::string>{"deactivate", "activate", "key 65/65 shift", "touch 3 10,20 primary",
                                              "resize"}));
    EXPECT_EQ(h.stage().stageWidth(), 320);
    // stageWidth follows the resize at once, while the window reports the new size only after a
    // frame.
    h.frame();
    EXPECT_EQ(h.window().width(), 320);
    EXPECT_EQ(h.window().height(), 200);
}

// An exception from an ENTER_FRAME listener propagates out of run, and removing that listener by
// its id lets the loop be used again.
TEST(Application, ExceptionsLeaveTheLoopAndQuitGivesTheStatus) {
    HeadlessApp h;
    h.start();
    ListenerId id = h.stage().addEventListener(Event::ENTER_FRAME, [](Event&) { throw std::runtime_error("boom"); });
    EXPECT_THROW(h.run(100), std::runtime_error);
    h.stage().removeEventListener(Event::ENTER_FRAME, id);

    // Application::run keeps looping until quit is called, here by a timer after 50 ms, and
    // returns the status given to quit.
    Timer stop(50, [&] { h.app().quit(3); });
    EXPECT_EQ(h.app().run(), 3);
}
