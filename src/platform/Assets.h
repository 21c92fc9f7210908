#pragma once
// The asset store: bitmaps, sounds, fonts, text and bytes by asset id, served
// by registered libraries (files listed in a manifest, embedded bytes, or
// anything a test registers).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/ByteArray.h"
#include "platform/Event.h"

namespace platform {

class Sound;
class Font;

enum class AssetType { BINARY, FONT, IMAGE, MOVIE_CLIP, MUSIC, SOUND, TEMPLATE, TEXT };

/// A source of assets by id. The store asks `exists` (with the kind it
/// wants) and `isLocal` before it calls a getter; the getters decode the
/// bytes by default, and a library may serve decoded objects of its own.
/// A getter gives null (or nullopt) when it has nothing and throws when the
/// asset exists but cannot be read or decoded.
class AssetLibrary {
public:
    virtual ~AssetLibrary() = default;
    virtual bool exists(const std::string& id, std::optional<AssetType> type) const = 0;
    /// Whether the asset is available at once (no loading to wait for).
    virtual bool isLocal(const std::string& /*id*/, std::optional<AssetType> /*type*/) const { return true; }
    /// Raw bytes of an asset; nullopt when the id is unknown. Throws when it exists but cannot be read.
    virtual std::optional<std::vector<uint8_t>> getBytes(const std::string& id) const = 0;
    virtual std::vector<std::string> list(std::optional<AssetType> type) const = 0;

    virtual std::shared_ptr<BitmapData> getBitmapData(const std::string& id) const;
    virtual std::shared_ptr<Sound> getSound(const std::string& id) const;
    virtual std::shared_ptr<Sound> getMusic(const std::string& id) const;
    virtual std::shared_ptr<Font> getFont(const std::string& id) const;
    virtual std::optional<std::string> getText(const std::string& id) const;
    /// The file behind an asset, when the library knows one.
    virtual std::optional<std::string> getPath(const std::string& /*id*/) const { return std::nullopt; }
    /// Why the library has no asset of that id and kind, when it can say
    /// more than that (a manifest it could not read, say); empty otherwise.
    virtual std::string whyNotFound(const std::string& /*id*/, std::optional<AssetType> /*type*/) const { return {}; }

    /// Set by Assets::registerLibrary: the library calls it with itself and
    /// "change" when its contents changed, so that the store drops what it cached.
    std::function<void(AssetLibrary&, const std::string&)> eventCallback;
};

/// A library of byte blobs held in memory (embedded assets, tests).
class MemoryAssetLibrary : public AssetLibrary {
public:
    void add(const std::string& id, AssetType type, std::vector<uint8_t> bytes);
    bool exists(const std::string& id, std::optional<AssetType> type) const override;
    std::optional<std::vector<uint8_t>> getBytes(const std::string& id) const override;
    std::vector<std::string> list(std::optional<AssetType> type) const override;

private:
    struct Entry {
        std::string id;
        AssetType type;
        std::vector<uint8_t> bytes;
    };
    std::vector<Entry> entries_;
};

/// Files under a folder, by their path relative to it ("graphics/a.png").
/// The kind of a file follows its extension; ids that leave the folder
/// (absolute paths, "..", symbolic links that lead out) are never served,
/// and a file beyond its kind's size limit is refused (assetFileLimit).
class DirectoryAssetLibrary : public AssetLibrary {
public:
    explicit DirectoryAssetLibrary(std::string root);
    bool exists(const std::string& id, std::optional<AssetType> type) const override;
    std::optional<std::vector<uint8_t>> getBytes(const std::string& id) const override;
    std::vector<std::string> list(std::optional<AssetType> type) const override;
    std::optional<std::string> getPath(const std::string& id) const override;
    /// The kind a file's extension gives (BINARY when it says nothing).
    static AssetType kindOf(const std::string& path);

private:
    std::string root_;
};

/// Whether an asset of kind `have` answers a request for kind `asked`: the
/// same kind, sound for music and music for sound, and anything as bytes.
bool assetKindMatches(AssetType have, std::optional<AssetType> asked);

class Assets {
public:
    /// Makes the "default" library on the first request when none is registered.
    static void setDefaultLibraryFactory(std::function<std::shared_ptr<AssetLibrary>()> factory);
    /// Registers (or replaces) a library; ids are looked up in every library,
    /// the default one ("default") first. The library's eventCallback is set
    /// to the store's handler: "change" clears the cache and is passed on to
    /// the store's own listeners.
    static void registerLibrary(const std::string& name, std::shared_ptr<AssetLibrary> library);
    static void unregisterLibrary(const std::string& name);
    static bool exists(const std::string& id, std::optional<AssetType> type = std::nullopt);

    /// Decoded image; null (with a warning traced) when the id is unknown or broken.
    static std::shared_ptr<BitmapData> getBitmapData(const std::string& id, bool useCache = true);
    static std::shared_ptr<Sound> getSound(const std::string& id, bool useCache = true);
    static std::shared_ptr<Sound> getMusic(const std::string& id, bool useCache = true);
    /// A font built into the program (Font::embedded) comes first, whatever the libraries hold.
    static std::shared_ptr<Font> getFont(const std::string& id, bool useCache = true);
    static std::optional<std::string> getText(const std::string& id);
    static std::optional<ByteArray> getBytes(const std::string& id);
    /// Why the last request for the id gave nothing: a sentence such as
    /// `the file "/games/z/a.png" does not exist`; empty when it was served,
    /// never asked for, or no library could say more than that it is missing.
    static std::string whyNotLoaded(const std::string& id);
    /// Registers a bitmap under an id directly (tests, generated pictures).
    static void setBitmapData(const std::string& id, std::shared_ptr<BitmapData> bitmap);
    static void clearCache();

    /// Listeners of the store's own events ("change" after a library changed).
    static ListenerId addEventListener(const std::string& type, Listener listener);
    static void removeEventListener(const std::string& type, ListenerId id);
};

}  // namespace platform
