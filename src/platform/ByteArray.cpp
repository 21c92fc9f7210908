/*
 * Implements ByteArray's file loading, its bounds-checked little-endian reads that advance the
 * position, and zlib inflate and deflate that replace the whole contents in place. Every read
 * checks bytesAvailable first and throws ByteArrayError through one shared helper rather than
 * reading past the end. Both compression methods reset the position to 0 afterwards.
 */
#include "platform/ByteArray.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace platform {

ByteArray ByteArray::fromString(const std::string& s) { return ByteArray(std::vector<uint8_t>(s.begin(), s.end())); }

ByteArray ByteArray::readFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) throw ByteArrayError("Cannot read file: " + path);
    return ByteArray(std::move(bytes));
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // Cleared only after the open succeeds, so a file that cannot be opened leaves out untouched.
    out.clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    // End of file and a read error both stop the loop; only ferror tells them apart.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

namespace {
[[noreturn]] void endOfFile() { throw ByteArrayError("End of file was encountered."); }
}  // namespace

uint8_t ByteArray::readUnsignedByte() {
    if (bytesAvailable() < 1) endOfFile();
    return bytes_[position_++];
}

uint32_t ByteArray::readUnsignedInt() {
    if (bytesAvailable() < 4) endOfFile();
    const uint8_t* p = bytes_.data() + position_;
    position_ += 4;
    // Byte 0 is the lowest: bytes 01 02 03 04 give 0x04030201.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

int32_t ByteArray::readInt() { return int32_t(readUnsignedInt()); }

std::string ByteArray::readUTFBytes(size_t n) {
    if (bytesAvailable() < n) endOfFile();
    std::string s(bytes_.begin() + std::ptrdiff_t(position_), bytes_.begin() + std::ptrdiff_t(position_ + n));
    position_ += n;
    return s;
}

void ByteArray::uncompress(size_t maxOutput) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) throw ByteArrayError("Cannot uncompress data: zlib initialisation failed");
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    zs.next_in = bytes_.data();
    size_t inLeft = bytes_.size();
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        // avail_in is a uInt, so the input is fed in slices of at most 2^30 bytes, each given once
        // the previous one is used up.
        if (zs.avail_in == 0 && inLeft > 0) {
            uInt take = uInt(std::min<size_t>(inLeft, 1u << 30));
            zs.avail_in = take;
            inLeft -= take;
        }
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        size_t produced = sizeof chunk - zs.avail_out;
        // Z_BUF_ERROR is tolerated while output is still produced. With no progress it means the
        // input ended before the stream did, which is reported as truncation.
        if (rc != Z_OK && rc != Z_STREAM_END && !(rc == Z_BUF_ERROR && produced > 0)) {
            std::string msg = rc == Z_BUF_ERROR ? "stream is truncated" : (zs.msg ? zs.msg : "broken stream");
            inflateEnd(&zs);
            throw ByteArrayError("Cannot uncompress data: " + msg);
        }
        // out.size() never exceeds maxOutput here, so the subtraction cannot wrap. For example,
        // maxOutput 100, 90 bytes kept and 16 produced throws.
        if (produced > maxOutput - out.size()) {
            inflateEnd(&zs);
            throw ByteArrayError("Cannot uncompress data: output exceeds " + std::to_string(maxOutput) + " bytes");
        }
        out.insert(out.end(), chunk, chunk + produced);
    }
    inflateEnd(&zs);
    bytes_ = std::move(out);
    position_ = 0;
}

void ByteArray::compress() {
    // compressBound is the worst-case size, so one compress2 call suffices; the buffer is then
    // shrunk to the real length.
    uLongf size = compressBound(uLong(bytes_.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, bytes_.data(), uLong(bytes_.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw ByteArrayError("Cannot compress data");
    out.resize(size);
    bytes_ = std::move(out);
    position_ = 0;
}

}  // namespace platform
