/*
 * Drives Tween either through a Tweener and the TweenClock fixture's step helper or by hand with
 * VNK::elapsed and update, and checks its time, percent, eased scale and events. A tween sends
 * START, UPDATE and FINISH events. At its end a Persist tween stays in its tweener, a Looping one
 * starts again, and a OneShot leaves the tweener before its completion runs. record logs every
 * event type in order, so each test can compare the whole sequence at once. The last test covers
 * TweenType's names and creation by name.
 */
#include "vornik/Tween.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "support/TweenClock.h"
#include "vornik/TweenType.h"
#include "vornik/Tweener.h"
#include "vornik/VNK.h"
#include "vornik/tweens/TweenEvent.h"

using vornik::Tween;
using vornik::Tweener;
using vornik::TweenType;
using vornik::VNK;
using vornik::tweens::TweenEvent;

namespace {

class TweenTest : public testsupport::TweenClock {
protected:
    // Records every event the tween dispatches, in order.
    static void record(Tween& tween, std::vector<std::string>& log) {
        // The listeners capture the log by reference, so the log must outlive the tween's last
        // event.
        for (const std::string& type : {TweenEvent::START, TweenEvent::UPDATE, TweenEvent::FINISH})
            tween.addEventListener(type, [&log](platform::Event& e) { log.push_back(e.type); });
    }
};

TEST_F(TweenTest, OneSecondInStepsOfPointFourGivesPointFourPointEightOne) {
    Tweener tweener;
    // true starts the tween as it is added, and addTween returns the tween it was given.
    auto tween = tweener.addTween(std::make_shared<Tween>(1.0), true);
    std::vector<double> scales;
    // The UPDATE listener records _t, the progress each update worked out.
    tween->addEventListener(TweenEvent::UPDATE, [&](platform::Event&) { scales.push_back(tween->_t); });

    step(tweener, 0.4);
    step(tweener, 0.4);
    EXPECT_DOUBLE_EQ(tween->get_scale(), 0.8);
    EXPECT_TRUE(tween->active);

    // Third step: the update sees the overshoot, finish puts the time back to the end.
    VNK::elapsed = 0.4;
    tween->update();
    EXPECT_TRUE(tween->_finish);
    EXPECT_DOUBLE_EQ(tween->get_scale(), 1);
    EXPECT_NEAR(tween->get_percent(), 1.2, 1e-12);
    // finish sets percent to exactly 1 and deactivates the tween.
    tween->finish();
    EXPECT_DOUBLE_EQ(tween->get_percent(), 1);
    EXPECT_FALSE(tween->active);
    EXPECT_FALSE(tween->_finish);
    EXPECT_EQ(tween->_parent, &tweener);  // Persist stays in its tweener

    ASSERT_EQ(scales.size(), 3u);
    EXPECT_DOUBLE_EQ(scales[0], 0.4);
    EXPECT_DOUBLE_EQ(scales[1], 0.8);
    EXPECT_DOUBLE_EQ(scales[2], 1);

    // Started again it runs from 0.
    tween->start();
    EXPECT_TRUE(tween->active);
    EXPECT_EQ(tween->get_percent(), 0);
}

TEST_F(TweenTest, EventsInTheLifeOfEachType) {
    struct Case {
        TweenType type;
        std::vector<std::string> events;
        bool inList;
    };
    // Steps of 0.6 and 0.7 make 1.3 s against 1 s, so there are two updates and then the end;
    // Looping sends start again before finish, and only OneShot leaves the list.
    const std::vector<Case> cases = {
        {TweenType::Persist, {"start", "update", "update", "finish"}, true},
        {TweenType::Looping, {"start", "update", "update", "start", "finish"}, true},
        {TweenType::OneShot, {"start", "update", "update", "finish"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vornik::toString(c.type));
        Tweener tweener;
        auto tween = std::make_shared<Tween>(1.0, c.type);
        std::vector<std::string> log;
        record(*tween, log);
        tweener.addTween(tween, true);
        step(tweener, 0.6);
        step(tweener, 0.7);
        EXPECT_EQ(log, c.events);
        EXPECT_EQ(tweener.get_hasTween(), c.inList);
        EXPECT_EQ(tween->active, c.type == TweenType::Looping);
    }
}

TEST_F(TweenTest, LoopingWrapsTheTimeAndKeepsTheWrappedProgressUntilTheNextUpdate) {
    Tweener tweener;
    std::vector<double> calls;
    auto ease = [&](double t) {
        calls.push_back(t);
        return t * t;
    };
    auto tween = tweener.addTween(std::make_shared<Tween>(1.0, TweenType::Looping, nullptr, ease), true);
    // One step of 1.3 s passes the end by 0.3: the time is reset to 0, while the scale holds
    // ease(0.3) = 0.09 until the next update.
    step(tweener, 1.3);
    EXPECT_EQ(tween->_time, 0);
    EXPECT_NEAR(tween->get_scale(), 0.09, 1e-12);  // 0.3 eased
    ASSERT_EQ(calls.size(), 1u);                   // not called on the step that reached the end
    EXPECT_NEAR(calls[0], 0.3, 1e-12);
}

TEST_F(TweenTest, EaseIsCalledOnlyStrictlyInsideTheRange) {
    std::vector<double> calls;
    auto ease = [&](double t) {
        calls.push_back(t);
        return 0.5;
    };
    Tween tween(2.0, TweenType::Persist, nullptr, ease);
    tween.start();
    // Elapsed 0 leaves t at exactly 0, which gives scale 0 without calling the ease.
    VNK::elapsed = 0;
    tween.update();  // t exactly 0
    EXPECT_EQ(tween.get_scale(), 0);
    VNK::elapsed = 1;
    // 1 s of a 2 s tween is t = 0.5, the only value the ease is called with.
    tween.update();
    EXPECT_EQ(tween.get_scale(), 0.5);
    tween.update();  // reaches the end: exactly 1, whatever the curve
    EXPECT_EQ(tween.get_scale(), 1);
    EXPECT_EQ(calls, std::vector<double>({0.5}));
}

TEST_F(TweenTest, FixedStepCountsUpdatesNotSeconds) {
    // In fixed mode each update counts as one unit whatever the elapsed time, so the 3 s tween
    // ends on the third step even with elapsed 0.
    VNK::fixed = true;
    Tweener tweener;
    auto tween = tweener.addTween(std::make_shared<Tween>(3.0), true);
    step(tweener, 5);
    step(tweener, 5);
    EXPECT_TRUE(tween->active);
    step(tweener, 0);
    EXPECT_FALSE(tween->active);
    EXPECT_EQ(tween->get_percent(), 1);
}

TEST_F(TweenTest, OneShotCompletionSeesItRemovedAndRunsOnce) {
    Tweener tweener;
    int calls = 0;
    std::shared_ptr<Tween> tween;
    // The completion checks that, by the time it runs, the tween is already out of its tweener and
    // inactive.
    tween = std::make_shared<Tween>(1.0, TweenType::OneShot, [&](platform::Event& e) {
        ++calls;
        EXPECT_EQ(e.type, "finish");
        EXPECT_FALSE(tweener.get_hasTween());
        EXPECT_EQ(tween->_parent, nullptr);
        EXPECT_FALSE(tween->active);
    });
    tweener.addTween(tween, true);
    step(tweener, 1);
    EXPECT_EQ(calls, 1);

    // Added and finished again, its completion function is no longer registered.
    tweener.addTween(tween, true);
    step(tweener, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ZeroDurationFinishesAtOnceAndStaysInTheList) {
    for (TweenType type : {TweenType::Persist, TweenType::Looping, TweenType::OneShot}) {
        SCOPED_TRACE(vornik::toString(type));
        Tweener tweener;
        bool sawItInList = false;
        // Zero duration finishes inside addTween: the only event is finish, with no start, and the
        // completion still sees the tween listed.
        auto tween =
            std::make_shared<Tween>(0.0, type, [&](platform::Event&) { sawItInList = tweener.get_hasTween(); });
        std::vector<std::string> log;
        record(*tween, log);
        tweener.addTween(tween, true);
        EXPECT_TRUE(sawItInList);
        EXPECT_EQ(log, std::vector<std::string>({"finish"}));
        EXPECT_FALSE(tween->active);
        step(tweener, 1);
        EXPECT_EQ(log.size(), 1u);  // never updated
        // Even a OneShot stays in the list after a zero-length finish.
        EXPECT_EQ(tween->_parent, &tweener);
    }
}

TEST_F(TweenTest, PercentAndCancel) {
    Tweener tweener;
    auto tween = tweener.addTween(std::make_shared<Tween>(4.0), true);
    // On a 4 s tween, percent 0.25 is time 1, and the setter returns that time of 1.
    EXPECT_EQ(tween->set_percent(0.25), 1);
    EXPECT_EQ(tween->_time, 1);
    EXPECT_EQ(tween->get_scale(), 0);  // not recomputed until the next update

    bool finished = false;
    tween->addEventListener(TweenEvent::FINISH, [&](platform::Event&) { finished = true; });
    // cancel deactivates the tween and removes it without sending a finish event.
    tween->cancel();
    EXPECT_FALSE(tween->active);
    EXPECT_FALSE(tweener.get_hasTween());
    EXPECT_FALSE(finished);
    tween->cancel();  // outside every list: only inactive
    EXPECT_FALSE(tween->active);
}

TEST(TweenTypeTest, NamesAndByNameCreation) {
    EXPECT_EQ(vornik::toString(TweenType::Persist), "TweenType.Persist");
    EXPECT_EQ(vornik::toString(TweenType::Looping), "TweenType.Looping");
    EXPECT_EQ(vornik::toString(TweenType::OneShot), "TweenType.OneShot");
    EXPECT_EQ(vornik::createTweenType("Looping"), TweenType::Looping);
    EXPECT_EQ(static_cast<int>(vornik::createTweenType("OneShot")), 2);
    // An unknown name and a wrong argument count each throw std::runtime_error with their own
    // message.
    try {
        vornik::createTweenType("Once");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid constructor");
    }
    try {
        vornik::createTweenType("Persist", 1);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Invalid Arg Count");
    }
}

}  // namespace
