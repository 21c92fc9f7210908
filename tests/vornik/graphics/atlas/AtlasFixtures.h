#pragma once
// The atlases' process-wide state, reset between tests, and a scene whose
// sprite collects the batches, read back through a draw list.

#include <gtest/gtest.h>

#include <memory>

#include "platform/Display.h"
#include "platform/DrawList.h"
#include "support/EngineState.h"
#include "vornik/RenderMode.h"
#include "vornik/Scene.h"
#include "vornik/graphics/atlas/Atlas.h"
#include "vornik/graphics/atlas/AtlasData.h"

namespace atlastest {

inline void resetAtlases() {
    using vornik::graphics::atlas::AtlasData;
    AtlasData::active = nullptr;
    AtlasData::destroyAll();
    AtlasData::_uniqueId = 0;
    AtlasData::_scene = nullptr;
    vornik::graphics::atlas::Atlas::smooth = false;
}

/// HARDWARE mode and a scene being rendered, without an engine.
class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAtlases();
        testsupport::engineStateWithoutEngine(vornik::RenderMode::HARDWARE);
        vornik::graphics::atlas::AtlasData::startScene(*scene);
    }
    void TearDown() override {
        resetAtlases();
        testsupport::resetEngineState();
    }
    /// Ends the scene's rendering (the last batch is drawn) and returns what
    /// its sprite holds, as a draw list over a w x h picture.
    platform::DrawList& frame(int w = 32, int h = 32) {
        using vornik::graphics::atlas::AtlasData;
        if (AtlasData::active) AtlasData::active->flush();
        AtlasData::active = nullptr;
        base = std::make_unique<platform::BitmapData>(w, h, false, 0);
        list.begin(*base, 0);
        platform::RenderTarget target(list);
        scene->sprite->renderTree(target, platform::Matrix(), platform::ColorTransform(), platform::BlendMode::NORMAL,
                                  nullptr, false);
        return list;
    }

    std::shared_ptr<vornik::Scene> scene = std::make_shared<vornik::Scene>();
    std::unique_ptr<platform::BitmapData> base;
    platform::DrawList list;
};

}  // namespace atlastest
