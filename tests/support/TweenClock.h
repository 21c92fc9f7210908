#pragma once
// A fixture for tween tests: a variable time step with nothing elapsed, put back afterwards.

#include <gtest/gtest.h>

#include "vornik/Tweener.h"
#include "vornik/VNK.h"

namespace testsupport {

class TweenClock : public ::testing::Test {
protected:
    void SetUp() override {
        vornik::VNK::fixed = false;
        vornik::VNK::elapsed = 0;
    }
    void TearDown() override {
        vornik::VNK::fixed = false;
        vornik::VNK::elapsed = 0;
    }
    /// One engine step of the tweener, `seconds` long.
    static void step(vornik::Tweener& tweener, double seconds) {
        vornik::VNK::elapsed = seconds;
        tweener.updateTweens();
    }
};

}  // namespace testsupport
