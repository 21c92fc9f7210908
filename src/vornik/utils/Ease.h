#pragma once
// Easing curves: functions that map a tween's linear progress t, 0 to 1, to
// the progress the tween applies. Every curve gives 0 at 0 and 1 at 1, but
// the exponential ones start at 2^-10 and end 2^-10 short of 1, and the back
// curves overshoot below 0 or above 1 on the way. In curves start slowly,
// Out curves end slowly, InOut curves are the In curve squeezed into the
// first half and the Out curve into the second.

#include <functional>

namespace vornik::utils {

/// What a tween takes as its ease function: one of the curves below, or any
/// callable (a lambda capturing its parameters); empty means no easing.
using EaseFunction = std::function<double(double)>;

class Ease {
public:
    Ease() = delete;

    // The bounce curves' arc boundaries and centres.
    static constexpr double B1 = 1 / 2.75;
    static constexpr double B2 = 2 / 2.75;
    static constexpr double B3 = 1.5 / 2.75;
    static constexpr double B4 = 2.5 / 2.75;
    static constexpr double B5 = 2.25 / 2.75;
    static constexpr double B6 = 2.625 / 2.75;

    static constexpr double get_PI() { return 3.141592653589793; }
    static constexpr double get_PI2() { return get_PI() / 2; }
    static constexpr double get_EL() { return 2 * get_PI() / 0.45; }

    static double quadIn(double t);
    static double quadOut(double t);
    static double quadInOut(double t);
    static double cubeIn(double t);
    static double cubeOut(double t);
    static double cubeInOut(double t);
    static double quartIn(double t);
    static double quartOut(double t);
    static double quartInOut(double t);
    static double quintIn(double t);
    static double quintOut(double t);
    static double quintInOut(double t);
    static double sineIn(double t);
    static double sineOut(double t);
    static double sineInOut(double t);
    static double bounceIn(double t);
    static double bounceOut(double t);
    static double bounceInOut(double t);
    static double circIn(double t);
    static double circOut(double t);
    static double circInOut(double t);
    static double expoIn(double t);
    static double expoOut(double t);
    static double expoInOut(double t);
    static double backIn(double t);
    static double backOut(double t);
    static double backInOut(double t);
};

}  // namespace vornik::utils
