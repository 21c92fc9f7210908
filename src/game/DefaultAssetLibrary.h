#pragma once
// The game's asset library: the assets built into the program and the files
// listed in the asset manifest, the file "manifest" in the working directory
// (the executable's folder). Embedded assets cannot be replaced by the
// manifest. With the command-line flag "-livereload" the manifest is read
// again whenever its modification time grows (checked every two seconds),
// and the store is told of the change.
//
// The manifest holds one serialized list of records with the string fields
// "id", "path" and "type" (an asset kind in capitals: "IMAGE", "SOUND",
// "MUSIC", "FONT", "TEXT", "BINARY"), for instance
//
//   aoy2:idy17:levels/level1.tmxy4:pathR1y4:typey4:TEXTgh
//
// The manifest may hold 1 MiB and decode to 16 MiB; an asset file is read
// only inside the folder and up to its kind's limit (platform/AssetFile.h).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Application.h"
#include "platform/Assets.h"
#include "vornik/Reflect.h"

struct EmbeddedAsset;

class DefaultAssetLibrary : public platform::AssetLibrary, public vornik::Reflectable {
public:
    /// Registers the embedded assets, reads the manifest and, with
    /// "-livereload" among the program's arguments, starts watching it (which
    /// needs a running application).
    DefaultAssetLibrary();
    ~DefaultAssetLibrary() override;

    bool exists(const std::string& id, std::optional<platform::AssetType> type) const override;
    /// Bytes of a manifest asset. An embedded asset is no byte array: "Invalid Cast".
    std::optional<std::vector<uint8_t>> getBytes(const std::string& id) const override;
    std::vector<std::string> list(std::optional<platform::AssetType> type) const override;
    std::shared_ptr<platform::BitmapData> getBitmapData(const std::string& id) const override;
    std::shared_ptr<platform::Sound> getSound(const std::string& id) const override;
    std::shared_ptr<platform::Sound> getMusic(const std::string& id) const override;
    std::shared_ptr<platform::Font> getFont(const std::string& id) const override;
    /// The manifest path of an id; none for embedded and unknown ids.
    std::optional<std::string> getPath(const std::string& id) const override;
    /// What is wrong with the manifest, or else that it does not list the
    /// id (or lists it as another kind), naming the manifest's file.
    std::string whyNotFound(const std::string& id, std::optional<platform::AssetType> type) const override;

    /// The most bytes the manifest may hold.
    static constexpr std::size_t MANIFEST_LIMIT = std::size_t(1) << 20;

    /// Reads the manifest into the tables. Never throws: a missing or broken
    /// manifest is traced as a warning, and records read before an error stay.
    void loadManifest();
    /// The "-livereload" check: reads the manifest again when it is newer
    /// than when last seen and signals "change". Run by the timer.
    void checkManifest();
    bool watching() const { return timer_ != nullptr; }

    std::string classPath() const override { return "DefaultAssetLibrary"; }
    /// className, path, type, lastModified (written too) and timer.
    const vornik::MemberTable& members() const override;

private:
    static double manifestTime();
    /// Reads the manifest's records; throws at the first fault.
    void readManifest();

    std::unordered_map<std::string, EmbeddedAsset*> className_;
    std::unordered_map<std::string, std::string> path_;
    std::unordered_map<std::string, platform::AssetType> type_;
    double lastModified_ = 0;
    std::unique_ptr<platform::Timer> timer_;
    /// What was wrong at the last reading of the manifest ("the asset
    /// manifest \"/games/z/manifest\" does not exist"); empty when it was read whole.
    std::string manifestProblem_;
    /// The manifest's absolute path, as last read.
    std::string manifestFile_;
};
