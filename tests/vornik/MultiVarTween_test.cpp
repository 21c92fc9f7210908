/*
 * Tests that a MultiVarTween set up by tween(object, values, duration[, ease]) records each named
 * member's start value and range, then moves those members toward their targets as time passes and
 * turns inactive at the end of the duration. Most tests advance time with the TweenClock fixture's
 * step, driving either the Entity or the Tweener that holds the tween. The null-object and
 * dropped-object tests set VNK::elapsed themselves and call update directly. The cases cover write
 * order against the UPDATE event, zero duration, bad containers, non-numeric members and an eased
 * looping run.
 */
#include "vornik/tweens/misc/MultiVarTween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Event.h"
#include "support/Thrown.h"
#include "support/TweenClock.h"
#include "vornik/Entity.h"
#include "vornik/Tweener.h"
#include "vornik/VNK.h"
#include "vornik/tweens/TweenEvent.h"

using testsupport::thrownMessage;
using vornik::Entity;
using vornik::MemberValue;
using vornik::TweenType;
using vornik::VNK;
using vornik::tweens::TweenEvent;
using vornik::tweens::misc::MultiVarTween;
using vornik::tweens::misc::Record;

namespace {

// An entity that records the order in which its position setters run.
class Tracked : public Entity {
public:
    using Entity::Entity;
    // One entry per setter call, in call order, so a test can count the tween's writes and see
    // their order.
    std::vector<std::string> writes;
    // Records the write, then delegates so the position still changes.
    double set_x(double v) override {
        writes.push_back("x");
        return Entity::set_x(v);
    }
    double set_y(double v) override {
        writes.push_back("y");
        return Entity::set_y(v);
    }
};

using MultiVarTweenTest = testsupport::TweenClock;

TEST_F(MultiVarTweenTest, MovesAnEntitysXThroughItsSetter) {
    // Starting at x=10 with target 30 gives a range of 20 over 2 seconds.
    auto entity = std::make_shared<Tracked>(10.0, 0.0);
    auto tween = std::make_shared<MultiVarTween>();
    Record values{{"x", 30.0}};
    tween->tween(entity, &values, 2.0);
    EXPECT_TRUE(tween->active);
    entity->addTween(tween);

    step(*entity, 0.5);
    step(*entity, 0.5);
    // After 1.0 of 2.0 seconds the scale is 0.5, so x = 10 + 20 * 0.5 = 20.
    EXPECT_DOUBLE_EQ(entity->get_x(), 20);
    step(*entity, 1.0);
    // The last step reaches the full duration; EXPECT_EQ requires the end value to be exactly 30.
    EXPECT_EQ(entity->get_x(), 30);
    EXPECT_FALSE(tween->active);
    // Three steps give three writes, all to x, because only x is named in the values.
    EXPECT_EQ(entity->writes, std::vector<std::string>(3, "x"));
}

TEST_F(MultiVarTweenTest, WritesMembersLastToFirstAfterTheUpdateEvent) {
    auto entity = std::make_shared<Tracked>(0.0, 0.0);
    auto tween = std::make_shared<MultiVarTween>();
    // The values come as an ordered list of pairs here, and _vars keeps that order.
    tween->tween(entity, std::vector<std::pair<std::string, double>>{{"x", 30}, {"y", 40}}, 1.0);
    double xSeenByUpdate = -1;
    // The listener reads x through the captured entity at the moment UPDATE fires.
    tween->addEventListener(TweenEvent::UPDATE, [&](platform::Event&) { xSeenByUpdate = entity->get_x(); });
    EXPECT_EQ(tween->_vars, (std::vector<std::string>{"x", "y"}));
    entity->addTween(tween);
    step(*entity, 0.5);
    // Members are written in reverse _vars order: y before x.
    EXPECT_EQ(entity->writes, (std::vector<std::string>{"y", "x"}));
    EXPECT_EQ(xSeenByUpdate, 0);  // listeners see the previous step's values
    // Halfway through a 1-second tween: x = 0 + 30 * 0.5 = 15 and y = 0 + 40 * 0.5 = 20.
    EXPECT_DOUBLE_EQ(entity->get_x(), 15);
    EXPECT_DOUBLE_EQ(entity->get_y(), 20);
}

TEST_F(MultiVarTweenTest, ZeroDurationFinishesAtOnceAndWritesNothing) {
    auto entity = std::make_shared<Tracked>(5.0, 0.0);
    bool finished = false;
    // The completion callback fires inside tween() itself when the duration is 0, before the tween
    // is added to any owner.
    auto tween = std::make_shared<MultiVarTween>([&](platform::Event&) { finished = true; }, TweenType::OneShot);
    Record values{{"x", 30.0}};
    tween->tween(entity, &values, 0);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(tween->active);
    entity->addTween(tween);
    // The tween is already inactive, so this step writes nothing and x keeps its value of 5.
    step(*entity, 1);
    EXPECT_TRUE(entity->writes.empty());
    EXPECT_EQ(entity->get_x(), 5);
}

TEST_F(MultiVarTweenTest, NullObjectReadsZeroAndIsNeverWritten) {
    auto tween = std::make_shared<MultiVarTween>();
    // With no object, both start values read 0. The null target for y gives a range of 0, as the
    // checks below show.
    Record values{{"x", 30.0}, {"y", MemberValue()}};
    tween->tween(nullptr, &values, 1);
    EXPECT_EQ(tween->_start, (std::vector<double>{0, 0}));
    EXPECT_EQ(tween->_range, (std::vector<double>{30, 0}));
    // There is no owner to step, so elapsed time is set by hand and update is called directly.
    VNK::elapsed = 0.5;
    tween->update();  // nothing to write to; must not crash
    // The scale still advances: 0.5 elapsed over a 1-second duration.
    EXPECT_DOUBLE_EQ(tween->get_scale(), 0.5);
}

TEST_F(MultiVarTweenTest, AnObjectThatIsGoneIsNoLongerWritten) {
    auto entity = std::make_shared<Tracked>(0.0, 0.0);
    auto tween = std::make_shared<MultiVarTween>();
    Record values{{"x", 30.0}};
    tween->tween(entity, &values, 1);
    // This drops the only shared_ptr, which destroys the entity.
    entity.reset();
    VNK::elapsed = 0.5;
    tween->update();
    // object() is null after the entity is destroyed, so the tween did not keep it alive.
    EXPECT_EQ(tween->object(), nullptr);
}

TEST_F(MultiVarTweenTest, BadValuesThrowTheirMessages) {
    auto entity = std::make_shared<Tracked>(0.0, 0.0);
    auto tween = std::make_shared<MultiVarTween>();
    // A null container is refused with this message. Nothing is recorded and the tween does not
    // start.
    EXPECT_EQ(thrownMessage([&] { tween->tween(entity, static_cast<const vornik::Reflectable*>(nullptr), 1); }),
              "Unsupported MultiVar properties container - use Object containing key/value pairs.");
    EXPECT_FALSE(tween->active);
    EXPECT_TRUE(tween->_vars.empty());

    // A member whose current value is not a number: the earlier ones stay recorded.
    Record object{{"a", 1.0}, {"b", std::numeric_limits<double>::quiet_NaN()}, {"c", std::string("text")}};
    auto target = std::make_shared<Record>(object);
    Record values{{"a", 2.0}, {"b", 3.0}};
    EXPECT_EQ(thrownMessage([&] { tween->tween(target, &values, 1); }), "The property \"b\" is not numeric.");
    // a was recorded before b threw, so it stays in _vars.
    EXPECT_EQ(tween->_vars, std::vector<std::string>{"a"});
    EXPECT_FALSE(tween->active);
    Record textual{{"c", 1.0}};
    EXPECT_EQ(thrownMessage([&] { tween->tween(target, &textual, 1); }), "The property \"c\" is not numeric.");

    // A later successful call replaces everything recorded and starts the tween.
    Record good{{"a", 5.0}};
    // The range is the target minus the current value: 5 - 1 = 4.
    tween->tween(target, &good, 1);
    EXPECT_EQ(tween->_vars, std::vector<std::string>{"a"});
    EXPECT_EQ(tween->_range, std::vector<double>{4});
    EXPECT_TRUE(tween->active);
}

TEST_F(MultiVarTweenTest, LoopingJumpsBackToTheStartValues) {
    auto target = std::make_shared<Record>(Record{{"v", 0.0}});
    // No completion callback and a looping type. This tween is run by a Tweener rather than by an
    // Entity.
    auto tween = std::make_shared<MultiVarTween>(nullptr, TweenType::Looping);
    Record values{{"v", 10.0}};
    // With the ease t*t at t = 0.5, v = 0 + 10 * 0.25 = 2.5.
    tween->tween(target, &values, 1, [](double t) { return t * t; });
    vornik::Tweener tweener;
    tweener.addTween(tween);
    MemberValue v;
    step(tweener, 0.5);
    target->getMember("v", v);
    EXPECT_DOUBLE_EQ(std::get<double>(v), 2.5);  // eased
    step(tweener, 0.5);
    target->getMember("v", v);
    EXPECT_DOUBLE_EQ(std::get<double>(v), 10);  // the end is exact
    // The next cycle restarts from the start value: at t = 0.25 the eased scale is 0.0625, so v =
    // 10 * 0.0625 = 0.625.
    step(tweener, 0.25);
    target->getMember("v", v);
    EXPECT_DOUBLE_EQ(std::get<double>(v), 0.625);
}

}  // namespace
