// The mix as four players hear it: the real game runs in this process
// through SDL, its sound recorded by SDL's disk audio driver. In the arena
// every player stands at the end of a clear lane with its orb at the other
// end (placed here, wherever the level puts them), and all four fire in the
// same frame over the music: the recording never reaches full scale, peaks
// at -1 dBFS at most, and every effect stays clearly audible.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ScriptedRun.h"
#include "game/Dest.h"
#include "game/Orb.h"
#include "game/PlayScene.h"
#include "game/Player.h"
#include "platform/Application.h"
#include "platform/Sound.h"
#include "platform/audio/Mixer.h"
#include "vornik/utils/Key.h"

namespace fs = std::filesystem;
using vornik::utils::Key;

namespace {

constexpr int kRate = 44100;
constexpr int kDeviceFrames = 1024;  // what the SDL output asks for at a time
constexpr int kArenaFrame = 2;       // the arena comes in
constexpr int kPlaceFrame = 90;      // players placed, fire pressed (after the opening wipe)
constexpr int kFrames = 160;
constexpr double kScreen = 352;  // the logical screen's side

/// A rectangle in the arena's pixels.
struct Box {
    double x, y, w, h;
    bool meets(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

/// Puts each player at the end of a clear lane with its orb `distance`
/// pixels ahead, facing it: from where the level starts it, or else from the
/// nearest place that has one. The lanes cross nothing and each other, and
/// their lengths differ, so the rockets arrive one after another.
void placeForShots(PlayScene& arena) {
    const std::array<platform::Point, 4> directions = {platform::Point(1, 0), platform::Point(-1, 0),
                                                       platform::Point(0, 1), platform::Point(0, -1)};
    std::vector<Box> lanes;
    for (int i = 0; i < PlayScene::PLAYERS; ++i) {
        Player& player = *arena.players()[size_t(i)];
        Orb& orb = *arena.orbs()[size_t(i)];
        const Dest& goal = *arena.dests()[size_t(i)];
        const double distance = 40 + 20 * i;
        auto clear = [&](const Box& lane) {
            if (lane.x < 0 || lane.y < 0 || lane.x + lane.w > kScreen || lane.y + lane.h > kScreen) return false;
            if (std::any_of(lanes.begin(), lanes.end(), [&](const Box& b) { return b.meets(lane); })) return false;
            for (const char* type : {"solid", "boundary", "water", "dest", "orb", "player"}) {
                std::vector<vornik::EntityPtr> found;
                arena.collideRectInto(type, lane.x, lane.y, lane.w, lane.h, found);
                for (const auto& e : found)
                    if (e.get() != &player && e.get() != &orb) return false;
            }
            return true;
        };
        // Places by their distance from the player's start.
        std::vector<platform::Point> places;
        for (double y = 0; y < kScreen; y += 8)
            for (double x = 0; x < kScreen; x += 8) places.emplace_back(x, y);
        const platform::Point start(player.x, player.y);
        std::stable_sort(places.begin(), places.end(), [&](const platform::Point& a, const platform::Point& b) {
            return platform::Point::distance(a, start) < platform::Point::distance(b, start);
        });
        places.insert(places.begin(), start);
        bool placed = false;
        for (const platform::Point& at : places) {
            for (const platform::Point& dir : directions) {
                const double ox = at.x + dir.x * distance, oy = at.y + dir.y * distance;
                const Box lane{std::min(at.x, ox) - 4, std::min(at.y, oy) - 4, std::abs(ox - at.x) + 24,
                               std::abs(oy - at.y) + 24};
                // Out of its goal's pull.
                const double gx = goal.get_centerX() - (ox + 8), gy = goal.get_centerY() - (oy + 8);
                if (std::sqrt(gx * gx + gy * gy) <= Dest::MAX_PULL_RADIUS + 16 || !clear(lane)) continue;
                player.x = at.x;
                player.y = at.y;
                player.get_velocity().setTo(0, 0);
                player.get_facing().setTo(dir.x, dir.y);
                orb.x = ox;
                orb.y = oy;
                orb.get_velocity().setTo(0, 0);
                lanes.push_back(lane);
                placed = true;
                break;
            }
            if (placed) break;
        }
        if (!placed) ADD_FAILURE() << "no clear lane anywhere for player " << i;
    }
}

/// The character a key types: the fire keys are space and letters.
unsigned charOf(int key) { return key == Key::SPACE ? unsigned(' ') : unsigned(key - 'A' + 'a'); }

/// Runs the game and returns the recording: interleaved stereo floats.
std::vector<float> record(std::map<std::string, int>& plays) {
    const fs::path file = fs::temp_directory_path() / ("zelvane-mix-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ::setenv("VORNIK_EXIT_AFTER_FRAMES", std::to_string(kFrames).c_str(), 1);
    std::shared_ptr<PlayScene> arena;
    const int fireKeys[] = {Key::SPACE, Key::Q, Key::Y, Key::U};
    const int status = platform::sdl::guard([&] {
        return ApplicationMain::main([&](const platform::WindowConfig& config, const std::function<void()>& start) {
            return platform::sdl::run(config, [&] {
                start();
                platform::Assets::registerLibrary("default", std::make_shared<scripted::CountingLibrary>(plays));
                platform::Assets::clearCache();
                platform::Lib::current().addEventListener(platform::Event::ENTER_FRAME, [&](platform::Event&) {
                    auto& app = platform::Application::current();
                    const long frame = app.frameCount();
                    if (frame == kArenaFrame) {
                        arena = std::make_shared<PlayScene>(ScreenSize{kScreen, kScreen});
                        vornik::VNK::set_scene(arena);
                    } else if (frame == kPlaceFrame) {
                        placeForShots(*arena);
                        for (int key : fireKeys) app.injectKey(true, unsigned(key), charOf(key));
                    } else if (frame == kPlaceFrame + 1) {
                        for (int key : fireKeys) app.injectKey(false, unsigned(key), charOf(key));
                    }
                });
            });
        });
    });
    for (const char* v : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "VORNIK_EXIT_AFTER_FRAMES"}) ::unsetenv(v);
    platform::Assets::clearCache();
    vornik::Sfx::_sounds.clear();
    EXPECT_EQ(status, 0);
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    fs::remove(file);
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::copy(bytes.begin(), bytes.begin() + long(samples.size() * sizeof(float)),
              reinterpret_cast<char*>(samples.data()));
    return samples;
}

double dB(double amplitude) { return 20 * std::log10(amplitude); }

/// An effect's clip as the build ships it (mono: its left side).
std::vector<float> clipOf(const std::string& id) {
    std::ifstream in(fs::path(platform::System::programDirectory()) / id, std::ios::binary);
    auto sound = platform::Sound::fromOgg({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, id);
    std::vector<float> mono;
    for (size_t i = 0; i < sound->samples().size(); i += 2) mono.push_back(sound->samples()[i]);
    return mono;
}

/// Where a clip fits the mix best among the places a playback can start
/// (an output block's start, after the limiter's look-ahead), and its
/// amplitude there by least squares.
struct Fit {
    size_t at = 0;
    double amplitude = 0;
};

Fit bestFit(const std::vector<float>& mono, const std::vector<float>& clip, size_t lag) {
    double energy = 0;
    for (float v : clip) energy += double(v) * v;
    Fit best;
    for (size_t at = lag; at < mono.size(); at += kDeviceFrames) {
        double dot = 0;
        for (size_t i = 0; i < clip.size() && at + i < mono.size(); ++i) dot += double(mono[at + i]) * clip[i];
        if (dot / energy > best.amplitude) best = {at, dot / energy};
    }
    return best;
}

/// How loud one play of a clip comes out, on average over its `plays`
/// plays: fitted and taken out of the mix until each play is found (plays
/// that started together are found at once) or nothing more fits; the
/// amplitudes' sum over the plays, times the clip's peak.
double levelOfOnePlay(std::vector<float> mono, const std::vector<float>& clip, int plays, size_t lag) {
    double peak = 0, sum = 0;
    for (float v : clip) peak = std::max(peak, double(std::fabs(v)));
    Fit first;
    for (int found = 0; found < plays; ++found) {
        const Fit fit = bestFit(mono, clip, lag);
        if (found == 0) first = fit;
        if (fit.amplitude < 0.1 * first.amplitude) break;
        sum += fit.amplitude;
        for (size_t i = 0; i < clip.size() && fit.at + i < mono.size(); ++i)
            mono[fit.at + i] -= float(fit.amplitude * clip[i]);
    }
    return sum / plays * peak;
}

}  // namespace

TEST(SoundLevels, FourPlayersFiringAtOnceNeverClipAndEveryEffectIsHeard) {
    std::map<std::string, int> plays;
    const std::vector<float> recording = record(plays);
    ASSERT_GT(recording.size(), size_t(2 * kRate));
    EXPECT_EQ(plays["audio/fire.ogg"], 4);
    EXPECT_EQ(plays["audio/push.ogg"], 4);  // every rocket met its orb
    EXPECT_GE(plays["audio/hitwall.ogg"], 4);

    float peak = 0;
    for (float v : recording) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 1.0f);
    EXPECT_LE(dB(peak), -1.0);

    // The mix in mono; the music alone before the shots.
    std::vector<float> mono(recording.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.5f * (recording[2 * i] + recording[2 * i + 1]);
    const size_t lag = size_t(platform::audio::Mixer::instance().latency());
    const size_t shots = bestFit(mono, clipOf("audio/fire.ogg"), lag).at;  // where the shots come in
    double music = 0;
    for (size_t i = 0; i + kRate / 2 < shots; ++i) music = std::max(music, double(std::fabs(mono[i])));
    ASSERT_GT(shots, size_t(kRate));
    ASSERT_GT(music, 0.0);

    std::map<std::string, double> levels;
    for (const char* id : {"audio/fire.ogg", "audio/push.ogg", "audio/hitwall.ogg"})
        levels[id] = dB(levelOfOnePlay(mono, clipOf(id), plays[id], lag));
    double loudest = dB(music);
    for (const auto& [id, level] : levels) loudest = std::max(loudest, level);
    for (const auto& [id, level] : levels) {
        SCOPED_TRACE(id);
        std::printf("%s: %.1f dBFS a play (the music %.1f dBFS, the mix's peak %.2f dBFS)\n", id.c_str(), level,
                    dB(music), dB(peak));
        EXPECT_GE(level, loudest - 12);
        EXPECT_GT(level, dB(music));
    }
}
