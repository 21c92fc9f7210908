/*
 * Tests the PNG decoder and encoder against files built in memory. PngBuilder writes the
 * signature, then each chunk as length, type, data and a zlib CRC over type plus data, so a test
 * can construct any colour type, depth, interlace or defect directly. The cases cover decoding to
 * straight ARGB, an encode/decode round trip, ImageError for truncated, corrupted or oversized
 * input, the up-front refusal of data too short for its declared size, and file save and load
 * errors.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "platform/Png.h"

using namespace platform;

namespace {

// Builds PNG files chunk by chunk, so every colour type and depth can be
// checked without sample files. Rows are given already filtered.
struct PngBuilder {
    // Holds the file's bytes so far. The constructor seeds it with the 8-byte PNG signature, and
    // every chunk is appended after that.
    std::vector<uint8_t> out;

    PngBuilder() {
        static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        out.assign(signature, signature + 8);
    }

    // Appends x big-endian, most significant byte first, the order PNG uses for lengths, sizes and
    // CRCs.
    static void be32(std::vector<uint8_t>& v, uint32_t x) {
        for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
    }
    // The CRC covers the four type bytes and the data but not the length. That is why body is
    // assembled on its own before it is appended and checksummed.
    PngBuilder& chunk(const char* type, const std::vector<uint8_t>& data) {
        be32(out, uint32_t(data.size()));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        be32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
        return *this;
    }
    // The IHDR data is 13 bytes: width, height, depth, colour type, then compression 0, filter 0
    // and the interlace method.
    PngBuilder& header(uint32_t w, uint32_t h, uint8_t depth, uint8_t colorType, uint8_t interlace = 0) {
        std::vector<uint8_t> d;
        be32(d, w);
        be32(d, h);
        d.insert(d.end(), {depth, colorType, 0, 0, interlace});
        return chunk("IHDR", d);
    }
    // Compresses raw into a single IDAT chunk. Each row in raw must already start with its filter
    // byte, 0 for none. compressBound gives the worst-case size, and z is then trimmed to the
    // length compress reports.
    PngBuilder& data(const std::vector<uint8_t>& raw) {
        uLongf size = compressBound(uLong(raw.size()));
        std::vector<uint8_t> z(size);
        compress(z.data(), &size, raw.data(), uLong(raw.size()));
        z.resize(size);
        return chunk("IDAT", z);
    }
    // Closes the file with an empty IEND chunk, 12 bytes in all, and returns the bytes.
    std::vector<uint8_t> end() {
        chunk("IEND", {});
        return out;
    }
};

// Lists the pixels in row-major order, so a whole image can be compared in one EXPECT_EQ.
std::vector<uint32_t> pixelsOf(const BitmapData& b) {
    std::vector<uint32_t> v;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) v.push_back(b.getPixel32(x, y));
    return v;
}

std::shared_ptr<BitmapData> decode(const std::vector<uint8_t>& bytes) { return decodePng(bytes.data(), bytes.size()); }

}  // namespace

TEST(Png, DecodesEveryColourTypeToStraightArgb) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::vector<uint32_t> expected;
    };
    // Worked cases follow. In rgba 8, the row 0 | 255,0,0,128 becomes 0x80FF0000, with alpha moved
    // to the top byte. In grey 1, the bits 101 give white, black, white. In rgba 16, 0x1234,
    // 0x8000, 0xFFFF and 0x8080 scale to 0x12, 0x80, 0xFF and 0x80. In the palette case, the
    // indices 0, 1, 2 take alphas 0x00 and 0x80 from tRNS, and the third has no entry and stays
    // opaque. In the tRNS key case, the pixel equal to 10,20,30 gets alpha 0.
    const Case cases[] = {
        {"rgba 8",
         PngBuilder().header(2, 1, 8, 6).data({0, 255, 0, 0, 128, 1, 2, 3, 0}).end(),
         {0x80FF0000, 0x00010203}},
        {"rgb 8", PngBuilder().header(2, 1, 8, 2).data({0, 10, 20, 30, 40, 50, 60}).end(), {0xFF0A141E, 0xFF28323C}},
        {"grey 8", PngBuilder().header(2, 1, 8, 0).data({0, 0x00, 0x7F}).end(), {0xFF000000, 0xFF7F7F7F}},
        {"grey 1", PngBuilder().header(3, 1, 1, 0).data({0, 0b10100000}).end(), {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}},
        {"grey alpha 8", PngBuilder().header(1, 1, 8, 4).data({0, 0x40, 0x80}).end(), {0x80404040}},
        {"rgba 16",
         PngBuilder().header(1, 1, 16, 6).data({0, 0x12, 0x34, 0x80, 0x00, 0xFF, 0xFF, 0x80, 0x80}).end(),
         {0x801280FF}},
        {"grey 16",
         PngBuilder().header(2, 1, 16, 0).data({0, 0xAB, 0xAB, 0xAB, 0x00}).end(),
         {0xFFABABAB, 0xFFAAAAAA}},  // scaled, not cut: 0xAB00 is nearer 0xAA
        {"palette 4 with tRNS",
         PngBuilder()
             .header(3, 1, 4, 3)
             .chunk("PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255})
             .chunk("tRNS", {0x00, 0x80})
             .data({0, 0x01, 0x20})
             .end(),
         {0x00FF0000, 0x8000FF00, 0xFF0000FF}},
        {"rgb 8 with tRNS key",
         PngBuilder().header(2, 1, 8, 2).chunk("tRNS", {0, 10, 0, 20, 0, 30}).data({0, 10, 20, 30, 40, 50, 60}).end(),
         {0x000A141E, 0xFF28323C}},
        // Adam7 for 2x2: pass 1 holds (0,0), pass 6 (1,0), pass 7 the second row.
        {"interlaced grey",
         PngBuilder().header(2, 2, 8, 0, 1).data({0, 10, 0, 20, 0, 30, 40}).end(),
         {0xFF0A0A0A, 0xFF141414, 0xFF1E1E1E, 0xFF282828}},
    };
    // Every listed case, including the opaque colour types, must decode to a transparent bitmap.
    for (const auto& c : cases) {
        std::shared_ptr<BitmapData> b;
        ASSERT_NO_THROW(b = decode(c.file)) << c.name;
        EXPECT_TRUE(b->transparent()) << c.name;
        EXPECT_EQ(pixelsOf(*b), c.expected) << c.name;
    }
}

// Alpha runs 0x00, 0x33 up to 0xCC along x, so the first column is fully transparent. Exact
// equality means colour under low alpha must survive, which requires straight rather than
// premultiplied storage.
TEST(Png, EncodeRoundTripsStraightAlpha) {
    BitmapData b(5, 3, true, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            b.setPixel32(x, y, uint32_t(x * 0x33) << 24 | uint32_t(y * 0x40 + x) << 8 | 0x80FF00);
    auto back = decode(encodePng(b));
    EXPECT_EQ(back->width(), 5);
    EXPECT_EQ(back->height(), 3);
    EXPECT_EQ(pixelsOf(*back), pixelsOf(b));
}

// Each cut from 0 bytes up to size − 13 must throw. The loop stops short of the final 12 bytes,
// the size of the IEND chunk.
TEST(Png, BrokenFilesThrowImageError) {
    BitmapData b(9, 7, true, 0x80FF8040);
    b.fillRect({2, 2, 4, 3}, 0xFF0000FF);
    std::vector<uint8_t> good = encodePng(b);

    // Every truncation fails cleanly.
    for (size_t n = 0; n < good.size() - 12; ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(n));
        EXPECT_THROW(decode(cut), ImageError) << "truncated at " << n;
    }
    // A flipped byte in the header or the image data is caught by its checksum.
    for (size_t at : {size_t(17), good.size() - 20}) {
        std::vector<uint8_t> bad = good;
        bad[at] ^= 0x40;
        EXPECT_THROW(decode(bad), ImageError) << "corrupted at " << at;
    }
    // A GIF header fails the signature check, and the message must say "not a PNG".
    const std::vector<uint8_t> garbage = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    try {
        decode(garbage);
        FAIL() << "garbage decoded";
    } catch (const ImageError& e) {
        EXPECT_NE(std::string(e.what()).find("not a PNG"), std::string::npos) << e.what();
    }
    // A null buffer with zero length must raise ImageError as well.
    EXPECT_THROW(decodePng(nullptr, 0), ImageError);
    // A valid stream that claims an absurd size is refused before allocating.
    EXPECT_THROW(decode(PngBuilder().header(100000, 100000, 8, 6).data({0}).end()), ImageError);
    // Image data that inflates to fewer rows than the header promises.
    EXPECT_THROW(decode(PngBuilder().header(4, 4, 8, 0).data({0, 1, 2, 3, 4}).end()), ImageError);
}

// A small file that declares a large image is refused from its size alone,
// before the pixels are allocated: its data could not hold the image however
// well it were compressed.
TEST(Png, DataTooShortForTheDeclaredSizeIsRefusedUpFront) {
    // Each declared image needs far more raw data than three compressed bytes could inflate to.
    // For 8192x8192 RGBA 8, that is 8192 rows of 1 + 32768 bytes, about 268 MB. Even at one bit
    // per pixel in grey, it is 8192 rows of 1025 bytes.
    for (const auto& [w, h, depth, colorType, interlace] :
         {std::tuple{8192u, 8192u, 8, 6, 0}, {8192u, 8192u, 1, 0, 0}, {16384u, 4096u, 8, 2, 1}}) {
        const auto file =
            PngBuilder().header(w, h, uint8_t(depth), uint8_t(colorType), uint8_t(interlace)).data({0, 0, 0}).end();
        try {
            decode(file);
            FAIL() << "decoded";
        } catch (const ImageError& e) {
            // The message must match exactly, width x height included.
            EXPECT_EQ(std::string(e.what()), "Invalid PNG image: too little image data for a " + std::to_string(w) +
                                                 "x" + std::to_string(h) + " image");
        }
    }
    // A large image that compresses well is still read.
    const std::vector<uint8_t> rows(size_t(2048) * (1 + 2048 * 4), 0);
    // Here 2048 rows of a filter byte plus 8192 zero bytes, about 16 MiB, compress to a small
    // fraction of that yet must still decode. So the up-front check has to allow for strong
    // compression.
    const auto big = decode(PngBuilder().header(2048, 2048, 8, 6).data(rows).end());
    EXPECT_EQ(big->width(), 2048);
    EXPECT_EQ(big->getPixel32(2047, 2047), 0u);
}

// Works in a temp directory named after the process id. A missing file, a directory given as a
// file, and a save into a nonexistent directory must each raise ImageError.
TEST(Png, FilesSaveAndLoad) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("png_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    BitmapData b(3, 2, false, 0xFF123456);
    savePng(b, (dir / "a.png").string());
    auto back = loadPng((dir / "a.png").string());
    EXPECT_EQ(back->getPixel32(2, 1), 0xFF123456u);
    EXPECT_THROW(loadPng((dir / "missing.png").string()), ImageError);
    EXPECT_THROW(loadPng(dir.string()), ImageError);
    EXPECT_THROW(savePng(b, (dir / "no" / "such" / "dir.png").string()), ImageError);
    fs::remove_all(dir);
}
