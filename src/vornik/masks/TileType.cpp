/*
 * Names the TileType cases and turns names back into cases, both by position in one table kept in
 * the enum's own order.
 */
#include "vornik/masks/TileType.h"

#include <array>

#include "vornik/Reflect.h"

namespace vornik::masks {

namespace {

constexpr std::array<std::string_view, 8> kNames = {"Empty",   "Solid",    "AboveSlope", "BelowSlope",
                                                    "TopLeft", "TopRight", "BottomLeft", "BottomRight"};

}  // namespace

// at() throws std::out_of_range for a value outside 0 to 7.
std::string_view tileTypeName(TileType type) { return kNames.at(size_t(type)); }

std::string toString(TileType type) { return "TileType." + std::string(tileTypeName(type)); }

std::optional<TileType> findTileType(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return TileType(i);
    return std::nullopt;
}

TileType createTileType(std::string_view name, std::size_t argCount) {
    // No case takes arguments, so each name is listed with 0; the list follows the enum's order
    // and the result is converted straight to TileType.
    return TileType(findEnumCase(name,
                                 {{kNames[0], 0},
                                  {kNames[1], 0},
                                  {kNames[2], 0},
                                  {kNames[3], 0},
                                  {kNames[4], 0},
                                  {kNames[5], 0},
                                  {kNames[6], 0},
                                  {kNames[7], 0}},
                                 argCount));
}

}  // namespace vornik::masks
