#pragma once
// The engine: owns the main loop and the scene stack. A game derives its main
// class from Engine and overrides init().
//
// Construction is two-phase. Engine's constructor fills VNK (sizes, frame
// rate, render mode, screen, random seed, scratch entity) and prepares the
// loop; Engine::create<Game>(args...) then builds the game object and hangs
// it below the platform's root display object, which is already on the stage.
// That makes the engine run its stage set-up, enable input, check the scene,
// prepare debug drawing and call init() inside create(), before create()
// returns. So:
//
//     class Game : public vornik::Engine {
//     public:
//         Game() : Engine(704, 704, 60, false, vornik::RenderMode::BUFFER) {}
//         void init() override { /* VNK::width is 704 here */ }
//     };
//     auto game = vornik::Engine::create<Game>();
//     vornik::VNK::screen->set_scale(2);   // work that follows construction
//
// Do not call virtual hooks from a derived constructor expecting the engine
// to be on the stage; put start-up work into init() and work that must follow
// init() after create().

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Application.h"
#include "platform/Display.h"
#include "platform/Event.h"
#include "vornik/Reflect.h"
#include "vornik/RenderMode.h"

namespace vornik {

class Scene;

class Engine : public platform::Sprite, public Reflectable {
public:
    /// Builds the engine object (first phase). width or height 0 take the
    /// stage size; no renderMode means HARDWARE.
    Engine(int width = 0, int height = 0, double frameRate = 60, bool fixed = false,
           std::optional<RenderMode> renderMode = std::nullopt);
    ~Engine() override;

    /// Builds a game (a class derived from Engine) and adds it to the
    /// platform's root display object, which runs the stage set-up and
    /// init() before returning. Needs a running application.
    template <class G, class... Args>
    static std::shared_ptr<G> create(Args&&... args) {
        auto game = std::make_shared<G>(std::forward<Args>(args)...);
        game->attachToRoot();
        return game;
    }

    /// While true the logic step and the render are skipped; the console and the input still advance.
    bool paused = false;
    /// Cap on one variable step's elapsed time, seconds (before the time scale).
    double maxElapsed = 0.0333;
    /// Fixed step: at most maxFrameSkip + 1 steps' worth of time may wait for steps.
    int maxFrameSkip = 5;
    /// Fixed step: period of the timer that drives the loop, ms.
    int tickRate = 4;

    /// Start-up hook: runs once the engine is on the stage, after the first scene check.
    virtual void init() {}
    virtual void focusGained() {}
    virtual void focusLost() {}
    /// One logic step: scene lists, scene switch, tweens, scene update, screen shake.
    virtual void update();
    /// Draws one frame.
    virtual void render();
    /// Configures the stage and registers the stage listeners.
    virtual void setStageProperties();
    /// Recomputes the game size and the screen scale from the stage size.
    virtual void resize();
    virtual void onStage(platform::Event& event);
    virtual void onEnterFrame(platform::Event& event);
    virtual void onTimer();
    /// Makes the top of the scene stack the current scene when it differs.
    virtual void checkScene();
    /// Pushes a scene; it becomes current at the next scene check. Throws
    /// std::invalid_argument for a null scene.
    virtual void pushScene(std::shared_ptr<Scene> value);
    /// Removes and returns the top of the stack (null when empty).
    virtual std::shared_ptr<Scene> popScene();
    /// The current scene (not one waiting on the stack).
    virtual std::shared_ptr<Scene> get_scene() const;
    /// Replaces the stack top by value; the switch happens at the next scene
    /// check. Returns the current scene. Throws std::invalid_argument for null.
    virtual std::shared_ptr<Scene> set_scene(std::shared_ptr<Scene> value);

    // Loop state, readable for the console and tests.
    const std::deque<std::shared_ptr<Scene>>& scenes() const { return _scenes; }
    const std::vector<int>& frameList() const { return _frameList; }
    int frameListSum() const { return _frameListSum; }
    double delta() const { return _delta; }
    double rate() const { return _rate; }
    double skip() const { return _skip; }
    double frameLast() const { return _frameLast; }
    bool hasTimer() const { return _timer != nullptr; }

    std::string classPath() const override { return "com.vornik.Engine"; }
    const MemberTable& members() const override;

protected:
    /// Second construction phase: adds the engine to the platform's root display object.
    void attachToRoot();

    std::shared_ptr<Scene> _scene;
    /// The scene stack; its front is the top.
    std::deque<std::shared_ptr<Scene>> _scenes;
    double _delta = 0;
    double _time = 0;
    double _last = 0;
    std::unique_ptr<platform::Timer> _timer;
    double _rate = 0;
    double _skip = 0;
    double _prev = 0;
    double _updateTime = 0;
    double _renderTime = 0;
    double _gameTime = 0;
    double _systemTime = 0;
    double _frameLast = 0;
    int _frameListSum = 0;
    /// Durations of the latest rendered frames, oldest first, at most 10.
    std::vector<int> _frameList;

private:
    void switchTo(std::shared_ptr<Scene> next);
    /// The game size at screen scale 1: the constructor's, or the stage's when
    /// that was 0. The game size is this over the screen's scale.
    int baseWidth_;
    int baseHeight_;
    platform::ListenerId addedToStageId_ = 0;
    bool onStageDone_ = false;
};

using EnginePtr = std::shared_ptr<Engine>;

}  // namespace vornik
