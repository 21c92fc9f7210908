#include "game/DefaultAssetLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "game/EmbeddedAssets.h"
#include "platform/Font.h"
#include "platform/Lib.h"
#include "platform/Png.h"
#include "platform/Sound.h"
#include "platform/Unserializer.h"
#include "vornik/Reflect.h"

namespace {

using platform::AssetType;
namespace fs = std::filesystem;

constexpr const char* kManifest = "manifest";
constexpr double kReloadPeriodMs = 2000;

/// The asset kind a manifest names; "Invalid constructor" for a name that is none.
AssetType kindNamed(const std::string& name) {
    static constexpr AssetType kinds[] = {AssetType::BINARY, AssetType::FONT,  AssetType::IMAGE,
                                          AssetType::MOVIE_CLIP, AssetType::MUSIC, AssetType::SOUND,
                                          AssetType::TEMPLATE, AssetType::TEXT};
    const std::size_t index = vornik::findEnumCase(name,
                                                   {{"BINARY"}, {"FONT"}, {"IMAGE"}, {"MOVIE_CLIP"}, {"MUSIC"},
                                                    {"SOUND"}, {"TEMPLATE"}, {"TEXT"}},
                                                   0);
    return kinds[index];
}

/// A record's string field; a manifest element that is not such a record is refused.
const std::string& textField(const platform::SerialValue& record, std::string_view name) {
    const platform::SerialValue* v =
        record.kind == platform::SerialValue::Kind::RECORD ? record.field(name) : nullptr;
    if (!v || v->kind != platform::SerialValue::Kind::STRING)
        throw std::runtime_error("Invalid manifest entry: no \"" + std::string(name) + "\" text");
    return v->text();
}

[[noreturn]] void invalidCast() { throw std::runtime_error("Invalid Cast"); }

}  // namespace

DefaultAssetLibrary::DefaultAssetLibrary() {
    for (EmbeddedAsset& asset : embeddedAssets()) {
        className_[asset.id] = &asset;
        type_[asset.id] = asset.kind;
    }
    const auto& args = platform::System::args();
    const bool watch = std::find(args.begin(), args.end(), "-livereload") != args.end();
    // The time is taken before the reading, so that an edit made meanwhile is seen by the next check.
    if (watch) lastModified_ = manifestTime();
    loadManifest();
    if (watch) timer_ = std::make_unique<platform::Timer>(kReloadPeriodMs, [this] { checkManifest(); });
}

DefaultAssetLibrary::~DefaultAssetLibrary() = default;

double DefaultAssetLibrary::manifestTime() {
    std::error_code ec;
    const std::string full = fs::absolute(kManifest, ec).string();
    double seconds = 0;
    return platform::System::fileModifiedTime(full, seconds) ? seconds * 1000 : 0;
}

void DefaultAssetLibrary::loadManifest() {
    try {
        std::error_code ec;
        std::ifstream in(kManifest, std::ios::binary);
        if (!in || !fs::is_regular_file(kManifest, ec)) {
            platform::Lib::trace("Warning: Could not load asset manifest (bytes was null)");
            return;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.empty()) return;
        const platform::SerialValue manifest = platform::unserialize(text);
        if (manifest.kind != platform::SerialValue::Kind::LIST)
            throw std::runtime_error("Invalid manifest: not a list");
        for (const platform::SerialValue& element : manifest.items) {
            const std::string& id = textField(element, "id");
            if (className_.count(id)) continue;  // embedded assets stay as they are
            const std::string& path = textField(element, "path");
            const std::string& kind = textField(element, "type");
            path_[id] = path;
            type_[id] = kindNamed(kind);
        }
    } catch (const std::exception& e) {
        platform::Lib::trace(std::string("Warning: Could not load asset manifest (") + e.what() + ")");
    }
}

void DefaultAssetLibrary::checkManifest() {
    const double modified = manifestTime();
    if (modified <= lastModified_) return;
    lastModified_ = modified;
    loadManifest();
    if (eventCallback) eventCallback(*this, platform::Event::CHANGE);
}

bool DefaultAssetLibrary::exists(const std::string& id, std::optional<AssetType> type) const {
    auto it = type_.find(id);
    return it != type_.end() && platform::assetKindMatches(it->second, type);
}

std::vector<std::string> DefaultAssetLibrary::list(std::optional<AssetType> type) const {
    std::vector<std::string> ids;
    for (const auto& [id, kind] : type_)
        if (platform::assetKindMatches(kind, type)) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::optional<std::string> DefaultAssetLibrary::fileOf(const std::string& id) const {
    auto it = path_.find(id);
    return it == path_.end() ? std::nullopt : files_.fileOf(it->second);
}

std::optional<std::string> DefaultAssetLibrary::getPath(const std::string& id) const {
    auto it = path_.find(id);
    return it == path_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::vector<uint8_t>> DefaultAssetLibrary::getBytes(const std::string& id) const {
    if (className_.count(id)) invalidCast();
    auto file = fileOf(id);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("Cannot read \"" + *file + "\"");
    return bytes;
}

std::shared_ptr<platform::BitmapData> DefaultAssetLibrary::getBitmapData(const std::string& id) const {
    auto embedded = className_.find(id);
    if (embedded == className_.end()) return AssetLibrary::getBitmapData(id);
    if (embedded->second->kind != AssetType::IMAGE) invalidCast();
    auto bytes = embeddedResource(embedded->second->resourceName);
    return bytes ? platform::decodePng(bytes->data(), bytes->size()) : nullptr;
}

std::shared_ptr<platform::Sound> DefaultAssetLibrary::getSound(const std::string& id) const {
    if (className_.count(id)) invalidCast();
    return AssetLibrary::getSound(id);
}

std::shared_ptr<platform::Sound> DefaultAssetLibrary::getMusic(const std::string& id) const { return getSound(id); }

std::shared_ptr<platform::Font> DefaultAssetLibrary::getFont(const std::string& id) const {
    auto embedded = className_.find(id);
    if (embedded == className_.end()) return AssetLibrary::getFont(id);
    if (embedded->second->kind != AssetType::FONT) invalidCast();
    return platform::Font::embedded(id);
}
