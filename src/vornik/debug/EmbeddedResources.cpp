/*
 * Copies every embedded resource's bytes into a new in-memory asset library under its id, typed as
 * a font when the id ends in ".ttf" and as an image otherwise.
 */
#include "vornik/debug/EmbeddedResources.h"

#include "platform/Assets.h"

namespace vornik::debug {

std::shared_ptr<platform::AssetLibrary> embeddedLibrary() {
    auto library = std::make_shared<platform::MemoryAssetLibrary>();
    for (const EmbeddedResource& r : embeddedResources()) {
        const bool font = r.id.ends_with(".ttf");
        library->add(std::string(r.id), font ? platform::AssetType::FONT : platform::AssetType::IMAGE,
                     std::vector<uint8_t>(r.data, r.data + r.size));
    }
    return library;
}

}  // namespace vornik::debug
