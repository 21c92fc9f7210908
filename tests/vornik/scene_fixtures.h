#pragma once
// Small entities and graphics that record what the scene does to them.

#include <memory>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/geom.h"
#include "support/EngineState.h"
#include "vornik/Entity.h"
#include "vornik/Graphic.h"
#include "vornik/Scene.h"

namespace scene_test {

using Log = std::vector<std::string>;

/// An entity that records its hooks as "<tag>.<hook>".
class Probe : public vornik::Entity {
public:
    static constexpr const char* CLASS_PATH = "Probe";
    explicit Probe(std::string tag = "", Log* log = nullptr, double x = 0, double y = 0)
        : Entity(x, y), tag(std::move(tag)), log(log) {}
    std::string classPath() const override { return CLASS_PATH; }

    void added() override { note("added"); }
    void removed() override { note("removed"); }
    void update() override { note("update"); }
    void render() override {
        note("render");
        Entity::render();
    }

    std::string tag;
    Log* log;

private:
    void note(const char* what) {
        if (log) log->push_back(tag + "." + what);
    }
};

/// A second entity class, derived from Probe.
class SubProbe : public Probe {
public:
    static constexpr const char* CLASS_PATH = "SubProbe";
    using Probe::Probe;
    std::string classPath() const override { return CLASS_PATH; }
};

/// A software graphic that records the point and camera it is drawn with.
class RecordingGraphic : public vornik::Graphic {
public:
    RecordingGraphic() { blit = true; }
    void update() override { ++updates; }
    void render(platform::BitmapData&, const platform::Point& point, const platform::Point& camera) override {
        ++renders;
        lastPoint = point;
        lastCamera = camera;
    }
    void renderAtlas(int layer, const platform::Point& point, const platform::Point& camera) override {
        ++atlasRenders;
        lastLayer = layer;
        lastPoint = point;
        lastCamera = camera;
    }
    int updates = 0;
    int renders = 0;
    int atlasRenders = 0;
    int lastLayer = 0;
    platform::Point lastPoint;
    platform::Point lastCamera;
};

/// The engine-wide state as a program starts, with what the scene code reads
/// of an engine: a scratch entity, a drawing buffer, the BUFFER render mode.
inline void resetGlobals() { testsupport::engineStateWithoutEngine(vornik::RenderMode::BUFFER); }

/// A boxed entity of a type, at (x, y) with size w x h.
inline std::shared_ptr<Probe> box(const std::string& type, double x, double y, int w, int h, std::string tag = "",
                                  Log* log = nullptr) {
    auto e = std::make_shared<Probe>(std::move(tag), log, x, y);
    e->setHitbox(w, h);
    if (!type.empty()) e->set_type(type);
    return e;
}

}  // namespace scene_test
