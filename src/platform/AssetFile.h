#pragma once
// Reading asset files under a folder. A path must stay inside the folder, as
// text and once symbolic links are followed, and a file larger than the
// limit of its kind is refused before any of it is read.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

enum class AssetType;

/// Why an asset file is not served. The message is a sentence naming the
/// file (or the path) and the fault: `the file "/games/z/a.png" does not exist`.
struct AssetFileError : std::runtime_error {
    enum class Fault {
        PATH,        ///< the path, as text, leaves the folder or holds a NUL byte
        MISSING,     ///< no such file
        UNREADABLE,  ///< not a regular file, or it cannot be opened or read
        OUTSIDE,     ///< it lies outside the folder once links are followed
        TOO_LARGE,   ///< beyond the limit
    };
    AssetFileError(Fault fault, std::string file, const std::string& problem);

    Fault fault;
    /// The file as an absolute path (the path as given for PATH faults).
    std::string file;
    /// The message without its subject ("does not exist"); for PATH faults the whole message.
    std::string problem;
};

/// The most bytes an asset file of a kind may hold: pictures, sounds, music
/// and other files 64 MiB, fonts 32 MiB, texts (tile maps) 16 MiB.
std::size_t assetFileLimit(AssetType kind);

/// A byte count for messages: "1048576 (1 MiB)" for whole mebibytes, else the bare number.
std::string byteCount(std::uintmax_t bytes);

/// Whether `path`, relative to `root`, names a regular file that lies in
/// the folder once links are followed.
bool assetFileExists(const std::string& root, const std::string& path);

/// The whole file of `path` relative to `root`. Throws AssetFileError when
/// the path leaves the folder (an absolute path, a ".." part, a NUL byte),
/// the file does not exist, is not a regular file, cannot be read, lies
/// outside the folder once links are followed (checked on the opened file),
/// or holds more than `limit` bytes (checked before it is read; no more than
/// limit + 1 bytes are ever read).
std::vector<uint8_t> readAssetFile(const std::string& root, const std::string& path, std::size_t limit);

}  // namespace platform
