/*
 * Checks Tweener's list of tweens, a doubly linked list whose head is _tween, with each tween
 * holding _next, _prev and _parent. walk follows the list from head to tail and checks every back
 * link and parent on the way, so each test that calls it also checks the links. The fixture sets
 * VNK::elapsed to 0.1, so each updateTweens moves every active tween on by 0.1. The tests cover
 * adding at the head, removing from each position, clearing, refused adds and removes, tweens that
 * change the list from their own listeners during a pass, and destruction of the tweener.
 */
#include "vornik/Tweener.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "support/Thrown.h"
#include "support/TweenClock.h"
#include "vornik/VNK.h"
#include "vornik/tweens/TweenEvent.h"

using testsupport::thrownMessage;
using vornik::Tween;
using vornik::Tweener;
using vornik::TweenType;
using vornik::VNK;
using vornik::tweens::TweenEvent;

namespace {

// The list from head to tail, checking the back links on the way.
std::vector<Tween*> walk(const Tweener& tweener) {
    std::vector<Tween*> out;
    Tween* prev = nullptr;
    for (Tween* t = tweener._tween.get(); t; t = t->_next.get()) {
        EXPECT_EQ(t->_prev, prev);
        EXPECT_EQ(t->_parent, &tweener);
        out.push_back(t);
        prev = t;
    }
    return out;
}

class TweenerTest : public testsupport::TweenClock {
protected:
    void SetUp() override {
        TweenClock::SetUp();
        VNK::elapsed = 0.1;
    }
};

TEST_F(TweenerTest, AddLinksAtTheHeadAndRemoveKeepsBothWaysLinked) {
    for (int victim = 0; victim < 3; ++victim) {
        SCOPED_TRACE(victim);
        Tweener tweener;
        // Tweens are linked at the head, so c, added last, comes first; without true a tween is
        // added but stays inactive.
        auto a = tweener.addTween(std::make_shared<Tween>(1.0));
        auto b = tweener.addTween(std::make_shared<Tween>(1.0));
        auto c = tweener.addTween(std::make_shared<Tween>(1.0), true);
        ASSERT_EQ(walk(tweener), (std::vector<Tween*>{c.get(), b.get(), a.get()}));
        EXPECT_FALSE(a->active);
        EXPECT_TRUE(c->active);

        std::vector<std::shared_ptr<Tween>> order = {c, b, a};  // head, middle, tail
        // Victims 0, 1 and 2 remove the head, the middle and the tail in turn, and the removed
        // tween comes back unlinked and inactive.
        auto removed = tweener.removeTween(order[victim]);
        EXPECT_EQ(removed, order[victim]);
        EXPECT_EQ(removed->_parent, nullptr);
        EXPECT_EQ(removed->_prev, nullptr);
        EXPECT_EQ(removed->_next, nullptr);
        EXPECT_FALSE(removed->active);
        order.erase(order.begin() + victim);
        EXPECT_EQ(walk(tweener), (std::vector<Tween*>{order[0].get(), order[1].get()}));
    }
}

TEST_F(TweenerTest, ClearTweensEmptiesTheListAndUnlinksEveryMember) {
    Tweener tweener;
    std::vector<std::shared_ptr<Tween>> tweens;
    for (int i = 0; i < 3; ++i) tweens.push_back(tweener.addTween(std::make_shared<Tween>(1.0), true));
    // Clearing also resets each tween's links, parent and active flag, so none keeps a link into
    // the emptied list.
    tweener.clearTweens();
    EXPECT_FALSE(tweener.get_hasTween());
    for (auto& t : tweens) {
        EXPECT_FALSE(t->active);
        EXPECT_EQ(t->_parent, nullptr);
        EXPECT_EQ(t->_prev, nullptr);
        EXPECT_EQ(t->_next, nullptr);
    }
}

TEST_F(TweenerTest, ErrorsCarryTheirMessagesAndChangeNothing) {
    Tweener first, second;
    auto tween = first.addTween(std::make_shared<Tween>(1.0));
    // A tween already in a list is refused both by its own tweener and by another, with the same
    // message.
    EXPECT_EQ(thrownMessage([&] { first.addTween(tween); }), "Cannot add a Tween object more than once.");
    EXPECT_EQ(thrownMessage([&] { second.addTween(tween); }), "Cannot add a Tween object more than once.");
    // Removing a tween the tweener does not hold throws, whether the tween is in another list or
    // in none.
    EXPECT_EQ(thrownMessage([&] { second.removeTween(tween); }), "Core object does not contain Tween.");
    auto loose = std::make_shared<Tween>(1.0);
    EXPECT_EQ(thrownMessage([&] { first.removeTween(loose); }), "Core object does not contain Tween.");
    // Neither error changed either list.
    EXPECT_EQ(walk(first), std::vector<Tween*>{tween.get()});
    EXPECT_FALSE(second.get_hasTween());
}

TEST_F(TweenerTest, UpdateSkipsInactiveTweensAndLeavesTweensAddedDuringThePassForTheNext) {
    Tweener tweener;
    auto idle = tweener.addTween(std::make_shared<Tween>(1.0));
    auto added = std::make_shared<Tween>(1.0);
    auto adder = std::make_shared<Tween>(1.0);
    // The tween added from an UPDATE listener goes in at the head, ahead of the tween being
    // updated, so it is first updated on the next pass; the parent check stops a second add, which
    // would throw.
    adder->addEventListener(TweenEvent::UPDATE, [&](platform::Event&) {
        if (!added->_parent) tweener.addTween(added, true);
    });
    tweener.addTween(adder, true);
    tweener.updateTweens();
    // The idle tween was added without being started, so the pass skips it.
    EXPECT_EQ(idle->_time, 0);
    EXPECT_DOUBLE_EQ(adder->_time, 0.1);
    EXPECT_EQ(added->_time, 0);
    tweener.updateTweens();
    EXPECT_DOUBLE_EQ(added->_time, 0.1);
}

TEST_F(TweenerTest, TweensBehindAFinishingOneShotAreUpdatedInTheSamePass) {
    Tweener tweener;
    auto tail = tweener.addTween(std::make_shared<Tween>(5.0), true);
    // The OneShot sits at the head and ends on this first 0.1 s update, taking itself out, yet the
    // pass still reaches the tween behind it.
    auto shot = tweener.addTween(std::make_shared<Tween>(0.1, TweenType::OneShot), true);
    tweener.updateTweens();
    EXPECT_EQ(shot->_parent, nullptr);
    EXPECT_DOUBLE_EQ(tail->_time, 0.1);
}

TEST_F(TweenerTest, ACompletionThatMovesTheSavedSuccessorDoesNotWalkTheOtherList) {
    Tweener mine, other;
    auto otherTween = other.addTween(std::make_shared<Tween>(5.0), true);
    auto behind = mine.addTween(std::make_shared<Tween>(5.0), true);
    auto successor = mine.addTween(std::make_shared<Tween>(5.0), true);
    // The list order is finisher, successor, behind. During the pass, finisher's completion moves
    // successor into the other tweener, so the pass must neither update successor nor walk on into
    // the other list, yet must still reach behind.
    auto finisher = std::make_shared<Tween>(0.1, TweenType::Persist, [&](platform::Event&) {
        mine.removeTween(successor);
        other.addTween(successor, true);
    });
    mine.addTween(finisher, true);

    mine.updateTweens();
    EXPECT_EQ(otherTween->_time, 0);  // the other tweener's list was not walked
    EXPECT_EQ(successor->_time, 0);
    EXPECT_DOUBLE_EQ(behind->_time, 0.1);  // the pass went on in its own list
    EXPECT_EQ(walk(mine), (std::vector<Tween*>{finisher.get(), behind.get()}));
}

TEST_F(TweenerTest, ACompletionThatRemovesItselfAndItsSuccessorEndsThePassSafely) {
    Tweener tweener;
    auto behind = tweener.addTween(std::make_shared<Tween>(5.0), true);
    auto successor = tweener.addTween(std::make_shared<Tween>(5.0), true);
    // The OneShot at the head removes its successor from its completion and then leaves the list
    // itself, and successor must not be updated.
    auto shot =
        std::make_shared<Tween>(0.1, TweenType::OneShot, [&](platform::Event&) { tweener.removeTween(successor); });
    tweener.addTween(shot, true);
    tweener.updateTweens();
    EXPECT_EQ(successor->_time, 0);
    EXPECT_EQ(walk(tweener), std::vector<Tween*>{behind.get()});
}

TEST_F(TweenerTest, DestroyingATweenerUnlinksTheTweensOthersStillHold) {
    std::shared_ptr<Tween> kept;
    {
        // The tweener is destroyed while kept is still held outside it; the second tween is held
        // only by the list.
        Tweener tweener;
        kept = tweener.addTween(std::make_shared<Tween>(1.0), true);
        tweener.addTween(std::make_shared<Tween>(1.0));
    }
    // Destruction unlinks and deactivates the tweens that live on.
    EXPECT_EQ(kept->_parent, nullptr);
    EXPECT_EQ(kept->_prev, nullptr);
    EXPECT_FALSE(kept->active);
    Tweener again;
    again.addTween(kept);  // free to join another
    EXPECT_EQ(kept->_parent, &again);
}

TEST_F(TweenerTest, MembersByName) {
    Tweener tweener;
    std::vector<std::string> names;
    tweener.memberNames(names);
    // The member lists are pinned in full, order included.
    EXPECT_EQ(names, (std::vector<std::string>{"active", "autoClear", "hasTween", "_tween"}));
    vornik::MemberValue v;
    ASSERT_TRUE(tweener.getMember("hasTween", v));
    EXPECT_EQ(std::get<bool>(v), false);
    EXPECT_TRUE(tweener.setMember("autoClear", true));
    EXPECT_TRUE(tweener.autoClear);

    Tween tween(2.0);
    names.clear();
    tween.memberNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"active", "percent", "scale", "_type", "_t", "_time", "_target",
                                               "_finish", "_parent", "_prev", "_next"}));
    // Setting percent 0.5 on a 2 s tween sets its time to 1.
    ASSERT_TRUE(tween.setMember("percent", 0.5));
    EXPECT_EQ(tween._time, 1);
    ASSERT_TRUE(tween.getMember("_type", v));
    // _type reads back as TweenType's string name.
    EXPECT_EQ(std::get<std::string>(v), "TweenType.Persist");
}

}  // namespace
