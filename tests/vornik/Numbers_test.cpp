// Number conversions, by-name enumeration creation and the two-case value.

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "support/Thrown.h"
#include "vornik/Numbers.h"
#include "vornik/Reflect.h"
#include "vornik/RenderMode.h"
#include "vornik/ds/Either.h"

using namespace vornik;
using testsupport::thrownMessage;

namespace {

// Special values shared by the conversion cases below.
const double inf = std::numeric_limits<double>::infinity();
const double nan_ = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// toInt truncates toward zero inside int range. Anything beyond either end, including the
// infinities, clamps to the int limits, and NaN gives 0.
TEST(Numbers, ToIntTruncatesTowardZeroAndIsDefinedEverywhere) {
    struct Case {
        double in;
        // The minimum is written as -2147483647 - 1 because 2147483648 is not an int literal.
        int out;
    } cases[] = {
        {2.7, 2},
        {-2.7, -2},
        {0.5, 0},
        {-0.5, 0},
        {2147483647.9, 2147483647},
        {-2147483648.9, -2147483647 - 1},
        {1e300, 2147483647},
        {-1e300, -2147483647 - 1},
        {inf, 2147483647},
        {-inf, -2147483647 - 1},
        {nan_, 0},
    };
    // Streaming c.in names the failing input in the message.
    for (const Case& c : cases) EXPECT_EQ(toInt(c.in), c.out) << c.in;
}

TEST(Numbers, RoundToIntIsFloorOfPlusHalf) {
    // Rounding is floor(x + 0.5): -2.5 gives floor(-2.0) = -2, while -2.51 gives floor(-2.01) =
    // -3.
    EXPECT_EQ(roundToInt(2.5), 3);
    EXPECT_EQ(roundToInt(-2.5), -2);
    EXPECT_EQ(roundToInt(-2.51), -3);
    EXPECT_EQ(roundToInt(nan_), 0);
    EXPECT_EQ(roundToInt(inf), 2147483647);
}

TEST(Numbers, NumberToStringForms) {
    EXPECT_EQ(numberToString(3), "3");
    EXPECT_EQ(numberToString(-0.25), "-0.25");
    EXPECT_EQ(numberToString(0.1), "0.1");
    EXPECT_EQ(numberToString(1e20), "1e+20");
    // At most ten digits follow the point, as 1/3 shows. Non-finite values print as words.
    EXPECT_EQ(numberToString(1.0 / 3), "0.3333333333");
    EXPECT_EQ(numberToString(nan_), "NaN");
    EXPECT_EQ(numberToString(inf), "Infinity");
    EXPECT_EQ(numberToString(-inf), "-Infinity");
}

TEST(Numbers, MemberValueForms) {
    // memberNumber turns true into 1 but does not parse text: the string "1" gives NaN, as does
    // null.
    EXPECT_EQ(memberText(MemberValue{}), "null");
    EXPECT_EQ(memberText(true), "true");
    EXPECT_EQ(memberText(7), "7");
    EXPECT_EQ(memberText(0.5), "0.5");
    EXPECT_EQ(memberText(std::string("a")), "a");
    EXPECT_EQ(memberNumber(true), 1);
    EXPECT_TRUE(std::isnan(memberNumber(std::string("1"))));
    EXPECT_TRUE(std::isnan(memberNumber(MemberValue{})));
}

TEST(Enumerations, RenderModeByNameAndText) {
    EXPECT_EQ(createRenderMode("BUFFER"), RenderMode::BUFFER);
    EXPECT_EQ(createRenderMode("HARDWARE"), RenderMode::HARDWARE);
    EXPECT_EQ(toString(RenderMode::BUFFER), "RenderMode.BUFFER");
    EXPECT_EQ(toString(RenderMode::HARDWARE), "RenderMode.HARDWARE");
    // An unknown case name and a wrong argument count are rejected with different messages.
    EXPECT_EQ(thrownMessage([] { createRenderMode("SOFTWARE"); }), "Invalid constructor");
    EXPECT_EQ(thrownMessage([] { createRenderMode("BUFFER", 1); }), "Invalid Arg Count");
}

TEST(Enumerations, EitherByNameChecksCaseAndArguments) {
    using E = ds::Either<int, std::string>;
    // create takes a case name and its arguments as std::any. Each case needs exactly one argument
    // of its own side's type.
    E l = E::create("Left", {std::any(5)});
    EXPECT_TRUE(l.isLeft());
    EXPECT_EQ(l.left(), 5);
    EXPECT_EQ(l.toString(), "Either.Left");
    E r = E::create("Right", {std::any(std::string("x"))});
    EXPECT_EQ(r.index(), 1);
    EXPECT_EQ(r.right(), "x");
    EXPECT_EQ(r.toString(), "Either.Right");

    EXPECT_EQ(thrownMessage([] { E::create("Left", {std::any(1), std::any(2)}); }), "Invalid Arg Count");
    EXPECT_EQ(thrownMessage([] { E::create("Left", {}); }), "Invalid Arg Count");
    EXPECT_EQ(thrownMessage([] { E::create("Middle", {std::any(1)}); }), "Invalid constructor");
    // An int offered for the string side fails the type check.
    EXPECT_EQ(thrownMessage([] { E::create("Right", {std::any(1)}); }), "Invalid argument type");
}
