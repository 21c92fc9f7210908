/*
 * Converts doubles to 32-bit ints, truncating or rounding with saturation, and to the engine's
 * number text.
 */
#include "vornik/Numbers.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace vornik {

int toInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Adding 0.5 before flooring rounds halves upward: 2.5 gives 3, -2.5 gives -2.
int roundToInt(double v) { return toInt(std::floor(v + 0.5)); }

std::string numberToString(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

}  // namespace vornik
