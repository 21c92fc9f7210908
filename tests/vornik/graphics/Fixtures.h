#pragma once
// Small pictures and checks shared by the graphics tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/BitmapData.h"
#include "support/EngineState.h"
#include "vornik/RenderMode.h"

namespace gfxtest {

/// A bitmap whose every pixel is distinct and opaque: 0xFF, x, y, tag.
inline std::shared_ptr<platform::BitmapData> pattern(int w, int h, uint32_t tag = 0x40) {
    auto b = std::make_shared<platform::BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->setPixel32(x, y, 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | tag);
    return b;
}

inline std::shared_ptr<platform::BitmapData> solid(int w, int h, uint32_t argb) {
    return std::make_shared<platform::BitmapData>(w, h, true, argb);
}

/// Software render mode and a variable step, without an engine.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::engineStateWithoutEngine(vornik::RenderMode::BUFFER); }
};

/// Expects the message of the exception thrown by f.
template <class F>
void expectThrowMessage(F&& f, const std::string& message) {
    try {
        f();
        ADD_FAILURE() << "no exception, expected \"" << message << "\"";
    } catch (const std::exception& e) {
        EXPECT_EQ(e.what(), message);
    }
}

}  // namespace gfxtest
