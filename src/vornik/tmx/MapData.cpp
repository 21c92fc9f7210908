/*
 * Builds map and tileset data from text or raw bytes, each object owning a detail::Document made
 * from the text and a name. The byte forms read the bytes as text and go through fromString.
 */
#include "vornik/tmx/MapData.h"

#include "vornik/tmx/Xml.h"

namespace vornik::tmx {

namespace {

// A view over the bytes without a copy, valid only while the ByteArray lives; both callers use it
// within the call.
std::string_view textOf(const platform::ByteArray& bytes) {
    return {reinterpret_cast<const char*>(bytes.bytes().data()), bytes.length()};
}

}  // namespace

MapData::MapData(std::unique_ptr<detail::Document> document) : document_(std::move(document)) {}
// The move operations and destructor are defaulted here, where detail::Document is a complete
// type, as destroying a std::unique_ptr of it requires.
MapData::MapData(MapData&&) noexcept = default;
MapData& MapData::operator=(MapData&&) noexcept = default;
MapData::~MapData() = default;

MapData MapData::fromString(std::string_view text, std::string name) {
    return MapData(std::make_unique<detail::Document>(text, std::move(name)));
}

MapData MapData::fromByteArray(const platform::ByteArray& bytes, std::string name) {
    return fromString(textOf(bytes), std::move(name));
}

// TileSetData follows the same ownership pattern as MapData.
TileSetData::TileSetData(std::unique_ptr<detail::Document> document) : document_(std::move(document)) {}
TileSetData::TileSetData(TileSetData&&) noexcept = default;
TileSetData& TileSetData::operator=(TileSetData&&) noexcept = default;
TileSetData::~TileSetData() = default;

TileSetData TileSetData::fromString(std::string_view text, std::string name) {
    return TileSetData(std::make_unique<detail::Document>(text, std::move(name)));
}

TileSetData TileSetData::fromByteArray(const platform::ByteArray& bytes, std::string name) {
    return fromString(textOf(bytes), std::move(name));
}

}  // namespace vornik::tmx
