#pragma once
// Scripted runs of the game for the end-to-end tests. A scenario is an
// input script (platform/sdl/InputScript.h) in which "@" stands for the
// folder its pictures go to. It runs twice through SDL on the fixed clock:
// as the real executable, and in this process through the same start-up
// (ApplicationMain with SDL's run), where the game's state is recorded
// before every frame and the sounds played are counted.

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/ApplicationMain.h"
#include "game/DefaultAssetLibrary.h"
#include "game/Effect.h"
#include "game/PlayScene.h"
#include "game/TitleScreen.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/Lib.h"
#include "platform/Png.h"
#include "platform/Sound.h"
#include "platform/geom.h"
#include "platform/sdl/SdlBackend.h"
#include "support/Points.h"
#include "vornik/Scene.h"
#include "vornik/Sfx.h"
#include "vornik/VNK.h"

namespace scripted {

namespace fs = std::filesystem;

/// The game's state before one frame (after the previous one).
struct Snapshot {
    std::string scene;
    int titleState = -1;
    int arenaState = -1;
    std::array<int, 4> scores{};
    std::array<int, 4> counters{};
    std::array<bool, 4> wins{};
    std::array<platform::Point, 4> players;
    std::array<int, 4> stunned{};
    std::array<platform::Point, 4> orbs;
    std::array<int, 4> rockets{};
    int entities = 0;
    std::map<std::string, int> classes;
    /// Rockets and effects: class and position.
    struct Placed {
        std::string what;
        platform::Point at;
    };
    std::vector<Placed> things;

    /// The first rocket or effect of a class, or null.
    const Placed* find(const std::string& what) const {
        for (const Placed& p : things)
            if (p.what == what) return &p;
        return nullptr;
    }
};

/// A sound that counts its plays and plays the real one.
class CountedSound : public platform::Sound {
public:
    CountedSound(std::shared_ptr<platform::Sound> real, int& plays) : real_(std::move(real)), plays_(plays) {}
    double length() const override { return real_->length(); }
    std::shared_ptr<platform::SoundChannel> play(double start, int loops,
                                                 const platform::SoundTransform* transform) override {
        ++plays_;
        return real_->play(start, loops, transform);
    }

private:
    std::shared_ptr<platform::Sound> real_;
    int& plays_;
};

/// The game's own library, its sounds counted.
class CountingLibrary : public platform::AssetLibrary {
public:
    explicit CountingLibrary(std::map<std::string, int>& plays) : plays_(plays) {}
    bool exists(const std::string& id, std::optional<platform::AssetType> type) const override {
        return inner_.exists(id, type);
    }
    std::optional<std::vector<uint8_t>> getBytes(const std::string& id) const override { return inner_.getBytes(id); }
    std::vector<std::string> list(std::optional<platform::AssetType> type) const override { return inner_.list(type); }
    std::shared_ptr<platform::BitmapData> getBitmapData(const std::string& id) const override {
        return inner_.getBitmapData(id);
    }
    std::shared_ptr<platform::Sound> getSound(const std::string& id) const override {
        auto real = inner_.getSound(id);
        return real ? std::make_shared<CountedSound>(real, plays_[id]) : nullptr;
    }
    std::shared_ptr<platform::Sound> getMusic(const std::string& id) const override { return getSound(id); }
    std::shared_ptr<platform::Font> getFont(const std::string& id) const override { return inner_.getFont(id); }
    std::optional<std::string> getText(const std::string& id) const override { return inner_.getText(id); }

private:
    DefaultAssetLibrary inner_;
    std::map<std::string, int>& plays_;
};

inline Snapshot snapshot() {
    Snapshot s;
    auto scene = vornik::VNK::get_scene();
    if (!scene) return s;
    s.scene = scene->classPath();
    s.entities = scene->get_count();
    vornik::EntityArray members;
    scene->getAll(members);
    for (const auto& e : members) ++s.classes[e->get_class()];
    if (auto* title = dynamic_cast<TitleScreen*>(scene.get())) s.titleState = title->state();
    for (const auto& e : members) {
        const std::string& what = e->get_class();
        if (what == Rocket::CLASS_PATH || what == Smoke::CLASS_PATH || what == Explosion::CLASS_PATH ||
            what == Splash::CLASS_PATH || what == ScoreEffect::CLASS_PATH)
            s.things.push_back({what, platform::Point(e->x, e->y)});
    }
    if (auto* arena = dynamic_cast<PlayScene*>(scene.get())) {
        s.arenaState = arena->state();
        for (int i = 0; i < 4; ++i) {
            s.scores[i] = arena->scores()[i];
            s.counters[i] = arena->scoreCounters()[i]->get_frame();
            s.wins[i] = arena->winScreens()[i]->visible;
            const Player& p = *arena->players()[i];
            s.players[i] = platform::Point(p.x, p.y);
            vornik::MemberValue stun;
            p.getMember("_haltMovementFrames", stun);
            s.stunned[i] = std::get<int>(stun);
            s.orbs[i] = platform::Point(arena->orbs()[i]->x, arena->orbs()[i]->y);
            s.rockets[i] = int(arena->playerRockets(i).size());
        }
    }
    return s;
}

class Scenario {
public:
    /// name: the scenario's folder under the temporary directory; frames: how long it runs.
    Scenario(const std::string& name, std::string script, int frames)
        : dir_(fs::temp_directory_path() / ("zelvane-" + name + "-" + std::to_string(::getpid()))),
          script_(std::move(script)),
          frames_(frames) {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "exe");
        fs::create_directories(dir_ / "in");
    }
    ~Scenario() { fs::remove_all(dir_); }

    /// Runs the real executable; returns its exit status (its output in `output`).
    int runExecutable() {
        const fs::path script = writeScript("exe");
        const fs::path out = dir_ / "exe" / "output.txt";
        const std::string command =
            "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VORNIK_FIXED_CLOCK=1 "
            "VORNIK_INPUT_SCRIPT='" +
            script.string() + "' VORNIK_EXIT_AFTER_FRAMES=" + std::to_string(frames_) + " '" +
            (build() / "zelvane").string() + "' >'" + out.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(out);
        output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    /// Runs the game in this process, recording `states` (before every
    /// frame, from frame 1) and `plays`; returns the exit status.
    int runHere() {
        const fs::path script = writeScript("in");
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("VORNIK_FIXED_CLOCK", "1", 1);
        ::setenv("VORNIK_INPUT_SCRIPT", script.c_str(), 1);
        ::setenv("VORNIK_EXIT_AFTER_FRAMES", std::to_string(frames_).c_str(), 1);
        states.assign(1, Snapshot());
        const int status = platform::sdl::guard([this] {
            return ApplicationMain::main(
                [this](const platform::WindowConfig& config, const std::function<void()>& start) {
                    return platform::sdl::run(config, [this, &start] {
                        start();
                        platform::Assets::registerLibrary("default", std::make_shared<CountingLibrary>(plays));
                        platform::Assets::clearCache();
                        platform::Lib::current().addEventListener(
                            platform::Event::ENTER_FRAME, [this](platform::Event&) { states.push_back(snapshot()); });
                    });
                });
        });
        for (const char* v : {"VORNIK_FIXED_CLOCK", "VORNIK_INPUT_SCRIPT", "VORNIK_EXIT_AFTER_FRAMES"}) ::unsetenv(v);
        // The counted sounds count into this scenario: none may outlive it.
        platform::Assets::clearCache();
        vornik::Sfx::_sounds.clear();
        return status;
    }

    /// The picture a run ("exe" or "in") wrote under that name.
    std::shared_ptr<platform::BitmapData> picture(const std::string& run, const std::string& name) const {
        return platform::loadPng((dir_ / run / name).string());
    }

    /// The state before frame n (after frame n - 1).
    const Snapshot& before(int n) const { return states.at(size_t(n)); }

    std::vector<Snapshot> states;
    std::map<std::string, int> plays;
    std::string output;

private:
    static fs::path build() { return platform::System::programDirectory(); }

    fs::path writeScript(const std::string& run) {
        std::string text = script_;
        for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
            text.replace(at, 1, (dir_ / run).string() + "/");
        const fs::path file = dir_ / run / "script.txt";
        std::ofstream(file) << text;
        return file;
    }

    fs::path dir_;
    std::string script_;
    int frames_;
};

}  // namespace scripted
