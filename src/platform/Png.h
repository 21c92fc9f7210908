#pragma once
// PNG decode (every colour type and depth; palette, grey, 16-bit and tRNS
// expanded to straight ARGB) and encode (for screenshots and tests).

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/BitmapData.h"

namespace platform {

struct ImageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Throws ImageError with a clear message for a broken or truncated image.
std::shared_ptr<BitmapData> decodePng(const uint8_t* bytes, size_t size);
std::shared_ptr<BitmapData> loadPng(const std::string& path);
std::vector<uint8_t> encodePng(const BitmapData& bitmap);
/// Throws ImageError when the file cannot be written.
void savePng(const BitmapData& bitmap, const std::string& path);

}  // namespace platform
