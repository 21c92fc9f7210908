#include "platform/Assets.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <utility>

#include "platform/Font.h"
#include "platform/Lib.h"
#include "platform/Png.h"
#include "platform/Sound.h"

namespace platform {

namespace fs = std::filesystem;

bool assetKindMatches(AssetType have, std::optional<AssetType> asked) {
    if (!asked || *asked == AssetType::BINARY || *asked == have) return true;
    auto audio = [](AssetType t) { return t == AssetType::SOUND || t == AssetType::MUSIC; };
    return audio(*asked) && audio(have);
}

// ------------------------------------------------------- MemoryAssetLibrary

void MemoryAssetLibrary::add(const std::string& id, AssetType type, std::vector<uint8_t> bytes) {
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

std::optional<std::string> DirectoryAssetLibrary::fileOf(const std::string& id) const {
    if (id.empty()) return std::nullopt;
    fs::path rel(id);
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    for (const fs::path& part : rel)
        if (part == "..") return std::nullopt;
    fs::path full = fs::path(root_) / rel;
    std::error_code ec;
    if (!fs::is_regular_file(full, ec)) return std::nullopt;
    return full.string();
}

bool DirectoryAssetLibrary::exists(const std::string& id, std::optional<AssetType> type) const {
    return fileOf(id) && assetKindMatches(kindOf(id), type);
}

std::optional<std::vector<uint8_t>> DirectoryAssetLibrary::getBytes(const std::string& id) const {
    std::optional<std::string> file = fileOf(id);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read \"" + *file + "\"");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("Cannot read \"" + *file + "\"");
    return bytes;
}

std::vector<std::string> DirectoryAssetLibrary::list(std::optional<AssetType> type) const {
    std::vector<std::string> ids;
    std::error_code ec;
    fs::recursive_directory_iterator it(root_, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string id = fs::relative(it->path(), root_, ec).generic_string();
        if (!ec && assetKindMatches(kindOf(id), type)) ids.push_back(std::move(id));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// ------------------------------------------------------------------ Assets

namespace {

struct Store {
    std::vector<std::pair<std::string, std::shared_ptr<AssetLibrary>>> libraries;
    std::function<std::shared_ptr<AssetLibrary>()> factory;
    std::unordered_map<std::string, std::shared_ptr<BitmapData>> bitmaps;
    std::unordered_map<std::string, std::shared_ptr<BitmapData>> setBitmaps;
    std::unordered_map<std::string, std::shared_ptr<Sound>> sounds;
    std::unordered_map<std::string, std::shared_ptr<Font>> fonts;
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
        case AssetType::MUSIC: return "music";
        case AssetType::SOUND: return "sound";
        case AssetType::TEXT: return "text";
    }
    return "binary";
}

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

/// The bytes of an asset of the asked kind; traces why and gives nullopt when there are none.
std::optional<std::vector<uint8_t>> fetch(const std::string& id, AssetType type) {
    AssetLibrary* lib = find(id, type);
    if (!lib) {
        Lib::trace(std::string("Assets: there is no ") + kindName(type) + " asset with the id \"" + id + "\"");
        return std::nullopt;
    }
    try {
        auto bytes = lib->getBytes(id);
        if (!bytes) Lib::trace("Assets: the asset \"" + id + "\" has no data");
        return bytes;
    } catch (const std::exception& e) {
        Lib::trace("Assets: cannot read the asset \"" + id + "\": " + e.what());
        return std::nullopt;
    }
}

template <class T, class Decode>
std::shared_ptr<T> load(std::unordered_map<std::string, std::shared_ptr<T>>& cache, const std::string& id,
                        AssetType type, bool useCache, Decode decode) {
    if (useCache) {
        auto it = cache.find(id);
        if (it != cache.end()) return it->second;
    }
    auto bytes = fetch(id, type);
    if (!bytes) return nullptr;
    std::shared_ptr<T> value;
    try {
        value = decode(*bytes);
    } catch (const std::exception& e) {
        Lib::trace(std::string("Assets: cannot decode the ") + kindName(type) + " asset \"" + id + "\": " + e.what());
        return nullptr;
    }
    if (value && useCache) cache[id] = value;
    return value;
}

}  // namespace

void Assets::setDefaultLibraryFactory(std::function<std::shared_ptr<AssetLibrary>()> factory) {
    store().factory = std::move(factory);
}

void Assets::registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library) {
    auto& libs = store().libraries;
    libs.erase(std::remove_if(libs.begin(), libs.end(), [&](const auto& p) { return p.first == name; }),
               libs.end());
    if (!library) return;
    if (name == "default")
        libs.insert(libs.begin(), {name, std::move(library)});
    else
        libs.emplace_back(name, std::move(library));
}

void Assets::unregisterLibrary(const std::string& name) { registerLibrary(name, nullptr); }

bool Assets::exists(const std::string& id, std::optional<AssetType> type) {
    if ((!type || *type == AssetType::IMAGE || *type == AssetType::BINARY) && store().setBitmaps.count(id))
        return true;
    return find(id, type) != nullptr;
}

std::shared_ptr<BitmapData> Assets::getBitmapData(const std::string& id, bool useCache) {
    auto it = store().setBitmaps.find(id);
    if (it != store().setBitmaps.end()) return it->second;
    return load(store().bitmaps, id, AssetType::IMAGE, useCache,
                [](const std::vector<uint8_t>& b) { return decodePng(b.data(), b.size()); });
}

std::shared_ptr<Sound> Assets::getSound(const std::string& id, bool useCache) {
    return load(store().sounds, id, AssetType::SOUND, useCache,
                [](const std::vector<uint8_t>& b) { return Sound::fromOgg(b); });
}

std::shared_ptr<Sound> Assets::getMusic(const std::string& id, bool useCache) {
    return load(store().sounds, id, AssetType::MUSIC, useCache,
                [](const std::vector<uint8_t>& b) { return Sound::fromOgg(b); });
}

std::shared_ptr<Font> Assets::getFont(const std::string& id, bool useCache) {
    if (auto font = Font::embedded(id)) return font;
    return load(store().fonts, id, AssetType::FONT, useCache,
                [](const std::vector<uint8_t>& b) { return Font::fromBytes(b); });
}

std::optional<std::string> Assets::getText(const std::string& id) {
    auto bytes = fetch(id, AssetType::TEXT);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<ByteArray> Assets::getBytes(const std::string& id) {
    auto bytes = fetch(id, AssetType::BINARY);
    if (!bytes) return std::nullopt;
    return ByteArray(std::move(*bytes));
}

void Assets::setBitmapData(const std::string& id, std::shared_ptr<BitmapData> bitmap) {
    if (bitmap)
        store().setBitmaps[id] = std::move(bitmap);
    else
        store().setBitmaps.erase(id);
}

void Assets::clearCache() {
    store().bitmaps.clear();
    store().sounds.clear();
    store().fonts.clear();
}

}  // namespace platform
