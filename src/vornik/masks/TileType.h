#pragma once
// The kinds of cell of a sloped grid.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vornik::masks {

enum class TileType {
    Empty = 0,        ///< nothing to collide with
    Solid = 1,        ///< the whole cell
    AboveSlope = 2,   ///< solid on and above the cell's slope line
    BelowSlope = 3,   ///< solid strictly below the cell's slope line
    TopLeft = 4,      ///< shorthand for a square cell's top-left half (never stored)
    TopRight = 5,     ///< shorthand: the top-right half
    BottomLeft = 6,   ///< shorthand: the bottom-left half
    BottomRight = 7,  ///< shorthand: the bottom-right half
};

/// The case name: "Empty", "Solid", "AboveSlope", ...
std::string_view tileTypeName(TileType type);
/// "TileType." followed by the case name.
std::string toString(TileType type);
/// The case of that exact name, or none.
std::optional<TileType> findTileType(std::string_view name);
/// Makes a value by case name. Throws "Invalid constructor" for a name that
/// is not a case and "Invalid Arg Count" when argCount is not 0.
TileType createTileType(std::string_view name, std::size_t argCount = 0);

}  // namespace vornik::masks
