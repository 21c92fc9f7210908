#pragma once
// The engine's one integer reader for numbers in text (tile-map cells,
// attributes of atlas documents).

#include <optional>
#include <string_view>

namespace vornik::utils {

/// Reads an integer from text:
/// - a text that begins with "0x" or "0X" is read as hexadecimal digits
///   after the prefix (wrapping to 32 bits, so "0xFFFFFFFF" is -1);
/// - any other text as decimal digits after optional leading white space
///   and an optional sign (saturating at the int range);
/// - reading stops at the first character that does not fit, and a text
///   without digits counts as 0.
int parseInt(std::string_view text);

/// parseInt, or nothing when the text holds no digit where its number must start.
std::optional<int> tryParseInt(std::string_view text);

}  // namespace vornik::utils
