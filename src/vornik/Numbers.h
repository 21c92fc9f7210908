#pragma once
// The engine's number conversions, used wherever a number becomes an int or a text.

#include <cstdint>
#include <string>

namespace vornik {

/// Truncates toward zero to a 32-bit int (2.7 -> 2, -2.7 -> -2). NaN gives 0;
/// values beyond the int range (infinities included) saturate.
int toInt(double v);
/// floor(v + 0.5), saturated like toInt.
int roundToInt(double v);
/// The engine's text form of a number: integers without a fraction ("3"),
/// others with up to 10 significant digits ("0.1", "1e+20"); "NaN", "Infinity", "-Infinity".
std::string numberToString(double v);

}  // namespace vornik
