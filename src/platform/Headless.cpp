/*
 * Drives a headless Application by hand: frame and run start it on first use, then move the fake
 * clock forward before timers and frames run.
 */
#include "platform/Headless.h"

#include <algorithm>

#include "platform/Sound.h"

namespace platform {

HeadlessApp::HeadlessApp(WindowConfig config) {
    auto backend = std::make_unique<HeadlessBackend>();
    // The pointer is taken before the move, since backend is empty afterwards.
    backend_ = backend.get();
    app_ = std::make_unique<Application>(std::move(backend), std::move(config));
}

HeadlessApp::~HeadlessApp() = default;

void HeadlessApp::start(const std::function<void()>& onStart) { app_->start(onStart); }

void HeadlessApp::frame(uint64_t ms) {
    if (!app_->started()) app_->start({});
    backend_->advance(ms);
    pumpSoundEvents();
    app_->pollTimers();
    app_->frame();
}

void HeadlessApp::run(uint64_t ms, uint64_t stepMs) {
    if (!app_->started()) app_->start({});
    if (stepMs == 0) stepMs = 1;
    const uint64_t end = backend_->nowMs() + ms;
    while (backend_->nowMs() < end) {
        // The last step is cut short to land exactly on end: ms 10 with stepMs 4 advances by 4, 4,
        // then 2.
        backend_->advance(std::min(stepMs, end - backend_->nowMs()));
        if (!app_->step()) break;
    }
}

}  // namespace platform
