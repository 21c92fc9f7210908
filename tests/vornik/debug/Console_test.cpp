// The console's set-up: enable and the layout of both widths, the
// background, showing and hiding, the log, the watch list and trace capture.

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "platform/Lib.h"
#include "vornik/debug/ConsoleFixture.h"

using namespace console_test;
using vornik::MemberValue;

namespace {

// The console comes into being only when console() is first called, and it stays inert until
// enable.
TEST_F(ConsoleTest, ExistsOnlyWhenAskedForAndShowsNothingUntilEnabled) {
    start();
    EXPECT_FALSE(VNK::consoleEnabled());
    Console& c = console();
    EXPECT_TRUE(VNK::consoleEnabled());
    // x and y are always watched, before any names added by watch.
    EXPECT_EQ(c.WATCH_LIST, (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(c.get_debugDraw());
    // Creating the console defines the "_ARROWS" input group.
    EXPECT_FALSE(vornik::utils::Input::check("_ARROWS"));
    hold(38);  // up arrow
    EXPECT_TRUE(vornik::utils::Input::check("_ARROWS"));
    release(38);

    // Before enable, the setters refuse and return false, and the game keeps running.
    EXPECT_FALSE(c.set_paused(true));
    EXPECT_FALSE(c.set_debug(true));
    EXPECT_FALSE(game->paused);
    c.log({std::string("early")});
    // Before enable, the toggle key does nothing and the sprite is not on the stage.
    tap(192);
    EXPECT_EQ(c._sprite->parent(), nullptr);
    EXPECT_FALSE(c.get_paused());
    // A line logged before enable is kept, with no banner added before it.
    EXPECT_EQ(c.LOG, (std::deque<std::string>{"early"}));
}

TEST_F(ConsoleTest, WideLayoutIn704Pixels) {
    Console& c = enable();
    EXPECT_TRUE(c._enabled);
    EXPECT_EQ(c._sprite->parent(), &app->stage());
    // Enabling appends a banner line to the log.
    EXPECT_EQ(c.LOG.back(), "-- Vornik v2.5.3 --");
    EXPECT_FALSE(c.get_paused());
    EXPECT_FALSE(game->paused);
    EXPECT_TRUE(c.get_debug());
    EXPECT_EQ(c.toggleKey, 192);

    // Children in the order they were added, later ones on top.
    std::vector<platform::DisplayObject*> order;
    for (int i = 0; i < c._sprite->numChildren(); ++i) order.push_back(c._sprite->getChildAt(i));
    EXPECT_EQ(order, (std::vector<platform::DisplayObject*>{c._back.get(), c._entScreen.get(), c._entRead.get(),
                                                            c._fpsRead.get(), c._layerList.get(), c._fpsInfo.get(),
                                                            c._logRead.get(), c._debRead.get(), c._butRead.get()}));

    EXPECT_EQ(c._logHeight, 644);
    EXPECT_EQ(c._logBar.x, 8);
    EXPECT_EQ(c._logBar.y, 24);
    EXPECT_EQ(c._logBar.width, 16);
    EXPECT_EQ(c._logBar.height, 636);
    // The panel's window y of 40 plus the bar's 24 gives 64, the window y the mouse is tested
    // against.
    EXPECT_EQ(c._logBarGlobal.y, 64);
    // 644 / 16.5 ≈ 39.03 gives 39 lines in the wide layout.
    EXPECT_EQ(c._logLines, 39);
    EXPECT_EQ(c._debReadText1->get_height(), 176);
    EXPECT_EQ(c._debRead->get_y(), 504);
    EXPECT_EQ(c._fpsRead->graphics().bounds().width, 340);
    EXPECT_EQ(c._memReadText->get_x(), 200);
    EXPECT_EQ(c._entRead->get_x(), 604);
    EXPECT_EQ(c._butRead->get_x(), 369);

    // Running: statistics, entity count and the last log line; the rest hidden.
    EXPECT_TRUE(c._logRead->visible);
    EXPECT_FALSE(c._debRead->visible);
    EXPECT_FALSE(c._back->visible);
    EXPECT_FALSE(c._butRead->visible);
    EXPECT_FALSE(c._entScreen->visible);
    // Running, only one line shows, at 704 − 40 = 664.
    EXPECT_EQ(c._logRead->get_y(), 664);
    EXPECT_EQ(c._logReadText1->get_text(), "-- Vornik v2.5.3 --");
}

TEST_F(ConsoleTest, NarrowLayoutIn400Pixels) {
    start(400, 704);
    Console& c = enable();
    // Too narrow for the detailed timings, the narrow layout never adds _fpsInfo.
    EXPECT_EQ(c._fpsInfo->parent(), nullptr);
    EXPECT_EQ(c._memReadText->get_x(), 84);
    EXPECT_EQ(c._logLines, vornik::toInt(644 / 8.5));
    EXPECT_EQ(c._fpsRead->graphics().bounds().width, 180);
    EXPECT_EQ(c._butRead->get_x(), 180);
    EXPECT_EQ(c._logReadText1->get_defaultTextFormat().size, 8);
    frame();
    // The narrow memory read-out leaves out the "Mem: " prefix.
    EXPECT_EQ(c._memReadText->get_text().rfind("Mem: ", 0), std::string::npos);
}

TEST_F(ConsoleTest, EnablingAgainOnlyChangesTheToggleKey) {
    Console& c = enable();
    const int children = c._sprite->numChildren();
    const size_t lines = c.LOG.size();
    // Given no trace-capture value, a second enable only changes the toggle key: no new children
    // and no second banner.
    c.enable(std::nullopt, 65);
    EXPECT_EQ(c.toggleKey, 65);
    EXPECT_EQ(c._sprite->numChildren(), children);
    EXPECT_EQ(c.LOG.size(), lines);
    // 192 no longer toggles, while 65 now does.
    tap(192);
    EXPECT_FALSE(c.get_paused());
    tap(65);
    EXPECT_TRUE(c.get_paused());
}

TEST_F(ConsoleTest, AMissingPictureLeavesTheConsoleDisabledUntilItIsThere) {
    start();
    platform::Assets::setBitmapData("graphics/debug/console_step.png", nullptr);  // no library serves it here
    std::vector<std::string> traced;
    auto previous = platform::Lib::setTraceHandler([&](const std::string& s) { traced.push_back(s); });
    Console& c = console();
    c.enable();
    platform::Lib::setTraceHandler(previous);
    EXPECT_FALSE(c._enabled);
    EXPECT_EQ(c._sprite->parent(), nullptr);
    // The missing picture is reported through trace rather than thrown.
    EXPECT_FALSE(traced.empty());

    registerConsolePictures();
    // Once the pictures are registered, enabling the same console succeeds.
    c.enable();
    EXPECT_TRUE(c._enabled);
}

TEST_F(ConsoleTest, EnablingWithoutAnEngineIsAClearError) {
    // With no engine started, enable throws std::logic_error and leaves the console disabled.
    EXPECT_THROW(console().enable(), std::logic_error);
    EXPECT_FALSE(console()._enabled);
}

TEST_F(ConsoleTest, BackgroundIsTheDimmedWindowWithTheLogoInvertedInTheMiddle) {
    Console& c = enable();
    const platform::BitmapData& back = *c._back->bitmapData;
    ASSERT_EQ(back.width(), 704);
    ASSERT_EQ(back.height(), 704);
    // White multiplied by the logo, inverted, at half alpha.
    EXPECT_EQ(back.getPixel32(0, 0), 0x7F000000u);                // white field
    EXPECT_EQ(back.getPixel32(352, 352), 0x7FFFFF00u);            // blue logo centre
    EXPECT_EQ(back.getPixel32(224 + 10, 224 + 10), 0x7F000000u);  // white logo edge

    // A new window size: a new background of that size, the old pixels released.
    auto old = c._back->bitmapData;
    app->app().injectResize(500, 600);
    // A resize disposes of the old background and makes one of the new size.
    EXPECT_TRUE(old->disposed());
    EXPECT_EQ(c._back->bitmapData->width(), 500);
    EXPECT_EQ(c._back->bitmapData->height(), 600);
    EXPECT_EQ(c._logHeight, 540);
    // The bar's window rectangle keeps the same height as its local rectangle after the resize.
    EXPECT_EQ(c._logBarGlobal.height, c._logBar.height);
}

TEST_F(ConsoleTest, ATooSmallWindowGivesAnEmptyLogPanel) {
    start(300, 40);
    Console& c = enable();
    // 40 − 60 is negative, and the log height is held at 0, so no line fits.
    EXPECT_EQ(c._logHeight, 0);
    EXPECT_EQ(c._logLines, 0);
    c.log({std::string("hidden")});
    c._logScroll = 1;
    pause();
    c.set_debug(false);
    EXPECT_EQ(c._logReadText1->get_text(), "");
    frame();
}

TEST_F(ConsoleTest, HideShowAndVisibility) {
    Console& c = enable();
    c.hide();
    EXPECT_EQ(c._sprite->parent(), nullptr);
    // A second hide changes nothing.
    c.hide();
    EXPECT_FALSE(c._visible);
    tap(192);  // hidden: the console does nothing at all
    EXPECT_FALSE(c.get_paused());
    c.show();
    c.show();
    EXPECT_EQ(c._sprite->parent(), &app->stage());
    // A second show does not add the sprite twice.
    EXPECT_EQ(app->stage().numChildren(), 2);

    // set_visible returns the value it sets, unlike hide, which takes the sprite off the stage.
    EXPECT_FALSE(c.set_visible(false));
    EXPECT_FALSE(c.get_visible());
    tap(192);  // invisible, it still runs
    EXPECT_TRUE(c.get_paused());
    c.log({std::string("while invisible")});
    // While invisible, the log panel is not refreshed; the line appears once the console is
    // visible and in the log view.
    EXPECT_NE(c._logReadText1->get_text(), "while invisible\n");
    EXPECT_TRUE(c.set_visible(true));
    c.set_debug(false);
    EXPECT_NE(c._logReadText1->get_text().find("while invisible\n"), std::string::npos);
}

TEST_F(ConsoleTest, LogJoinsValuesAndSplitsLines) {
    struct Case {
        std::vector<MemberValue> data;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{std::string("a"), MemberValue(), 3.5}, {"a null 3.5"}},
        {{std::string("x\ny")}, {"x", "y"}},
        {{std::string("end\n")}, {"end", ""}},
        {{}, {""}},
        {{1, 2.0, 1e20, true}, {"1 2 1e+20 true"}},
    };
    for (const Case& k : cases) {
        // A fresh console per case keeps lines from earlier cases out of LOG; it is never enabled,
        // so no banner is added.
        VNK::_console.reset();
        Console& c = console();
        c.log(k.data);
        EXPECT_EQ(std::vector<std::string>(c.LOG.begin(), c.LOG.end()), k.lines);
    }
}

TEST_F(ConsoleTest, TheLogKeepsTheLastThousandLinesThroughAFlood) {
    Console& c = enable();
    for (int i = 0; i < 100000; ++i) c.log({i});
    EXPECT_EQ(c.LOG.size(), Console::LOG_LIMIT);
    // Only the newest LOG_LIMIT lines remain: 100,000 logged, so the front is 99,000 when the
    // limit is 1000.
    EXPECT_EQ(c.LOG.front(), "99000");
    EXPECT_EQ(c.LOG.back(), "99999");
    EXPECT_EQ(c._logReadText1->get_text(), "99999");
    // Two lines enter, and the two oldest leave: the front moves from 99000 to 99002.
    c.log({std::string("two\nmore")});
    EXPECT_EQ(c.LOG.size(), Console::LOG_LIMIT);
    EXPECT_EQ(c.LOG.front(), "99002");
}

TEST_F(ConsoleTest, AVeryLongLineLaysOutOnlyWhatShows) {
    Console& c = enable();
    // A million 'w' characters followed by a two-byte UTF-8 character.
    c.log({std::string(1000000, 'w') + "\xC3\xA9"});
    EXPECT_EQ(c.LOG.back().size(), 1000002u);
    // LOG keeps every byte, but the display is cut to 704 characters, so the accented character is
    // not shown.
    EXPECT_EQ(c._logReadText1->get_text(), std::string(704, 'w'));
    pause();
    c.set_debug(false);
    EXPECT_EQ(c._logReadText1->get_text(), "-- Vornik v2.5.3 --\n" + std::string(704, 'w') + "\n");
    frame();
}

// watch appends each name given, and an empty list adds none.
TEST_F(ConsoleTest, WatchAddsEveryNameAndNothingForNoNames) {
    Console& c = console();
    c.watch({std::string("a"), std::string("b")});
    c.watch({std::string("c")});
    c.watch({});
    EXPECT_EQ(c.WATCH_LIST, (std::vector<std::string>{"x", "y", "a", "b", "c"}));
}

TEST_F(ConsoleTest, CapturedTracesBecomeLogLinesAndAreStillPrinted) {
    start();
    // Without capture, a trace is printed only, and LOG does not get it.
    console().enable(vornik::debug::TraceCapture::No);
    testing::internal::CaptureStdout();
    platform::Lib::trace("not captured");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "not captured\n");
    EXPECT_NE(console().LOG.back(), "not captured");
    VNK::_console.reset();

    Console& c = console();
    c.enable(vornik::debug::TraceCapture::Yes);
    testing::internal::CaptureStdout();
    // The line of the trace call below, which the captured prefix must name.
    const int line = __LINE__ + 1;
    platform::Lib::trace("one\ntwo");
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string expected = "Console_test(" + std::to_string(line) + "): one\ntwo";
    EXPECT_EQ(c.LOG.back(), expected);  // whole, not split
    EXPECT_EQ(printed, expected + "\n");
    EXPECT_EQ(c._logReadText1->get_text(), expected);

    testing::internal::CaptureStdout();
    // A caller with no line number is written as "(null)".
    c.traceLog("value", {"Caller", std::nullopt});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Caller(null): value\n");
    EXPECT_EQ(c.LOG.back(), "Caller(null): value");

    // The console gone, traces go back where they went before.
    VNK::_console.reset();
    testing::internal::CaptureStdout();
    platform::Lib::trace("after");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "after\n");
}

TEST_F(ConsoleTest, MembersByName) {
    Console& c = enable();
    MemberValue v;
    ASSERT_TRUE(c.getMember("toggleKey", v));
    EXPECT_EQ(v, MemberValue(192));
    EXPECT_TRUE(c.setMember("paused", true));
    EXPECT_TRUE(c.get_paused());
    EXPECT_TRUE(game->paused);
    EXPECT_TRUE(c.setMember("debugDraw", false));
    EXPECT_FALSE(c.get_debugDraw());
    ASSERT_TRUE(c.getMember("width", v));
    EXPECT_EQ(v, MemberValue(704));
    EXPECT_FALSE(c.setMember("_enabled", false));  // state reads, but is changed only by the console
    EXPECT_TRUE(c._enabled);
    ASSERT_TRUE(c.getMember("LOG", v));
    // LOG reads as an empty MemberValue.
    EXPECT_EQ(v, MemberValue());
    EXPECT_FALSE(c.setMember("_sprite", MemberValue()));
    std::vector<std::string> names;
    c.memberNames(names);
    // Member names start with toggleKey and end with WATCH_LIST.
    EXPECT_EQ(names.front(), "toggleKey");
    EXPECT_EQ(names.back(), "WATCH_LIST");
    EXPECT_EQ(c.classPath(), "com.vornik.debug.Console");

    vornik::debug::LayerLabel label(4, c._format);
    // Setting count rewrites the label's text, yet count reads back empty.
    EXPECT_TRUE(label.setMember("count", 9));
    EXPECT_EQ(label.label->get_text(), "Layer 4 [9]");
    ASSERT_TRUE(label.getMember("count", v));
    EXPECT_EQ(v, MemberValue());
    EXPECT_TRUE(label.setMember("display", false));
    // Setting display to false adds the inactive child to the label.
    EXPECT_EQ(label.inactive->parent(), &label);
    ASSERT_TRUE(label.getMember("layer", v));
    EXPECT_EQ(v, MemberValue(4));
}

TEST_F(ConsoleTest, AnyScrollPositionShowsLinesOfTheLog) {
    Console& c = enable();
    for (int i = 0; i < 60; ++i) c.log({i});
    c.set_paused(true);
    c.set_debug(false);
    // Scrolls below 0, above 1 and NaN are tried; each must still show 39 lines.
    for (double scroll : {-1.0, 2.0, std::nan("")}) {
        c._logScroll = scroll;
        c.updateLog();
        // Each shown line ends with a newline, so 39 newlines mean 39 lines.
        EXPECT_EQ(std::count(c._logReadText1->get_text().begin(), c._logReadText1->get_text().end(), '\n'), 39);
    }
}

TEST(TraceCaptureValues, NamesAndCreationByName) {
    using vornik::debug::TraceCapture;
    EXPECT_EQ(int(TraceCapture::No), 0);
    EXPECT_EQ(int(TraceCapture::Yes), 1);
    EXPECT_EQ(vornik::debug::toString(TraceCapture::Yes), "TraceCapture.Yes");
    EXPECT_EQ(vornik::debug::createTraceCapture("No"), TraceCapture::No);
    EXPECT_THROW(vornik::debug::createTraceCapture("Maybe"), std::runtime_error);
    EXPECT_THROW(vornik::debug::createTraceCapture("Yes", 1), std::runtime_error);
}

}  // namespace
