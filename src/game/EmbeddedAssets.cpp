/*
 * Keeps one table of the eleven embedded assets, with class and resource names derived from each
 * id. Lookups search it linearly and hand out pointers and spans into it, so callers can rewrite
 * an entry's resourceName in place. Resource bytes come from the engine's embedded list, matched
 * by exact name and copied out.
 */
#include "game/EmbeddedAssets.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "vornik/debug/EmbeddedResources.h"

namespace {

using platform::AssetType;

std::string classNameOf(std::string_view id) {
    std::string name = "__ASSET__";
    // Example: "font/04B_03__.ttf" becomes "__ASSET__font_04b_03___ttf"; the unsigned char cast
    // keeps tolower defined for bytes above 127.
    for (char c : id) name += (c == '/' || c == '.') ? '_' : char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

EmbeddedAsset make(std::string id, AssetType kind) {
    std::string className = classNameOf(id);
    // Fonts get the prefix "NME_font_" and every other kind gets "__ASSET__:bitmap_", placed
    // before the full class name.
    std::string resource = (kind == AssetType::FONT ? "NME_font_" : "__ASSET__:bitmap_") + className;
    return {std::move(id), kind, std::move(className), std::move(resource)};
}

std::array<EmbeddedAsset, 11>& table() {
    // Built once on the first call and kept for the program, so the pointers and spans handed out
    // stay valid.
    static std::array<EmbeddedAsset, 11> assets = {
        make("graphics/debug/console_debug.png", AssetType::IMAGE),
        make("graphics/debug/console_hidden.png", AssetType::IMAGE),
        make("graphics/debug/console_logo.png", AssetType::IMAGE),
        make("graphics/debug/console_output.png", AssetType::IMAGE),
        make("graphics/debug/console_pause.png", AssetType::IMAGE),
        make("graphics/debug/console_play.png", AssetType::IMAGE),
        make("graphics/debug/console_step.png", AssetType::IMAGE),
        make("graphics/debug/console_visible.png", AssetType::IMAGE),
        make("graphics/preloader/vornik.png", AssetType::IMAGE),
        make("font/04B_03__.ttf", AssetType::FONT),
        make("font/04B_03__.ttf.png", AssetType::IMAGE),
    };
    return assets;
}

}  // namespace

std::span<EmbeddedAsset> embeddedAssets() { return table(); }

EmbeddedAsset* findEmbeddedAsset(std::string_view id) {
    auto& assets = table();
    auto it = std::find_if(assets.begin(), assets.end(), [&](const EmbeddedAsset& a) { return a.id == id; });
    return it == assets.end() ? nullptr : &*it;
}

std::optional<std::vector<uint8_t>> embeddedResource(std::string_view name) {
    for (const vornik::debug::EmbeddedResource& r : vornik::debug::embeddedResources())
        if (r.name == name) return std::vector<uint8_t>(r.data, r.data + r.size);
    return std::nullopt;
}

std::vector<std::string_view> embeddedResourceNames() {
    std::vector<std::string_view> names;
    for (const vornik::debug::EmbeddedResource& r : vornik::debug::embeddedResources()) names.push_back(r.name);
    return names;
}
