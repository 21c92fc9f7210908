#pragma once
// A fixture for tween tests: the engine-wide state as a program starts (a
// variable time step with nothing elapsed), put back afterwards.

#include <gtest/gtest.h>

#include "vornik/Tweener.h"
#include "vornik/VNK.h"

namespace testsupport {

class TweenClock : public ::testing::Test {
protected:
    void SetUp() override { vornik::VNK::resetForTests(); }
    void TearDown() override { vornik::VNK::resetForTests(); }
    /// One engine step of the tweener, `seconds` long.
    static void step(vornik::Tweener& tweener, double seconds) {
        vornik::VNK::elapsed = seconds;
        tweener.updateTweens();
    }
};

}  // namespace testsupport
