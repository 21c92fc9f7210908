// Cost of reading a 200 x 200 tile-map document with one layer, in each
// encoding, side by side with pugixml parsing the same text alone (the floor
// under any reader of the format).
//
//   BM_LoadMap/<encoding>   MapData::fromString + TmxMap: parse, read, decode
//   BM_ParseXml/<encoding>  pugixml load_buffer of the same document
//   BM_Uncompress           zlib's uncompress of the zlib layer's stream alone
//   BM_LoadEntity           the zlib map, then TmxEntity: loadGraphic + loadMask
//   BM_LoadObjectMask/<n>   TmxEntity::loadObjectMask over a group of n boxes (linear in n)

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "vornik/VNK.h"
#include "vornik/tmx/TmxEntity.h"
#include "vornik/tmx/TmxMap.h"

namespace {

// Maps are SIZE x SIZE cells, 40,000 in all. Every encoding below writes the same cells, so the
// encodings differ only in the text the reader has to handle.
constexpr int SIZE = 200;

enum Encoding { CSV, BASE64, ZLIB, TILES };
const char* const NAMES[] = {"csv", "base64", "zlib", "tiles"};

// Standard base64 with '=' padding. The layer bytes are 160,000 long, which is one more than a
// multiple of three, so the unpacked BASE64 text ends with "==".
std::string base64(const std::vector<uint8_t>& bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Packs up to three bytes, first byte highest, into a 24-bit group. Bytes past the end
        // count as zero. Each of the four outputs below takes 6 of those bits.
        const uint32_t g = uint32_t(bytes[i]) << 16 | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += alphabet[g >> 18 & 63];
        out += alphabet[g >> 12 & 63];
        // The third and fourth characters are '=' when their bytes don't exist. With one byte
        // left, both are '='; with two bytes left, only the last is.
        out += i + 1 < bytes.size() ? alphabet[g >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[g & 63] : '=';
    }
    return out;
}

/// SIZE x SIZE gids 0 to 63 in a fixed pattern.
std::vector<uint32_t> cells() {
    // The gids come from a linear congruential step on a uint32_t, wrapping mod 2^32. The low 8
    // bits are dropped before taking mod 64, so values stay in 0..63 and are the same on every
    // run.
    std::vector<uint32_t> gids(SIZE * SIZE);
    uint32_t s = 12345;
    for (uint32_t& g : gids) {
        s = s * 1664525u + 1013904223u;
        g = (s >> 8) % 64;
    }
    return gids;
}

/// The cells as little-endian bytes, zlib-compressed when asked.
std::vector<uint8_t> bytesOf(const std::vector<uint32_t>& gids, bool zlib) {
    std::vector<uint8_t> bytes(gids.size() * 4);
    for (size_t i = 0; i < gids.size(); ++i)
        for (int b = 0; b < 4; ++b) bytes[i * 4 + size_t(b)] = uint8_t(gids[i] >> (8 * b));
    if (!zlib) return bytes;
    // compressBound gives the worst-case packed size for the buffer. compress2 then overwrites
    // size with the real length, and the vector is shrunk to it.
    uLongf size = compressBound(uLong(bytes.size()));
    std::vector<uint8_t> packed(size);
    compress2(packed.data(), &size, bytes.data(), uLong(bytes.size()), Z_DEFAULT_COMPRESSION);
    packed.resize(size);
    return packed;
}

/// A map of SIZE x SIZE 16-pixel cells, one layer of cells() in the encoding.
std::string document(Encoding encoding) {
    const std::vector<uint32_t> gids = cells();
    std::string data;
    if (encoding == CSV) {
        data = "<data encoding=\"csv\">\n";
        for (int i = 0; i < SIZE * SIZE; ++i)
            data += std::to_string(gids[size_t(i)]) + (i % SIZE == SIZE - 1 ? ",\n" : ",");
        // Erases the comma of the final ",\n", so the list ends "...,g\n" with no trailing comma
        // before </data>.
        data.erase(data.size() - 2, 1);
        data += "</data>";
    } else if (encoding == TILES) {
        data = "<data>\n";
        for (uint32_t g : gids) data += "   <tile gid=\"" + std::to_string(g) + "\"/>\n";
        data += "  </data>";
    } else {
        // BASE64 and ZLIB share this branch. Only ZLIB compresses the bytes and adds the
        // compression attribute.
        const std::vector<uint8_t> bytes = bytesOf(gids, encoding == ZLIB);
        data = std::string("<data encoding=\"base64\"") + (encoding == ZLIB ? " compression=\"zlib\"" : "") + ">\n   " +
               base64(bytes) + "\n  </data>";
    }
    const std::string size = std::to_string(SIZE);
    // The map and layer both declare SIZE x SIZE with 16-pixel tiles. The tileset starts at
    // firstgid 1 and names tiles.png, the name BM_LoadEntity registers a bitmap under.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" width=\"" +
           size + "\" height=\"" + size +
           "\" tilewidth=\"16\" tileheight=\"16\">\n"
           " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"16\" tileheight=\"16\"><image "
           "source=\"tiles.png\"/></tileset>\n"
           " <layer name=\"ground\" width=\"" +
           size + "\" height=\"" + size + "\">\n  " + data + "\n </layer>\n</map>\n";
}

void BM_LoadMap(benchmark::State& state) {
    // DenseRange(CSV, TILES) passes 0 to 3, which this cast turns back into the enum and which
    // index NAMES below.
    const std::string text = document(Encoding(state.range(0)));
    for (auto _ : state) {
        // Each iteration parses the whole text again and builds a fresh map.
        vornik::tmx::TmxMap map(vornik::tmx::MapData::fromString(text));
        benchmark::DoNotOptimize(map.getLayer("ground"));
    }
    // The label shows the document size in whole KiB, because of integer division.
    state.SetLabel(std::string(NAMES[state.range(0)]) + ", " + std::to_string(text.size() / 1024) + " KiB");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_LoadMap)->DenseRange(CSV, TILES)->Unit(benchmark::kMicrosecond);

void BM_ParseXml(benchmark::State& state) {
    const std::string text = document(Encoding(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document xml;
        benchmark::DoNotOptimize(xml.load_buffer(text.data(), text.size()));
    }
    state.SetLabel(NAMES[state.range(0)]);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseXml)->DenseRange(CSV, TILES)->Unit(benchmark::kMicrosecond);

void BM_Uncompress(benchmark::State& state) {
    // out holds exactly SIZE * SIZE * 4 bytes, the unpacked length of the layer.
    const std::vector<uint8_t> packed = bytesOf(cells(), true);
    std::vector<uint8_t> out(SIZE * SIZE * 4);
    for (auto _ : state) {
        // uncompress overwrites size with the length it produced, so size is reset to the buffer's
        // capacity before every call.
        uLongf size = uLongf(out.size());
        benchmark::DoNotOptimize(uncompress(out.data(), &size, packed.data(), uLong(packed.size())));
    }
}
BENCHMARK(BM_Uncompress)->Unit(benchmark::kMicrosecond);

void BM_LoadEntity(benchmark::State& state) {
    // Sets BUFFER mode before any graphic is loaded.
    vornik::VNK::renderMode = vornik::RenderMode::BUFFER;
    // Gives the name tiles.png a 128 x 128 grey bitmap, so loadGraphic below can use the tileset's
    // image without a file.
    platform::Assets::setBitmapData("tiles.png", std::make_shared<platform::BitmapData>(128, 128, true, 0xFF808080));
    // The map is parsed once, outside the loop, so only making the entity and loading its graphic
    // and mask is timed.
    auto map = std::make_shared<vornik::tmx::TmxMap>(vornik::tmx::MapData::fromString(document(ZLIB)));
    for (auto _ : state) {
        auto entity = std::make_shared<vornik::tmx::TmxEntity>(map);
        entity->loadGraphic("tiles.png", {"ground"});
        benchmark::DoNotOptimize(entity->loadMask("ground").size());
    }
}
BENCHMARK(BM_LoadEntity)->Unit(benchmark::kMillisecond);

void BM_LoadObjectMask(benchmark::State& state) {
    std::string text =
        "<map width=\"10\" height=\"10\" tilewidth=\"16\" tileheight=\"16\"><objectgroup name=\"objects\">";
    // Boxes are spread 997 to a row: object 1,500 sits at x 503, y 1.
    for (int64_t i = 0; i < state.range(0); ++i)
        text += "<object x=\"" + std::to_string(i % 997) + "\" y=\"" + std::to_string(i / 997) +
                "\" width=\"8\" height=\"8\"/>";
    text += "</objectgroup></map>";
    auto map = std::make_shared<vornik::tmx::TmxMap>(vornik::tmx::MapData::fromString(text));
    for (auto _ : state) {
        auto entity = std::make_shared<vornik::tmx::TmxEntity>(map);
        entity->loadObjectMask();
        benchmark::DoNotOptimize(entity->width);
    }
    // SetComplexityN, together with Complexity() on the registration, lets the library fit the
    // running time against n.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadObjectMask)->RangeMultiplier(4)->Range(1000, 16000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
