// Every easing curve at 0, 1/4, 1/2, 3/4 and 1, and the shapes of the bounce and back curves.

#include "vornik/utils/Ease.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using vornik::utils::Ease;
using vornik::utils::EaseFunction;

// Tolerance is 1e-12. For example, quadOut(0.25) = 1 − 0.75² = 0.4375. expoIn(0) is 2⁻¹⁰ and
// expoOut(1) is 1 − 2⁻¹⁰, so the expo curves do not reach their end values exactly. backIn dips
// below 0 and backOut rises above 1.
TEST(Ease, EveryCurveAtFivePoints) {
    const struct {
        const char* name;
        // A plain function pointer, so every curve must be a static function taking and returning
        // a double.
        double (*curve)(double);
        std::array<double, 5> at;
    } cases[] = {
        {"quadIn", Ease::quadIn, {0, 0.0625, 0.25, 0.5625, 1}},
        {"quadOut", Ease::quadOut, {0, 0.4375, 0.75, 0.9375, 1}},
        {"quadInOut", Ease::quadInOut, {0, 0.125, 0.5, 0.875, 1}},
        {"cubeIn", Ease::cubeIn, {0, 0.015625, 0.125, 0.421875, 1}},
        {"cubeOut", Ease::cubeOut, {0, 0.578125, 0.875, 0.984375, 1}},
        {"cubeInOut", Ease::cubeInOut, {0, 0.0625, 0.5, 0.9375, 1}},
        {"quartIn", Ease::quartIn, {0, 0.00390625, 0.0625, 0.31640625, 1}},
        {"quartOut", Ease::quartOut, {0, 0.68359375, 0.9375, 0.99609375, 1}},
        {"quartInOut", Ease::quartInOut, {0, 0.03125, 0.5, 0.96875, 1}},
        {"quintIn", Ease::quintIn, {0, 0.0009765625, 0.03125, 0.2373046875, 1}},
        {"quintOut", Ease::quintOut, {0, 0.7626953125, 0.96875, 0.9990234375, 1}},
        {"quintInOut", Ease::quintInOut, {0, 0.015625, 0.5, 0.984375, 1}},
        {"sineIn", Ease::sineIn, {0, 0.076120467489, 0.292893218813, 0.617316567635, 1}},
        {"sineOut", Ease::sineOut, {0, 0.382683432365, 0.707106781187, 0.923879532511, 1}},
        {"sineInOut", Ease::sineInOut, {0, 0.146446609407, 0.5, 0.853553390593, 1}},
        {"bounceIn", Ease::bounceIn, {0, 0.02734375, 0.234375, 0.52734375, 1}},
        {"bounceOut", Ease::bounceOut, {0, 0.47265625, 0.765625, 0.97265625, 1}},
        {"bounceInOut", Ease::bounceInOut, {0, 0.1171875, 0.5, 0.8828125, 1}},
        {"circIn", Ease::circIn, {0, 0.031754163448, 0.133974596216, 0.338562172234, 1}},
        {"circOut", Ease::circOut, {0, 0.661437827766, 0.866025403784, 0.968245836552, 1}},
        {"circInOut", Ease::circInOut, {0, 0.066987298108, 0.5, 0.933012701892, 1}},
        {"expoIn", Ease::expoIn, {0.0009765625, 0.005524271728, 0.03125, 0.176776695297, 1}},
        {"expoOut", Ease::expoOut, {0, 0.823223304703, 0.96875, 0.994475728272, 0.9990234375}},
        {"expoInOut", Ease::expoInOut, {0.00048828125, 0.015625, 0.5, 0.984375, 0.99951171875}},
        {"backIn", Ease::backIn, {0, -0.0641365625, -0.0876975, 0.1825903125, 1}},
        {"backOut", Ease::backOut, {0, 0.8174096875, 1.0876975, 1.0641365625, 1}},
        {"backInOut", Ease::backInOut, {0, -0.04384875, 0.5, 1.04384875, 1}},
    };
    // Samples t = 0, 0.25, 0.5, 0.75 and 1 against the five columns, in that order.
    for (const auto& c : cases)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(c.curve(i * 0.25), c.at[size_t(i)], 1e-12) << c.name << " at " << i * 0.25;
}

TEST(Ease, BounceArcsAndOvershoots) {
    // The ball touches the ground at B1, B2 and B4 and peaks between.
    for (double t : {Ease::B1, Ease::B2, Ease::B4}) EXPECT_NEAR(Ease::bounceOut(t), 1, 1e-12) << t;
    EXPECT_DOUBLE_EQ(Ease::bounceOut(Ease::B3), 0.75);
    EXPECT_DOUBLE_EQ(Ease::bounceOut(Ease::B5), 0.9375);
    EXPECT_DOUBLE_EQ(Ease::bounceOut(Ease::B6), 0.984375);

    // The overshoot is about 0.1 in each direction, reached near t = 0.42 for backIn and at 1 −
    // 0.42 for backOut.
    EXPECT_NEAR(Ease::backIn(0.42), -0.1, 0.001);
    EXPECT_NEAR(Ease::backOut(0.58), 1.1, 0.001);
    EXPECT_DOUBLE_EQ(Ease::get_PI2(), M_PI / 2);
    EXPECT_DOUBLE_EQ(Ease::get_EL(), 13.962634015954636);

    // A static curve converts to EaseFunction directly, and 0.5 gives exactly 1 − 0.5² = 0.75.
    const EaseFunction ease = Ease::quadOut;  // what a tween stores
    EXPECT_EQ(ease(0.5), 0.75);
}
