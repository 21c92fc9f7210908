// The cost of one arena frame of the game, headless, with its shipped assets:
// one logic step, the render of the 352 × 352 screen and the compositing of
// the 704 × 704 window, per iteration.
//
//   BM_ArenaFrame/firing   four players walking and firing all the time:
//                          up to twelve rockets, their smoke and explosions
//   BM_ArenaFrame/idle     the same arena with nobody at the controls
//   …/music:1              the music playing: its decoding runs in the frame
//   …/music:0              the music held still (logic, render, composite)
//   BM_EmptyFrame          the engine's frame of an empty scene, window
//                          compositing included
//   BM_WindowMemcpy        the reference: one memcpy of the 704 × 704
//                          window's pixels (4 bytes each)

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "game/ApplicationMain.h"
#include "game/PlayScene.h"
#include "platform/Event.h"
#include "platform/Headless.h"
#include "platform/audio/Mixer.h"
#include "vornik/Scene.h"
#include "vornik/VNK.h"
#include "vornik/utils/Input.h"
#include "vornik/utils/Key.h"

using vornik::VNK;
using vornik::utils::Key;

namespace {

void injectKey(platform::HeadlessApp& app, bool down, int code) {
    const unsigned character = code >= 'A' && code <= 'Z' ? unsigned(code + 32) : code == ' ' ? 32u : 0u;
    app.app().injectKey(down, unsigned(code), character);
}

void BM_ArenaFrame(benchmark::State& state) {
    const bool firing = state.range(0) != 0;
    const bool music = state.range(1) != 0;
    platform::HeadlessApp app(ApplicationMain::windowConfig());
    app.start(ApplicationMain::start);
    // Without music: an audio output that never asks for samples holds the
    // music still, so none is decoded during the frames.
    auto& mixer = platform::audio::Mixer::instance();
    if (!music) mixer.attachOutput(44100);
    auto arena = std::make_shared<PlayScene>(ScreenSize{352, 352});
    VNK::set_scene(arena);
    for (int i = 0; i < 70; ++i) app.frame(17);  // past the opening wipe

    // Each player walks to and fro and lets go of fire twice a second.
    const int fire[4] = {Key::SPACE, Key::Q, Key::Y, Key::U};
    const int left[4] = {Key::LEFT, Key::A, Key::F, Key::J};
    const int right[4] = {Key::RIGHT, Key::D, Key::H, Key::L};
    long frame = 0;
    int most = 0;
    for (auto _ : state) {
        if (firing) {
            const int phase = int(frame % 60);
            for (int p = 0; p < 4; ++p) {
                if (phase == 0) injectKey(app, true, right[p]);
                if (phase == 30) injectKey(app, false, right[p]), injectKey(app, true, left[p]);
                if (phase == 59) injectKey(app, false, left[p]);
                if (phase % 31 == 0) injectKey(app, true, fire[p]), injectKey(app, false, fire[p]);
            }
        }
        app.frame(17);
        most = std::max(most, int(arena->rockets().size()));
        ++frame;
    }
    state.counters["rockets_at_most"] = most;
    if (!music) mixer.detachOutput();
}
BENCHMARK(BM_ArenaFrame)
    ->ArgNames({"firing", "music"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    platform::HeadlessApp app(ApplicationMain::windowConfig());
    app.start(ApplicationMain::start);
    VNK::set_scene(std::make_shared<vornik::Scene>());
    app.frame(17);
    for (auto _ : state) app.frame(17);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_WindowMemcpy(benchmark::State& state) {
    const size_t bytes = size_t(704) * 704 * sizeof(uint32_t);
    std::vector<uint32_t> from(bytes / 4, 0xFF333333u), to(bytes / 4, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
