#pragma once
// Small tile-map documents for the reader's tests.

#include <memory>
#include <string>
#include <string_view>

#include "vornik/tmx/TmxMap.h"

namespace tmxtest {

/// The map of a document's text.
inline std::unique_ptr<vornik::tmx::TmxMap> parse(std::string_view text, std::string name = {}) {
    return std::make_unique<vornik::tmx::TmxMap>(vornik::tmx::MapData::fromString(text, std::move(name)));
}

/// A 3 × 2 map of 16-pixel tiles around the given elements.
inline std::string mapOf(std::string_view inner) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.0" orientation="orthogonal" width="3" height="2" tilewidth="16" tileheight="16">
)" + std::string(inner) +
           "\n</map>\n";
}

/// A layer "ground" of the 3 × 2 map around a <data> element.
inline std::string layerOf(std::string_view data) {
    return mapOf(R"(<layer name="ground" width="3" height="2">)" + std::string(data) + "</layer>");
}

/// Standard base64 of bytes (for data made by the tests).
inline std::string base64(std::string_view bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t g =
            uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += alphabet[g >> s & 63];
    }
    if (i < bytes.size()) {
        const uint32_t g =
            uint32_t(uint8_t(bytes[i])) << 16 | (i + 1 < bytes.size() ? uint32_t(uint8_t(bytes[i + 1])) << 8 : 0);
        out += alphabet[g >> 18 & 63];
        out += alphabet[g >> 12 & 63];
        out += i + 1 < bytes.size() ? alphabet[g >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace tmxtest
