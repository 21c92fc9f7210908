#pragma once
// The catalogue of every asset of the game: the engine's console pictures,
// the preloader picture, the default font and its picture, and the game's
// pictures, music, sound effects and levels. Each asset's path equals its id
// (relative to the executable's folder). The asset manifest must list every
// entry that is not built into the program (see DefaultAssetLibrary).

#include <optional>
#include <string>
#include <unordered_map>

#include "platform/Assets.h"

namespace platform {

class AssetData {
public:
    AssetData() = delete;

    static inline bool initialized = false;
    /// Libraries by name; the catalogue names none.
    static inline std::unordered_map<std::string, std::string> library;
    static inline std::unordered_map<std::string, std::string> path;
    /// The kind of each id (none for a kind word the store does not know).
    static inline std::unordered_map<std::string, std::optional<AssetType>> type;

    /// Fills path and type once; later calls do nothing.
    static void initialize();
};

}  // namespace platform
