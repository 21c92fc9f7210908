// libFuzzer entry point: tile-map documents.
#include "TmxFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::tmxDocument(data, size);
    return 0;
}
