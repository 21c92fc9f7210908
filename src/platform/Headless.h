#pragma once
// A window-less backend with a fake clock, for tests and tools: time moves
// only when told to, input is injected through the Application, and the
// composited window is read back as a bitmap.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Application.h"

namespace platform {

class HeadlessBackend : public Backend {
public:
    uint64_t nowMs() override { return now_; }
    void open(const WindowConfig&) override {}
    bool pump(Application&) override { return !closed_; }
    void present(DrawList& frame) override {
        frame.rasterize();
        ++presented_;
    }
    void waitUntil(uint64_t ms) override {
        if (ms > now_) now_ = ms;
    }

    void advance(uint64_t ms) { now_ += ms; }
    void setNow(uint64_t ms) { now_ = ms; }
    void close() { closed_ = true; }
    int presentedFrames() const { return presented_; }

private:
    uint64_t now_ = 0;
    bool closed_ = false;
    int presented_ = 0;
};

/// Owns a headless Application. Typical test:
///   HeadlessApp h;                       // 704x704, 60 fps
///   h.start([]{ /* build the game */ });
///   h.frame(17);                         // advance the clock, run one frame
///   h.window().getPixel32(x, y);
class HeadlessApp {
public:
    explicit HeadlessApp(WindowConfig config = {});
    ~HeadlessApp();

    Application& app() { return *app_; }
    HeadlessBackend& backend() { return *backend_; }
    Stage& stage() { return app_->stage(); }

    void start(const std::function<void()>& onStart = {});
    /// Advances the fake clock by ms, then runs one frame (timers, enterFrame, composite).
    void frame(uint64_t ms = 17);
    /// Advances the clock in steps of stepMs, polling timers and frames as the real loop would.
    void run(uint64_t ms, uint64_t stepMs = 1);
    const BitmapData& window() const { return app_->windowBitmap(); }

private:
    HeadlessBackend* backend_;
    std::unique_ptr<Application> app_;
};

}  // namespace platform
