#pragma once
// The one error of the tile-map reader. Its message names what is wrong and
// where: the document (when it has a name), the line and the element.

#include <cstdint>
#include <stdexcept>

namespace vornik::tmx {

struct TmxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Bounds on what one document may ask for. A real map stays far below them;
/// they keep a broken or hostile file from taking the machine's memory.
namespace limits {
/// Bytes of document text.
inline constexpr std::size_t DOCUMENT_BYTES = std::size_t(16) << 20;
/// Cells of one layer or map: its declared width × height.
inline constexpr int64_t LAYER_CELLS = int64_t(1) << 24;
/// Cells that the data of all layers of one document (or one call of a
/// decoder) may hold together, each row counting as ROW_CELLS more: a row
/// costs memory of its own, so data of many short rows is bounded too.
inline constexpr int64_t DATA_CELLS = int64_t(1) << 25;
inline constexpr int64_t ROW_CELLS = 8;
/// Bound on an object's position and size, either way: the shapes built from
/// objects add and subtract them (a circle's centre, a mask list's bounds)
/// in ints, which this keeps from overflowing.
inline constexpr int OBJECT_EXTENT = 1 << 29;
}  // namespace limits

/// Tile-map editors keep the flip flags of a cell in the top four bits of its
/// gid (horizontal, vertical, diagonal, and the hexagonal 120° turn).
inline constexpr uint32_t GID_FLAG_BITS = 0xF0000000u;

/// The tile id of a stored gid pattern: the flag bits cleared.
inline constexpr int gidOf(uint32_t pattern) { return int(pattern & ~GID_FLAG_BITS); }

}  // namespace vornik::tmx
