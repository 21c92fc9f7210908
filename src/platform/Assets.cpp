/*
 * Resolves asset ids through an ordered list of named libraries, with the one named "default" kept
 * first, and caches the bitmaps, sounds and fonts they give. A library says whether it has an id
 * and gives its bytes; the AssetLibrary base turns those bytes into a PNG picture, an Ogg sound, a
 * font or text. MemoryAssetLibrary keeps entries in a list, and DirectoryAssetLibrary reads files
 * under a folder through the AssetFile checks. Each fetch traces any failure and records its
 * reason for whyNotLoaded, and a library's change event empties the caches before being passed on.
 */
#include "platform/Assets.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "platform/AssetFile.h"
#include "platform/Font.h"
#include "platform/Lib.h"
#include "platform/Png.h"
#include "platform/Sound.h"

namespace platform {

namespace fs = std::filesystem;

// A missing or BINARY request accepts any kind, and SOUND and MUSIC accept each other. Asking
// MUSIC of an entry held as SOUND matches; asking IMAGE of it does not.
bool assetKindMatches(AssetType have, std::optional<AssetType> asked) {
    if (!asked || *asked == AssetType::BINARY || *asked == have) return true;
    auto audio = [](AssetType t) { return t == AssetType::SOUND || t == AssetType::MUSIC; };
    return audio(*asked) && audio(have);
}

// ------------------------------------------------------------ AssetLibrary

std::shared_ptr<BitmapData> AssetLibrary::getBitmapData(const std::string& id) const {
    // No bytes give a null picture without decoding anything.
    auto bytes = getBytes(id);
    return bytes ? decodePng(bytes->data(), bytes->size()) : nullptr;
}

std::shared_ptr<Sound> AssetLibrary::getSound(const std::string& id) const {
    auto bytes = getBytes(id);
    // The sound is named by the library's path for the id, or by the id when there is no path.
    return bytes ? Sound::fromOgg(std::move(*bytes), getPath(id).value_or(id)) : nullptr;
}

std::shared_ptr<Sound> AssetLibrary::getMusic(const std::string& id) const { return getSound(id); }

std::shared_ptr<Font> AssetLibrary::getFont(const std::string& id) const {
    auto bytes = getBytes(id);
    return bytes ? Font::fromBytes(std::move(*bytes)) : nullptr;
}

std::optional<std::string> AssetLibrary::getText(const std::string& id) const {
    auto bytes = getBytes(id);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// ------------------------------------------------------- MemoryAssetLibrary

void MemoryAssetLibrary::add(const std::string& id, AssetType type, std::vector<uint8_t> bytes) {
    // An id added twice keeps one entry, in its first place, with the later type and bytes.
    for (Entry& e : entries_) {
        if (e.id == id) {
            e.type = type;
            e.bytes = std::move(bytes);
            return;
        }
    }
    entries_.push_back({id, type, std::move(bytes)});
}

bool MemoryAssetLibrary::exists(const std::string& id, std::optional<AssetType> type) const {
    for (const Entry& e : entries_)
        if (e.id == id) return assetKindMatches(e.type, type);
    return false;
}

std::optional<std::vector<uint8_t>> MemoryAssetLibrary::getBytes(const std::string& id) const {
    for (const Entry& e : entries_)
        if (e.id == id) return e.bytes;
    return std::nullopt;
}

std::vector<std::string> MemoryAssetLibrary::list(std::optional<AssetType> type) const {
    std::vector<std::string> ids;
    for (const Entry& e : entries_)
        if (assetKindMatches(e.type, type)) ids.push_back(e.id);
    return ids;
}

// ---------------------------------------------------- DirectoryAssetLibrary

DirectoryAssetLibrary::DirectoryAssetLibrary(std::string root) : root_(std::move(root)) {}

// The extension is compared in lower case, so "a.PNG" is an IMAGE and an unknown extension gives
// BINARY. .ogg is always SOUND; a MUSIC request still matches it through assetKindMatches.
AssetType DirectoryAssetLibrary::kindOf(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".png") return AssetType::IMAGE;
    if (ext == ".ogg") return AssetType::SOUND;
    if (ext == ".ttf" || ext == ".otf") return AssetType::FONT;
    if (ext == ".txt" || ext == ".tmx" || ext == ".tsx" || ext == ".xml" || ext == ".json" || ext == ".csv")
        return AssetType::TEXT;
    return AssetType::BINARY;
}

std::optional<std::string> DirectoryAssetLibrary::getPath(const std::string& id) const {
    if (!assetFileExists(root_, id)) return std::nullopt;
    // The path returned is the folder joined with the id as written, not the file with links
    // followed.
    return (fs::path(root_) / id).string();
}

bool DirectoryAssetLibrary::exists(const std::string& id, std::optional<AssetType> type) const {
    return assetFileExists(root_, id) && assetKindMatches(kindOf(id), type);
}

std::optional<std::vector<uint8_t>> DirectoryAssetLibrary::getBytes(const std::string& id) const {
    if (!assetFileExists(root_, id)) return std::nullopt;
    // The limit follows the extension, e.g. 32 MiB for a .ttf. readAssetFile can still throw after
    // the existence check, and fetch catches that.
    return readAssetFile(root_, id, assetFileLimit(kindOf(id)));
}

std::vector<std::string> DirectoryAssetLibrary::list(std::optional<AssetType> type) const {
    std::vector<std::string> ids;
    std::error_code ec;
    // Errors end the walk quietly: an unreadable folder gives an empty list, and ids found before
    // an error are kept.
    fs::recursive_directory_iterator it(root_, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        // As written under the folder: links keep their own names.
        std::string id = it->path().lexically_relative(root_).generic_string();
        // Each file is checked again as a single request would be, so a link leading outside the
        // folder is left out.
        if (assetKindMatches(kindOf(id), type) && assetFileExists(root_, id)) ids.push_back(std::move(id));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// ------------------------------------------------------------------ Assets

namespace {

// Shared state of Assets: libraries in lookup order, listeners for CHANGE, the default library's
// factory and caches by id. setBitmaps holds pictures given by setBitmapData, which neither
// libraries nor clearCache touch.
struct Store {
    std::vector<std::pair<std::string, std::shared_ptr<AssetLibrary>>> libraries;
    EventDispatcher events;
    std::function<std::shared_ptr<AssetLibrary>()> factory;
    std::unordered_map<std::string, std::shared_ptr<BitmapData>> bitmaps;
    std::unordered_map<std::string, std::shared_ptr<BitmapData>> setBitmaps;
    std::unordered_map<std::string, std::shared_ptr<Sound>> sounds;
    std::unordered_map<std::string, std::shared_ptr<Font>> fonts;
    /// Why the last request of an id gave nothing, by id.
    std::unordered_map<std::string, std::string> problems;
};

Store& store() {
    static Store s;
    return s;
}

const char* kindName(AssetType type) {
    switch (type) {
        case AssetType::BINARY: return "binary";
        case AssetType::FONT: return "font";
        case AssetType::IMAGE: return "image";
        case AssetType::MOVIE_CLIP: return "movie clip";
        case AssetType::MUSIC: return "music";
        case AssetType::SOUND: return "sound";
        case AssetType::TEMPLATE: return "template";
        case AssetType::TEXT: return "text";
    }
    return "binary";
}

// The factory runs at most once, on a lookup made while no "default" library is registered. It is
// taken out before it runs, so a lookup made from inside it does not run it again; a null result
// leaves no default.
void ensureDefault() {
    Store& s = store();
    if (!s.factory) return;
    for (auto& [name, lib] : s.libraries)
        if (name == "default") return;
    auto factory = std::move(s.factory);
    s.factory = nullptr;
    if (auto lib = factory()) Assets::registerLibrary("default", std::move(lib));
}

AssetLibrary* find(const std::string& id, std::optional<AssetType> type) {
    ensureDefault();
    for (auto& [name, lib] : store().libraries)
        if (lib->exists(id, type)) return lib.get();
    return nullptr;
}

/// What the libraries can say about an id none of them has.
std::string whyNotFound(const std::string& id, AssetType type) {
    for (auto& [name, lib] : store().libraries)
        if (std::string why = lib->whyNotFound(id, type); !why.empty()) return why;
    return {};
}

/// Why a library's getter failed: a file error says it all; anything else
/// was found in the file, which it names when the library knows it.
std::string whyFailed(const AssetLibrary& lib, const std::string& id, const std::exception& e) {
    if (dynamic_cast<const AssetFileError*>(&e)) return e.what();
    const std::optional<std::string> path = lib.getPath(id);
    if (!path) return e.what();
    std::error_code ec;
    const fs::path file = fs::absolute(*path, ec).lexically_normal();
    return "the file \"" + (ec ? *path : file.string()) + "\" cannot be decoded: " + e.what();
}

/// Asks the library that has the asset for it; traces why and gives an empty
/// value when there is none or it cannot be read or decoded, and keeps the
/// reason for whyNotLoaded.
template <class Get>
auto fetch(const std::string& id, AssetType type, Get get) -> decltype(get(std::declval<AssetLibrary&>())) {
    auto& problems = store().problems;
    AssetLibrary* lib = find(id, type);
    // A library that has the id but is not local for it is reported as missing, with an empty
    // reason.
    if (!lib || !lib->isLocal(id, type)) {
        const std::string why = lib ? std::string() : whyNotFound(id, type);
        Lib::trace(std::string("Assets: there is no ") + kindName(type) + " asset with the id \"" + id + "\"" +
                   (why.empty() ? "" : " (" + why + ")"));
        // The reason may be empty; whyNotLoaded then gives an empty string, as it does for an id
        // never requested.
        problems[id] = why;
        return {};
    }
    try {
        auto value = get(*lib);
        if (value) {
            problems.erase(id);
        } else {
            Lib::trace("Assets: the asset \"" + id + "\" has no data");
            problems[id] = {};
        }
        return value;
    } catch (const std::exception& e) {
        const std::string why = whyFailed(*lib, id, e);
        Lib::trace(std::string("Assets: cannot load the ") + kindName(type) + " asset \"" + id + "\": " + why);
        problems[id] = why;
        return {};
    }
}

template <class T, class Get>
std::shared_ptr<T> load(std::unordered_map<std::string, std::shared_ptr<T>>& cache, const std::string& id,
                        AssetType type, bool useCache, Get get) {
    if (useCache) {
        auto it = cache.find(id);
        if (it != cache.end()) return it->second;
    }
    std::shared_ptr<T> value = fetch(id, type, get);
    // Only values that exist are cached, so a failed load is tried again on the next call.
    if (value && useCache) cache[id] = value;
    return value;
}

void onLibraryEvent(AssetLibrary&, const std::string& type) {
    // Only CHANGE events matter. The caches are emptied before Assets listeners hear of it, so
    // anything they load next comes from the libraries.
    if (type != Event::CHANGE) return;
    Assets::clearCache();
    Event event(Event::CHANGE);
    store().events.dispatchEvent(event);
}

}  // namespace

void Assets::setDefaultLibraryFactory(std::function<std::shared_ptr<AssetLibrary>()> factory) {
    store().factory = std::move(factory);
}

void Assets::registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library) {
    auto& libs = store().libraries;
    // A library registered under a name already in use replaces it; a null library only removes
    // it.
    libs.erase(std::remove_if(libs.begin(), libs.end(), [&](const auto& p) { return p.first == name; }), libs.end());
    if (!library) return;
    library->eventCallback = onLibraryEvent;
    if (name == "default") libs.insert(libs.begin(), {name, std::move(library)});
    else libs.emplace_back(name, std::move(library));
}

void Assets::unregisterLibrary(const std::string& name) { registerLibrary(name, nullptr); }

bool Assets::exists(const std::string& id, std::optional<AssetType> type) {
    // Bitmaps set by setBitmapData count for an IMAGE, BINARY or unspecified request before any
    // library is asked.
    if ((!type || *type == AssetType::IMAGE || *type == AssetType::BINARY) && store().setBitmaps.count(id)) return true;
    return find(id, type) != nullptr;
}

std::shared_ptr<BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    auto it = store().setBitmaps.find(id);
    // A set bitmap wins over the libraries and the cache, whatever useCache says.
    if (it != store().setBitmaps.end()) return it->second;
    return load(store().bitmaps, id, AssetType::IMAGE, useCache,
                [&](AssetLibrary& lib) { return lib.getBitmapData(id); });
}

std::shared_ptr<Sound> Assets::getSound(const std::string& id, bool useCache) {
    return load(store().sounds, id, AssetType::SOUND, useCache, [&](AssetLibrary& lib) { return lib.getSound(id); });
}

std::shared_ptr<Sound> Assets::getMusic(const std::string& id, bool useCache) {
    // Music shares the sound cache, so getSound and getMusic of one id return the same cached
    // object.
    return load(store().sounds, id, AssetType::MUSIC, useCache, [&](AssetLibrary& lib) { return lib.getMusic(id); });
}

std::shared_ptr<Font> Assets::getFont(const std::string& id, bool useCache) {
    // An embedded font with the id is returned before any library or cache is asked.
    if (auto font = Font::embedded(id)) return font;
    return load(store().fonts, id, AssetType::FONT, useCache, [&](AssetLibrary& lib) {
        auto font = lib.getFont(id);
        Font::registerFont(font);  // text formats name it by its family
        return font;
    });
}

std::optional<std::string> Assets::getText(const std::string& id) {
    return fetch(id, AssetType::TEXT, [&](AssetLibrary& lib) { return lib.getText(id); });
}

std::optional<ByteArray> Assets::getBytes(const std::string& id) {
    // BINARY matches any kind, so the raw bytes of any asset can be fetched.
    auto bytes = fetch(id, AssetType::BINARY, [&](AssetLibrary& lib) { return lib.getBytes(id); });
    if (!bytes) return std::nullopt;
    return ByteArray(std::move(*bytes));
}

std::string Assets::whyNotLoaded(const std::string& id) {
    auto it = store().problems.find(id);
    // Empty both after a successful request and when no reason was known.
    return it == store().problems.end() ? std::string() : it->second;
}

void Assets::setBitmapData(const std::string& id, std::shared_ptr<BitmapData> bitmap) {
    // A null bitmap removes the id's set bitmap, so the libraries serve that id again.
    if (bitmap) store().setBitmaps[id] = std::move(bitmap);
    else store().setBitmaps.erase(id);
}

void Assets::clearCache() {
    // Bitmaps set with setBitmapData and the recorded problems are kept.
    store().bitmaps.clear();
    store().sounds.clear();
    store().fonts.clear();
}

ListenerId Assets::addEventListener(const std::string& type, Listener listener) {
    return store().events.addEventListener(type, std::move(listener));
}

void Assets::removeEventListener(const std::string& type, ListenerId id) {
    store().events.removeEventListener(type, id);
}

}  // namespace platform
