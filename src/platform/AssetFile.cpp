#include "platform/AssetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/Assets.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MiB = std::size_t(1) << 20;

/// Closes a file descriptor when it goes.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

/// The file of a path under the folder, judged as text only.
fs::path fileUnder(const std::string& root, const std::string& path) {
    using Fault = AssetFileError::Fault;
    if (path.find('\0') != std::string::npos) throw AssetFileError(Fault::PATH, "", "the path holds a NUL byte");
    const fs::path rel(path);
    bool leaves = path.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory();
    for (const fs::path& part : rel) leaves = leaves || part == "..";
    if (leaves) throw AssetFileError(Fault::PATH, path, "the path \"" + path + "\" leaves the asset folder");
    std::error_code ec;
    const fs::path full = fs::absolute(fs::path(root) / rel, ec);
    return (ec ? fs::path(root) / rel : full).lexically_normal();
}

/// Whether `file` lies in `folder`, both canonical.
bool within(const fs::path& file, const fs::path& folder) {
    auto f = file.begin();
    for (auto d = folder.begin(); d != folder.end(); ++d, ++f) {
        if (d->empty()) continue;  // the empty last part of a folder written with a final "/"
        if (f == file.end() || *f != *d) return false;
    }
    return true;
}

/// The canonical form of `file` when it lies in the canonical form of `root`.
std::optional<fs::path> resolvedWithin(const std::string& root, const fs::path& file) {
    std::error_code ec;
    const fs::path folder = fs::canonical(root, ec);
    if (ec) return std::nullopt;
    const fs::path real = fs::canonical(file, ec);
    if (ec || !within(real, folder)) return std::nullopt;
    return real;
}

}  // namespace

AssetFileError::AssetFileError(Fault fault, std::string file, const std::string& problem)
    : std::runtime_error(fault == Fault::PATH ? problem : "the file \"" + file + "\" " + problem),
      fault(fault),
      file(std::move(file)),
      problem(problem) {}

std::size_t assetFileLimit(AssetType kind) {
    switch (kind) {
        case AssetType::FONT: return 32 * MiB;
        case AssetType::TEXT: return 16 * MiB;
        default: return 64 * MiB;
    }
}

std::string byteCount(std::uintmax_t bytes) {
    std::string text = std::to_string(bytes);
    if (bytes >= MiB && bytes % MiB == 0) text += " (" + std::to_string(bytes / MiB) + " MiB)";
    return text;
}

bool assetFileExists(const std::string& root, const std::string& path) {
    try {
        const auto real = resolvedWithin(root, fileUnder(root, path));
        std::error_code ec;
        return real && fs::is_regular_file(*real, ec);
    } catch (const AssetFileError&) {
        return false;
    }
}

std::vector<uint8_t> readAssetFile(const std::string& root, const std::string& path, std::size_t limit) {
    using Fault = AssetFileError::Fault;
    const fs::path file = fileUnder(root, path);
    const std::string name = file.string();
    // Non-blocking, so that a pipe put in the file's place cannot hold the open.
    Descriptor d{::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    if (d.fd < 0) {
        if (errno == ENOENT) throw AssetFileError(Fault::MISSING, name, "does not exist");
        throw AssetFileError(Fault::UNREADABLE, name, std::string("cannot be opened: ") + std::strerror(errno));
    }
    struct stat opened {};
    if (::fstat(d.fd, &opened) != 0 || !S_ISREG(opened.st_mode))
        throw AssetFileError(Fault::UNREADABLE, name, "is not a regular file");
    // The opened file must be the one the folder's resolved path names now.
    struct stat there {};
    const auto real = resolvedWithin(root, file);
    if (!real || ::stat(real->c_str(), &there) != 0 || there.st_dev != opened.st_dev || there.st_ino != opened.st_ino)
        throw AssetFileError(Fault::OUTSIDE, name, "lies outside the asset folder once links are followed");
    auto tooLarge = [&](std::uintmax_t size) {
        return AssetFileError(Fault::TOO_LARGE, name,
                              "holds " + std::to_string(size) + " bytes, more than the limit of " + byteCount(limit));
    };
    if (std::uintmax_t(opened.st_size) > limit) throw tooLarge(std::uintmax_t(opened.st_size));

    // One byte more than the size, to see the end at once; a file that grew is read up to the limit.
    std::vector<uint8_t> bytes(std::size_t(opened.st_size) + 1);
    std::size_t have = 0;
    while (true) {
        if (have == bytes.size()) {
            if (have > limit) throw tooLarge(have);
            bytes.resize(std::min(limit + 1, 2 * have));
        }
        const ssize_t n = ::read(d.fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw AssetFileError(Fault::UNREADABLE, name, std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0) break;
        have += std::size_t(n);
    }
    if (have > limit) throw tooLarge(have);
    bytes.resize(have);
    return bytes;
}

}  // namespace platform
