// Replays the committed fuzz corpus: every input must go through its target
// without a crash, a sanitizer report or an exception other than TmxError.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TmxFuzz.h"

namespace {

namespace fs = std::filesystem;

using Target = void (*)(const uint8_t*, size_t);

/// Runs every file of a corpus folder through the target; the number of files.
int replay(const char* corpus, Target target) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(VORNIK_FUZZ_CORPUS_DIR) / corpus)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        target(bytes.data(), bytes.size());
        ++count;
    }
    return count;
}

TEST(FuzzCorpus, TmxDocument) { EXPECT_GT(replay("tmx_document", fuzz::tmxDocument), 0); }

TEST(FuzzCorpus, TmxLayer) { EXPECT_GT(replay("tmx_layer", fuzz::tmxLayer), 0); }

}  // namespace
