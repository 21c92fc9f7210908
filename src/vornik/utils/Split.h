#pragma once
// Splitting the engine's text forms (tile-map and grid cells) into pieces.

#include <string_view>
#include <vector>

namespace vornik::utils {

/// The pieces of text between the occurrences of sep, in order (one piece
/// when sep does not occur); an empty sep splits into single characters.
std::vector<std::string_view> split(std::string_view text, std::string_view sep);

}  // namespace vornik::utils
