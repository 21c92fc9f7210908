/*
 * Easing curves that map a progress t from 0 to 1 onto eased progress. Each function is a
 * closed-form polynomial, trigonometric, root or power expression of t and keeps no state. Each
 * InOut curve joins an In half and an Out half at 0.5 on both sides. bounceIn and bounceInOut are
 * built from bounceOut rather than from their own formulas.
 */
#include "vornik/utils/Ease.h"

#include <cmath>

namespace vornik::utils {

namespace {

// The back curves' overshoot.
constexpr double kS = 1.70158;
// Equals kS + 1; the back curves use both as t²((s + 1)t − s).
constexpr double kS1 = 2.70158;

}  // namespace

double Ease::quadIn(double t) { return t * t; }
// Expands to 1 − (1 − t)², so t = 0.5 gives 0.75.
double Ease::quadOut(double t) { return -t * (t - 2); }
double Ease::quadInOut(double t) {
    // Both branches meet at t = 0.5: 0.25 · 2 = 0.5, and with v = −0.5, 1 − 0.5 = 0.5.
    if (t <= 0.5) return t * t * 2;
    const double v = t - 1;
    return 1 - v * v * 2;
}

double Ease::cubeIn(double t) { return t * t * t; }
double Ease::cubeOut(double t) {
    const double v = t - 1;
    return v * v * v + 1;
}
double Ease::cubeInOut(double t) {
    // The branches meet at 0.5: 4 · 0.125 = 0.5, and 4 · (−0.125) + 1 = 0.5.
    if (t <= 0.5) return t * t * t * 4;
    const double v = t - 1;
    return v * v * v * 4 + 1;
}

double Ease::quartIn(double t) { return t * t * t * t; }
double Ease::quartOut(double t) {
    const double v = t - 1;
    return 1 - v * v * v * v;
}
double Ease::quartInOut(double t) {
    if (t <= 0.5) return t * t * t * t * 8;
    // w runs from −1 at t = 0.5 to 0 at t = 1, so this half goes from 0.5 up to 1.
    const double w = t * 2 - 2;
    return (1 - w * w * w * w) * 0.5 + 0.5;
}

double Ease::quintIn(double t) { return t * t * t * t * t; }
double Ease::quintOut(double t) {
    const double v = t - 1;
    return v * v * v * v * v + 1;
}
double Ease::quintInOut(double t) {
    const double u = t * 2;
    // With u = 2t, the break at u < 1 puts t = 0.5 in the second branch, which gives (−1 + 2) ·
    // 0.5 = 0.5.
    if (u < 1) return u * u * u * u * u * 0.5;
    const double w = u - 2;
    return (w * w * w * w * w + 2) * 0.5;
}

// Equals 1 − cos(πt/2), which rises from 0 at t = 0 to 1 at t = 1.
double Ease::sineIn(double t) { return 1 - std::cos(get_PI2() * t); }
double Ease::sineOut(double t) { return std::sin(get_PI2() * t); }
double Ease::sineInOut(double t) { return -std::cos(get_PI() * t) * 0.5 + 0.5; }

// Mirrors bounceOut in time and value, so the bounces come at the start.
double Ease::bounceIn(double t) { return 1 - bounceOut(1 - t); }

double Ease::bounceOut(double t) {
    // Each branch is a parabola with the same curvature, and the pieces meet: at B1 the first
    // gives 1 and the second gives 0.25 + 0.75 = 1. At t = 1 the last gives 0.015625 + 0.984375 =
    // 1.
    if (t < B1) return 7.5625 * t * t;
    if (t < B2) return 7.5625 * (t - B3) * (t - B3) + 0.75;
    if (t < B4) return 7.5625 * (t - B5) * (t - B5) + 0.9375;
    return 7.5625 * (t - B6) * (t - B6) + 0.984375;
}

double Ease::bounceInOut(double t) {
    const double u = t * 2;
    // The first half runs bounceIn on 2t and the second runs bounceOut on 2t − 1, each scaled into
    // half the range.
    if (t < 0.5) return (1 - bounceOut(1 - u)) * 0.5;
    return bounceOut(u - 1) * 0.5 + 0.5;
}

// Only defined for t in −1..1, because beyond that std::sqrt gets a negative argument and returns
// NaN.
double Ease::circIn(double t) { return -(std::sqrt(1 - t * t) - 1); }
double Ease::circOut(double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
double Ease::circInOut(double t) {
    // The branches meet at 0.5: (0 − 1) · −0.5 = 0.5, and with w = −1, (0 + 1) · 0.5 = 0.5.
    if (t <= 0.5) return (std::sqrt(1 - t * t * 4) - 1) * -0.5;
    const double w = t * 2 - 2;
    return (std::sqrt(1 - w * w) + 1) * 0.5;
}

double Ease::expoIn(double t) { return std::pow(2, 10 * (t - 1)); }
double Ease::expoOut(double t) { return 1 - std::pow(2, -10 * t); }
double Ease::expoInOut(double t) {
    const double u = t * 2;
    // Just below t = 0.5 this reaches 2⁰ · 0.5 = 0.5, and the other branch gives (2 − 1) · 0.5 =
    // 0.5 at t = 0.5.
    if (t < 0.5) return std::pow(2, 10 * (u - 1)) * 0.5;
    return (2 - std::pow(2, -10 * (u - 1))) * 0.5;
}

// Dips below 0 before rising: t = 0.5 gives 0.25 · (1.35079 − 1.70158) ≈ −0.088.
double Ease::backIn(double t) { return t * t * (kS1 * t - kS); }
double Ease::backOut(double t) {
    const double v = t - 1;
    // Equals 1 + v²((s + 1)v + s) with v = t − 1. This gives 0 at t = 0 and 1 at t = 1, and
    // overshoots above 1 in between.
    return 1 - v * v * (-kS1 * v - kS);
}
double Ease::backInOut(double t) {
    const double u = t * 2;
    // The In half uses the same overshoot constant as backIn, on u = 2t. At u = 1 it gives
    // (2.70158 − 1.70158) · 0.5 = 0.5, and the Out half starts at the same value.
    if (u < 1) return u * u * (kS1 * u - kS) * 0.5;
    const double w = u - 2;
    return (1 - w * w * (-kS1 * w - kS)) * 0.5 + 0.5;
}

}  // namespace vornik::utils
