#include "platform/Png.h"

#include "platform/ByteArray.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace platform {

namespace {

// Limits for images we accept; larger ones are refused with an error.
constexpr png_uint_32 kMaxSide = 16384;
constexpr uint64_t kMaxPixels = uint64_t(1) << 26;

// Deflate shrinks data at most 1032 times (a 258-byte match in two bits).
constexpr uint64_t kMaxInflation = 1032;

struct ReadState {
    const uint8_t* bytes;
    size_t size;
    size_t pos;
    uint64_t imageDataBytes;  // the lengths of the file's IDAT chunks, summed
    char message[256];
};

uint32_t readBe32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

/// The summed lengths of the IDAT chunks, walking the chunk list (each length
/// counted only as far as the file goes).
uint64_t imageDataBytes(const uint8_t* bytes, size_t size) {
    uint64_t sum = 0;
    size_t pos = 8;
    while (size - pos >= 8) {
        const uint64_t length = readBe32(bytes + pos);
        const uint64_t available = size - pos - 8;
        if (std::memcmp(bytes + pos + 4, "IDAT", 4) == 0) sum += std::min(length, available);
        if (std::memcmp(bytes + pos + 4, "IEND", 4) == 0 || length + 4 > available) break;
        pos += size_t(length) + 12;
    }
    return sum;
}

void onError(png_structp png, png_const_charp msg) {
    auto* st = static_cast<ReadState*>(png_get_error_ptr(png));
    std::snprintf(st->message, sizeof st->message, "%s", msg ? msg : "unknown error");
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* st = static_cast<ReadState*>(png_get_io_ptr(png));
    if (n > st->size - st->pos) png_error(png, "file is truncated");
    std::memcpy(out, st->bytes + st->pos, n);
    st->pos += n;
}

// Decodes straight into a new bitmap, `bitmap` (owned by the caller, like
// `rows`, so nothing with a destructor lives in this frame when libpng jumps
// back on an error). Returns false with st.message set on failure.
bool decodeInto(ReadState& st, std::shared_ptr<BitmapData>& bitmap, std::vector<png_bytep>& rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st, onError, onWarning);
    if (!png) {
        std::snprintf(st.message, sizeof st.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(st.message, sizeof st.message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &st, readBytes);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);

    png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    int colorType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);

    // Image data too short to hold the image however well it were compressed
    // is refused before the pixels are allocated.
    const uint64_t rawBytes = uint64_t(w) * h * png_get_channels(png, info) * uint64_t(depth) / 8;
    if (rawBytes > st.imageDataBytes * kMaxInflation + 1024) {
        char message[96];
        std::snprintf(message, sizeof message, "too little image data for a %ux%u image", unsigned(w), unsigned(h));
        png_error(png, message);
    }

    // Everything becomes 8-bit B, G, R, A bytes: one little-endian 0xAARRGGBB word.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unsupported pixel layout");

    if (uint64_t(w) * h > kMaxPixels) png_error(png, "image is too large");
    // No exception may escape while libpng's jump buffer is armed.
    bool allocated = true;
    try {
        bitmap = std::make_shared<BitmapData>(int(w), int(h), true, 0);
        rows.resize(h);
    } catch (...) {
        allocated = false;
    }
    if (!allocated) png_error(png, "out of memory");
    uint32_t* pixels = bitmap->data();
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = reinterpret_cast<png_bytep>(pixels + size_t(y) * w);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

std::shared_ptr<BitmapData> decodePng(const uint8_t* bytes, size_t size) {
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) throw ImageError("Invalid PNG image: not a PNG file");
    ReadState st{bytes, size, 0, imageDataBytes(bytes, size), {0}};
    std::shared_ptr<BitmapData> bitmap;
    std::vector<png_bytep> rows;
    if (!decodeInto(st, bitmap, rows)) throw ImageError(std::string("Invalid PNG image: ") + st.message);
    return bitmap;
}

std::shared_ptr<BitmapData> loadPng(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) throw ImageError("Cannot read image file: " + path);
    try {
        return decodePng(bytes.data(), bytes.size());
    } catch (const ImageError& e) {
        throw ImageError(std::string(e.what()) + " (" + path + ")");
    }
}

std::vector<uint8_t> encodePng(const BitmapData& bitmap) {
    if (bitmap.disposed()) throw ImageError("Cannot encode a disposed bitmap");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(bitmap.width());
    image.height = png_uint_32(bitmap.height());
    // Straight 8-bit BGRA in memory order, which is how 0xAARRGGBB words lie on a little-endian machine.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words are stored little-endian");
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    const png_int_32 stride = 0;  // rows are packed
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bitmap.data(), stride, nullptr))
        throw ImageError(std::string("Cannot encode PNG: ") + image.message);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, bitmap.data(), stride, nullptr))
        throw ImageError(std::string("Cannot encode PNG: ") + image.message);
    out.resize(size);
    return out;
}

void savePng(const BitmapData& bitmap, const std::string& path) {
    std::vector<uint8_t> bytes = encodePng(bitmap);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw ImageError("Cannot write image file: " + path);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) throw ImageError("Cannot write image file: " + path);
}

}  // namespace platform
