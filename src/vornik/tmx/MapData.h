#pragma once
// A tile-map document parsed as XML, ready to become a TmxMap; the typed
// form that tells a document's text from an asset name. TileSetData is the
// same for a tile-set document read on its own.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ByteArray.h"

namespace vornik::tmx {

namespace detail {
class Document;
}

class MapData {
public:
    /// Parses the text; `name` (an asset name, a file) only goes into error
    /// messages. Throws TmxError when the text is too large or not well-formed XML.
    static MapData fromString(std::string_view text, std::string name = {});
    static MapData fromByteArray(const platform::ByteArray& bytes, std::string name = {});

    MapData(MapData&&) noexcept;
    MapData& operator=(MapData&&) noexcept;
    ~MapData();

    const detail::Document& document() const { return *document_; }

private:
    explicit MapData(std::unique_ptr<detail::Document> document);
    std::unique_ptr<detail::Document> document_;
};

class TileSetData {
public:
    static TileSetData fromString(std::string_view text, std::string name = {});
    static TileSetData fromByteArray(const platform::ByteArray& bytes, std::string name = {});

    TileSetData(TileSetData&&) noexcept;
    TileSetData& operator=(TileSetData&&) noexcept;
    ~TileSetData();

    const detail::Document& document() const { return *document_; }

private:
    explicit TileSetData(std::unique_ptr<detail::Document> document);
    std::unique_ptr<detail::Document> document_;
};

}  // namespace vornik::tmx
