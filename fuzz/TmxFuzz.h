#pragma once
// Bodies of the tile-map fuzz targets, shared by the libFuzzer entry points
// and by the test that replays the committed corpus. Each takes any bytes and
// must return normally or throw vornik::tmx::TmxError (caught inside);
// anything else (a crash, a sanitizer report, another exception) is a fault.

#include <cstddef>
#include <cstdint>

namespace fuzz {

/// The bytes as a tile-map document: the map is read, every reading
/// operation runs on the result, and the map entity loads its layers.
void tmxDocument(const uint8_t* data, size_t size);

/// The layer decoders on their own. The first byte picks the decoder
/// (base64 bytes, base64 rows, base64+zlib rows, csv rows), the second the
/// row length; the rest is the text.
void tmxLayer(const uint8_t* data, size_t size);

}  // namespace fuzz
