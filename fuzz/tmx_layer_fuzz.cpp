// libFuzzer entry point: the layer decoders (base64, zlib, csv).
#include "TmxFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::tmxLayer(data, size);
    return 0;
}
