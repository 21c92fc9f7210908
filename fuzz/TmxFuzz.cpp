#include "TmxFuzz.h"

#include <string_view>

#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "vornik/VNK.h"
#include "vornik/tmx/TmxEntity.h"
#include "vornik/tmx/TmxError.h"
#include "vornik/tmx/TmxMap.h"

namespace fuzz {

namespace {

std::string_view textOf(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

/// Every reading operation of a map, so that each meets what the reader let through.
void readAll(const vornik::tmx::TmxMap& map) {
    int lookups = 4096;  // a few cells are enough, and keep a run fast on huge layers
    for (const auto& layer : map.layers) {
        (void)layer.toCsv();
        if (!map.tilesets.empty()) (void)layer.toCsv(&map.tilesets.front());
        for (const auto& row : layer.tileGIDs)
            for (size_t i = 0; i < row.size() && lookups > 0; ++i, --lookups) {
                (void)map.getGidOwner(row[i]);
                (void)map.getGidProperty(row[i], "tileType");
            }
        (void)map.getTileMapSpacing(layer.name);
    }
    for (const auto& group : map.objectGroups)
        for (const auto& object : group.objects) (void)map.getGidProperty(object.gid, "solid");
}

/// The map entity's loads over every layer and group of the map, with a
/// tile-set picture of 4 × 4 tiles of the map's tile size. Skipped for maps
/// too large to load quickly: a run must stay fast.
void loadAll(std::shared_ptr<vornik::tmx::TmxMap> map) {
    if (int64_t(map->width) * map->height > 1 << 16 || int64_t(map->fullWidth) * map->fullHeight > 1 << 22 ||
        map->tileWidth > 1024 || map->tileHeight > 1024)
        return;
    vornik::VNK::renderMode = vornik::RenderMode::BUFFER;
    vornik::VNK::removeBitmap("fuzz-tiles.png");
    platform::Assets::setBitmapData(
        "fuzz-tiles.png",
        std::make_shared<platform::BitmapData>(4 * map->tileWidth + 8, 4 * map->tileHeight + 8, true, 0xFF808080));
    auto entity = std::make_shared<vornik::tmx::TmxEntity>(map);
    entity->loadGraphic("fuzz-tiles.png", map->layers.keys(), {1});
    for (const std::string& name : map->layers.keys()) {
        (void)entity->loadMask(name);
        entity->loadSlopedMask(name);
    }
    for (const std::string& name : map->objectGroups.keys()) entity->loadObjectMask(name);
}

}  // namespace

void tmxDocument(const uint8_t* data, size_t size) {
    try {
        auto map =
            std::make_shared<vornik::tmx::TmxMap>(vornik::tmx::MapData::fromString(textOf(data, size), "fuzz.tmx"));
        readAll(*map);
        loadAll(std::move(map));
    } catch (const vornik::tmx::TmxError&) {
    }
}

void tmxLayer(const uint8_t* data, size_t size) {
    if (size < 2) return;
    const std::string_view text = textOf(data + 2, size - 2);
    const int rowLength = int(int8_t(data[1]));
    using vornik::tmx::TmxLayer;
    try {
        switch (data[0] % 4) {
            case 0: (void)TmxLayer::base64ToByteArray(text); break;
            case 1: (void)TmxLayer::base64ToArray(text, rowLength, false); break;
            case 2: (void)TmxLayer::base64ToArray(text, rowLength, true); break;
            default: (void)TmxLayer::csvToArray(text); break;
        }
    } catch (const vornik::tmx::TmxError&) {
    }
}

}  // namespace fuzz
