/*
 * Serves the game's assets from two sources: assets embedded in the program, registered first in
 * `className_` and `type_`, and files named by the manifest, read into `path_` and `type_`.
 * Lookups of kinds (`exists`, `list`, `whyNotFound`) go through `type_`. Byte and path lookups go
 * through `path_`. Embedded images and fonts are decoded from built-in resources, and other ids
 * are handed to the base library. With live reload, a timer calls `checkManifest`, which rereads
 * the manifest when its modification time grows and then fires CHANGE.
 */
#include "game/DefaultAssetLibrary.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string_view>

#include "game/EmbeddedAssets.h"
#include "platform/AssetFile.h"
#include "platform/Font.h"
#include "platform/Lib.h"
#include "platform/Png.h"
#include "platform/Sound.h"
#include "platform/Unserializer.h"
#include "vornik/Reflect.h"

namespace {

using platform::AssetType;
namespace fs = std::filesystem;

// The manifest's name is relative to the working directory. It is used both for the absolute path
// and for reading from ".".
constexpr const char* kManifest = "manifest";
// The live-reload check runs every 2000 ms.
constexpr double kReloadPeriodMs = 2000;

/// The asset kinds in the order of their values, by the names a manifest gives them.
constexpr std::string_view kKindNames[] = {"BINARY", "FONT",  "IMAGE",    "MOVIE_CLIP",
                                           "MUSIC",  "SOUND", "TEMPLATE", "TEXT"};

/// The asset kind a manifest names; "Invalid constructor" for a name that is none.
AssetType kindNamed(const std::string& name) {
    // The fallback argument 0 corresponds to kKindNames[0], "BINARY".
    const std::size_t index = vornik::findEnumCase(name,
                                                   {{kKindNames[0]},
                                                    {kKindNames[1]},
                                                    {kKindNames[2]},
                                                    {kKindNames[3]},
                                                    {kKindNames[4]},
                                                    {kKindNames[5]},
                                                    {kKindNames[6]},
                                                    {kKindNames[7]}},
                                                   0);
    // The position in kKindNames becomes the enum value, so that list must keep the enum's order;
    // for example, "TEXT" at index 7 becomes AssetType(7).
    return AssetType(index);
}

/// A record's string field; a manifest element that is not such a record is refused.
const std::string& textField(const platform::SerialValue& record, std::string_view name) {
    // Any element that is not a record is treated like a record without the field, so a bare
    // string in the list throws "no \"id\" text".
    const platform::SerialValue* v = record.kind == platform::SerialValue::Kind::RECORD ? record.field(name) : nullptr;
    if (!v || v->kind != platform::SerialValue::Kind::STRING)
        throw std::runtime_error("Invalid manifest entry: no \"" + std::string(name) + "\" text");
    return v->text();
}

// Thrown when an embedded id is asked for in a form it cannot take.
[[noreturn]] void invalidCast() { throw std::runtime_error("Invalid Cast"); }

}  // namespace

DefaultAssetLibrary::DefaultAssetLibrary() {
    // Embedded assets are registered before the manifest is read, so that loadManifest can skip
    // manifest records that reuse their ids.
    for (EmbeddedAsset& asset : embeddedAssets()) {
        className_[asset.id] = &asset;
        type_[asset.id] = asset.kind;
    }
    const auto& args = platform::System::args();
    // The flag must appear as a whole argument, exactly "-livereload".
    const bool watch = std::find(args.begin(), args.end(), "-livereload") != args.end();
    // The time is taken before the reading, so that an edit made meanwhile is seen by the next check.
    if (watch) lastModified_ = manifestTime();
    loadManifest();
    // `watching()` reports whether this timer exists.
    if (watch) timer_ = std::make_unique<platform::Timer>(kReloadPeriodMs, [this] { checkManifest(); });
}

DefaultAssetLibrary::~DefaultAssetLibrary() = default;

double DefaultAssetLibrary::manifestTime() {
    std::error_code ec;
    // The error_code keeps `absolute` from throwing. On failure, the empty path simply finds no
    // file.
    const std::string full = fs::absolute(kManifest, ec).string();
    double seconds = 0;
    // A time in seconds becomes milliseconds, so 12.5 s gives 12500. A missing file gives 0, which
    // is never newer than the starting value lastModified_ = 0.
    return platform::System::fileModifiedTime(full, seconds) ? seconds * 1000 : 0;
}

void DefaultAssetLibrary::loadManifest() {
    using platform::AssetFileError;
    std::error_code ec;
    // The path is recomputed on each load, so messages name the manifest where it is now.
    manifestFile_ = fs::absolute(kManifest, ec).lexically_normal().string();
    const std::string named = "the asset manifest \"" + manifestFile_ + "\"";
    // Cleared so that a successful reload drops the previous problem.
    manifestProblem_.clear();
    std::vector<uint8_t> bytes;
    try {
        bytes = platform::readAssetFile(".", kManifest, MANIFEST_LIMIT);
    } catch (const AssetFileError& e) {
        manifestProblem_ = named + " " + e.problem;
        // A missing or unreadable file is traced with fixed wording, while other faults carry
        // their own message. `manifestProblem_` keeps the detailed `e.problem` in both cases.
        const bool unreadable =
            e.fault == AssetFileError::Fault::MISSING || e.fault == AssetFileError::Fault::UNREADABLE;
        platform::Lib::trace(std::string("Warning: Could not load asset manifest (") +
                             (unreadable ? "bytes was null" : e.what()) + ")");
        return;
    }
    if (bytes.empty()) {
        manifestProblem_ = named + " is empty";
        return;
    }
    try {
        const platform::SerialValue manifest =
            platform::unserialize({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        // The top level must be one list of records.
        if (manifest.kind != platform::SerialValue::Kind::LIST)
            throw std::runtime_error("Invalid manifest: not a list");
        for (const platform::SerialValue& element : manifest.items) {
            const std::string& id = textField(element, "id");
            if (className_.count(id)) continue;  // embedded assets stay as they are
            const std::string& path = textField(element, "path");
            const std::string& kind = textField(element, "type");
            // The tables are not cleared first. After a reload, ids dropped from the manifest
            // stay, and records read before a throw are kept.
            path_[id] = path;
            type_[id] = kindNamed(kind);
        }
    } catch (const std::exception& e) {
        manifestProblem_ = named + " is broken (" + e.what() + ")";
        platform::Lib::trace(std::string("Warning: Could not load asset manifest (") + e.what() + ")");
    }
}

// A manifest problem takes precedence over any reason specific to the id. The kind is named
// through kKindNames, using the same index order as kindNamed.
std::string DefaultAssetLibrary::whyNotFound(const std::string& id, std::optional<AssetType>) const {
    if (!manifestProblem_.empty()) return manifestProblem_;
    const std::string quoted = "\"" + id + "\"";
    auto it = type_.find(id);
    if (it == type_.end()) return quoted + " is not listed in the asset manifest \"" + manifestFile_ + "\"";
    const std::string kind(kKindNames[std::size_t(it->second)]);
    if (className_.count(id)) return quoted + " is built into the program as " + kind;
    return quoted + " is listed as " + kind + " in the asset manifest \"" + manifestFile_ + "\"";
}

void DefaultAssetLibrary::checkManifest() {
    const double modified = manifestTime();
    // Only a strictly newer time triggers a reload. An unchanged or older time leaves everything
    // as it was.
    if (modified <= lastModified_) return;
    lastModified_ = modified;
    loadManifest();
    // The callback may be unset, and then nothing is notified.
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
    // The ids are sorted because unordered_map iteration order is unspecified.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::optional<std::string> DefaultAssetLibrary::getPath(const std::string& id) const {
    auto it = path_.find(id);
    return it == path_.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<std::vector<uint8_t>> DefaultAssetLibrary::getBytes(const std::string& id) const {
    // An embedded id throws instead of returning none, because it has no manifest path.
    if (className_.count(id)) invalidCast();
    auto path = path_.find(id);
    if (path == path_.end()) return std::nullopt;
    auto kind = type_.find(id);
    // The size limit depends on the asset's kind. An id without a kind falls back to the BINARY
    // limit.
    return platform::readAssetFile(".", path->second,
                                   platform::assetFileLimit(kind == type_.end() ? AssetType::BINARY : kind->second));
}

std::shared_ptr<platform::BitmapData> DefaultAssetLibrary::getBitmapData(const std::string& id) const {
    auto embedded = className_.find(id);
    // Ids that are not embedded go to the base library's manifest loading.
    if (embedded == className_.end()) return AssetLibrary::getBitmapData(id);
    if (embedded->second->kind != AssetType::IMAGE) invalidCast();
    auto bytes = embeddedResource(embedded->second->resourceName);
    // Gives null when the named resource is absent.
    return bytes ? platform::decodePng(bytes->data(), bytes->size()) : nullptr;
}

std::shared_ptr<platform::Sound> DefaultAssetLibrary::getSound(const std::string& id) const {
    if (className_.count(id)) invalidCast();
    return AssetLibrary::getSound(id);
}

// Music is loaded exactly like a sound, including the refusal of embedded ids.
std::shared_ptr<platform::Sound> DefaultAssetLibrary::getMusic(const std::string& id) const { return getSound(id); }

std::shared_ptr<platform::Font> DefaultAssetLibrary::getFont(const std::string& id) const {
    auto embedded = className_.find(id);
    if (embedded == className_.end()) return AssetLibrary::getFont(id);
    if (embedded->second->kind != AssetType::FONT) invalidCast();
    // Embedded fonts are looked up by their asset id.
    return platform::Font::embedded(id);
}

const vornik::MemberTable& DefaultAssetLibrary::members() const {
    using M = vornik::Members<DefaultAssetLibrary>;
    // The table is built once, on the first call, and shared by every instance.
    static const vornik::MemberTable table({
        M::object("className", &DefaultAssetLibrary::className_),
        M::object("path", &DefaultAssetLibrary::path_),
        M::object("type", &DefaultAssetLibrary::type_),
        M::field("lastModified", &DefaultAssetLibrary::lastModified_),
        M::object("timer", &DefaultAssetLibrary::timer_),
    });
    return table;
}
