#pragma once
// The assets built into the program: the debug console's eight pictures, the
// preloader picture, the engine's default font and the picture that goes
// with it. Their bytes lie in the engine's table of named resources
// (vornik/debug/EmbeddedResources.h); each asset has a class name made from
// its id and a resource name made from the class name, which can be replaced
// to make the asset load another resource.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Assets.h"

struct EmbeddedAsset {
    std::string id;
    platform::AssetType kind;
    /// "__ASSET__" and the id in lower case with "/" and "." turned into "_".
    std::string className;
    /// The resource that holds the asset's bytes.
    std::string resourceName;
};

/// The eleven embedded assets, in the asset library's order.
std::span<EmbeddedAsset> embeddedAssets();
/// The embedded asset of an id, or null.
EmbeddedAsset* findEmbeddedAsset(std::string_view id);
/// A copy of the bytes of the resource with exactly that name; none for a name not in the table.
std::optional<std::vector<uint8_t>> embeddedResource(std::string_view name);
/// The names of the resource table, in its order.
std::vector<std::string_view> embeddedResourceNames();
