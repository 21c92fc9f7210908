/*
 * Tests the byte buffer: little-endian reads and their end-of-data errors, zlib inflating with a
 * rewind, the refusal of bad or oversized streams, and loading a whole file.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "platform/ByteArray.h"

using namespace platform;

namespace {
// Makes a real zlib-wrapped stream. The output is sized by compressBound, then trimmed to the
// length that compress writes back into size.
std::vector<uint8_t> zlibOf(const std::vector<uint8_t>& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> z(size);
    compress(z.data(), &size, raw.data(), uLong(raw.size()));
    z.resize(size);
    return z;
}
}  // namespace

TEST(ByteArray, LittleEndianReadsAndEnd) {
    // Bytes 01 02 03 04 read least significant first as 0x04030201. FE FF FF FF is 0xFFFFFFFE,
    // which is -2 as a signed int.
    ByteArray b({0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0xFF, 0xFF, 'h', 'i', 0x7F});
    EXPECT_EQ(b.readUnsignedInt(), 0x04030201u);
    EXPECT_EQ(b.readInt(), -2);
    EXPECT_EQ(b.readUTFBytes(2), "hi");
    EXPECT_EQ(b.bytesAvailable(), 1u);
    EXPECT_THROW(b.readInt(), ByteArrayError);  // a short read consumes nothing
    // The failed four-byte read left the position at 10, so the last byte can still be read.
    EXPECT_EQ(b.position(), 10u);
    EXPECT_EQ(b.readUnsignedByte(), 0x7F);
    EXPECT_THROW(b.readUnsignedByte(), ByteArrayError);
    EXPECT_THROW(b.readUTFBytes(1), ByteArrayError);
    // A position past the end reports zero bytes available instead of wrapping around.
    b.setPosition(100);
    EXPECT_EQ(b.bytesAvailable(), 0u);
    EXPECT_THROW(b.readUnsignedInt(), ByteArrayError);
}

TEST(ByteArray, UncompressInflatesAndRewinds) {
    std::vector<uint8_t> raw;
    for (int i = 0; i < 100000; ++i) raw.push_back(uint8_t(i * 7 % 251));
    ByteArray b(zlibOf(raw));
    // The position is moved before inflating to show that uncompress inflates the whole buffer and
    // then rewinds to 0.
    b.setPosition(3);
    b.uncompress();
    EXPECT_EQ(b.bytes(), raw);
    EXPECT_EQ(b.position(), 0u);

    ByteArray c = ByteArray::fromString("tile ids");
    c.compress();
    c.uncompress();
    EXPECT_EQ(c.toString(), "tile ids");
}

TEST(ByteArray, UncompressRejectsBadStreams) {
    std::vector<uint8_t> raw(5000, 'x');
    std::vector<uint8_t> z = zlibOf(raw);

    std::vector<uint8_t> truncated(z.begin(), z.end() - 6);
    std::vector<uint8_t> corrupt = z;
    corrupt[z.size() / 2] ^= 0xFF;
    // Skipping the two-byte zlib header leaves bare deflate data, which must be refused like the
    // damaged streams.
    std::vector<uint8_t> rawDeflateNoHeader(z.begin() + 2, z.end());
    const std::vector<uint8_t> inputs[] = {truncated, corrupt, rawDeflateNoHeader, {}, {'a', 'b', 'c'}};
    for (const auto& in : inputs) {
        ByteArray b(in);
        EXPECT_THROW(b.uncompress(), ByteArrayError) << in.size() << " bytes";
        EXPECT_EQ(b.bytes(), in) << "a failed inflate leaves the buffer alone";
    }

    // Output beyond the cap (a small "bomb") is refused.
    ByteArray bomb(zlibOf(std::vector<uint8_t>(1 << 20, 0)));
    // A mebibyte of zeros shrinks to under 5000 bytes but inflates far past the 64 KiB cap.
    EXPECT_LT(bomb.length(), 5000u);
    EXPECT_THROW(bomb.uncompress(64 * 1024), ByteArrayError);
    ByteArray fits(zlibOf(std::vector<uint8_t>(1000, 0)));
    // Exactly 1000 output bytes pass a cap of 1000.
    EXPECT_NO_THROW(fits.uncompress(1000));
}

TEST(ByteArray, ReadFile) {
    namespace fs = std::filesystem;
    fs::path p = fs::temp_directory_path() / ("bytearray_test_" + std::to_string(::getpid()));
    { std::ofstream(p, std::ios::binary) << std::string("ab\0c", 4); }
    ByteArray b = ByteArray::readFile(p.string());
    EXPECT_EQ(b.length(), 4u);
    EXPECT_EQ(b.bytes()[3], 'c');
    fs::remove(p);
    // A path that no longer exists and a directory both throw.
    EXPECT_THROW(ByteArray::readFile(p.string()), ByteArrayError);
    EXPECT_THROW(ByteArray::readFile(fs::temp_directory_path().string()), ByteArrayError);
}
