#pragma once
// One tile layer of a tile-map document: a named grid of global tile ids
// (gids, 0 for an empty cell) with its own offset, size, visibility, opacity
// and properties. Its data is base64 text (optionally zlib-compressed) of
// little-endian 32-bit ids, comma-separated text, or one <tile> element per
// cell. The flip flags that editors keep in the top four bits of a gid are
// cleared in every encoding, so a layer holds plain tile ids.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ByteArray.h"
#include "vornik/Reflect.h"
#include "vornik/tmx/TmxPropertySet.h"

namespace vornik::tmx {

namespace detail {
class Element;
}
class TmxMap;
class TmxTileSet;

using TileRows = std::vector<std::vector<int>>;

class TmxLayer : public Reflectable {
public:
    /// Reads a <layer> element of owner's document.
    TmxLayer(const detail::Element& element, TmxMap& owner);

    std::string classPath() const override { return "com.vornik.tmx.TmxLayer"; }
    const MemberTable& members() const override;

    TmxMap* map = nullptr;
    std::string name;
    /// The offset as written in the document.
    int x = 0;
    int y = 0;
    /// Size in tiles.
    int width = 0;
    int height = 0;
    double opacity = 1;
    bool visible = true;
    /// Row r holds map row r from left to right. For well-formed data there
    /// are height rows of width ids; readers take no more than that.
    TileRows tileGIDs;
    TmxPropertySet properties;

    /// The cells as comma-separated rows, each closed by "\n". With a tile
    /// set, ids are made local to it and those outside it written as 0.
    std::string toCsv(const TmxTileSet* ownerSet = nullptr) const;

    /// "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=".
    static const std::string BASE64_CHARS;
    /// Decodes base64 text. White space anywhere is skipped; two or three
    /// characters left at the end decode without padding. Throws TmxError for
    /// any other character, "=" anywhere but in the final padding, and a
    /// single character left over.
    static platform::ByteArray base64ToByteArray(std::string_view text);
    /// Decodes base64 text (inflating it as one zlib stream when asked) into
    /// rows of rowLength ids. Throws TmxError when rowLength is below 1, when
    /// the data ends inside a row, when the stream is broken, truncated,
    /// followed by more bytes or inflates beyond limits::LAYER_CELLS ids, and
    /// when the rows hold more than limits::DATA_CELLS.
    static TileRows base64ToArray(std::string_view text, int rowLength, bool zlibCompressed);
    /// One row per non-empty line (a line may end with "\r"), one id per
    /// comma-separated field; a field without a number reads 0.
    static TileRows csvToArray(std::string_view text);
};

}  // namespace vornik::tmx
