#pragma once
// A growable byte buffer with a read position, little-endian reads and zlib.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

struct ByteArrayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ByteArray {
public:
    ByteArray() = default;
    explicit ByteArray(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    static ByteArray fromString(const std::string& s);
    /// Throws ByteArrayError when the file cannot be read.
    static ByteArray readFile(const std::string& path);

    size_t length() const { return bytes_.size(); }
    size_t position() const { return position_; }
    void setPosition(size_t p) { position_ = p; }
    size_t bytesAvailable() const { return position_ < bytes_.size() ? bytes_.size() - position_ : 0; }

    /// Little-endian reads; reading past the end throws ByteArrayError.
    uint8_t readUnsignedByte();
    int32_t readInt();
    uint32_t readUnsignedInt();
    std::string readUTFBytes(size_t n);
    void writeByte(uint8_t b) { bytes_.push_back(b); }

    /// Inflates zlib data (a zlib header is required) in place. Output larger
    /// than maxOutput or a broken stream throws ByteArrayError.
    void uncompress(size_t maxOutput = 256u << 20);
    void compress();

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::string toString() const { return std::string(bytes_.begin(), bytes_.end()); }

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
};

/// Reads a whole file into out; false when it cannot be opened or read
/// (a directory, no permission, an I/O error).
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out);

}  // namespace platform
