// The engine: two-phase start-up, both loops with the fake clock, pause,
// frame statistics, scene switching, stage events.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Display.h"
#include "platform/Event.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/geom.h"
#include "support/Window.h"
#include "vornik/Engine.h"
#include "vornik/Entity.h"
#include "vornik/Numbers.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/Tweener.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Image.h"
#include "vornik/utils/Draw.h"
#include "vornik/utils/Input.h"

using namespace vornik;

namespace {

using Log = std::vector<std::string>;

/// A game that records the engine's start-up steps and counts its frames.
class RecordingGame : public Engine {
public:
    // The game runs at 60 frames per second and defaults to BUFFER render mode.
    RecordingGame(Log* log, int w, int h, bool fixed = false, std::optional<RenderMode> mode = RenderMode::BUFFER)
        : Engine(w, h, 60, fixed, mode), log(log) {}

    void setStageProperties() override {
        log->push_back("stage");
        Engine::setStageProperties();
    }
    // Logging happens only before init has run. It records whether the stage already has a
    // key-down listener and whether Draw has graphics at that moment.
    void checkScene() override {
        if (started) {
            Engine::checkScene();
            return;
        }
        bool input = VNK::stage && VNK::stage->hasEventListener(platform::KeyboardEvent::KEY_DOWN);
        log->push_back(std::string("scene check, input ") + (input ? "on" : "off") + ", draw " +
                       (utils::Draw::_graphics ? "ready" : "not ready"));
        Engine::checkScene();
    }
    // Records the game width and whether Draw is ready when init runs. Setting started stops
    // checkScene from logging afterwards.
    void init() override {
        log->push_back("init, width " + std::to_string(VNK::width) + ", draw " +
                       (utils::Draw::_graphics ? "ready" : "not ready"));
        started = true;
    }
    // Counts each step, then delegates so the scene and global state still advance.
    void update() override {
        ++updates;
        Engine::update();
    }
    void render() override {
        ++renders;
        Engine::render();
    }
    void focusGained() override { log->push_back("engine gained"); }
    void focusLost() override { log->push_back("engine lost"); }

    Log* log;
    bool started = false;
    int updates = 0;
    int renders = 0;
};

/// A scene that records its hooks as "<name>.<hook>".
class RecordingScene : public Scene {
public:
    // Each hook is logged as "<name>.<hook>". update still calls Scene::update, so members keep
    // updating.
    RecordingScene(std::string name, Log* log) : name(std::move(name)), log(log) {}
    void begin() override { log->push_back(name + ".begin"); }
    void end() override { log->push_back(name + ".end"); }
    void update() override {
        log->push_back(name + ".update");
        Scene::update();
    }
    void focusGained() override { log->push_back(name + ".gained"); }
    void focusLost() override { log->push_back(name + ".lost"); }
    std::string name;
    Log* log;
};

class EngineTest : public ::testing::Test {
protected:
    // Draw's graphics are cleared so the start-up log can show when the engine makes them ready.
    // Each test gets a fresh headless app over the shared test window.
    void SetUp() override {
        VNK::resetForTests();
        utils::Input::reset();
        utils::Draw::_graphics = nullptr;
        app = std::make_unique<platform::HeadlessApp>(testsupport::window());
    }
    void TearDown() override {
        // The game is released before the app that hosts its stage.
        game.reset();
        app.reset();
        VNK::resetForTests();
    }
    void start(int w = 704, int h = 704, bool fixed = false, std::optional<RenderMode> mode = RenderMode::BUFFER) {
        // "created" is logged only after create returns, so any start-up step logged before it ran
        // inside creation.
        app->start([&] {
            game = Engine::create<RecordingGame>(&log, w, h, fixed, mode);
            log.push_back("created");
        });
    }

    Log log;
    std::unique_ptr<platform::HeadlessApp> app;
    std::shared_ptr<RecordingGame> game;
};

TEST_F(EngineTest, StartUpRunsInsideCreationInOrder) {
    start();
    // Order: stage properties first, then the scene check with input already listening but Draw
    // not ready, then init with Draw ready, and only then does create return.
    EXPECT_EQ(log, (Log{"stage", "scene check, input on, draw not ready", "init, width 704, draw ready", "created"}));
    EXPECT_EQ(VNK::engine, game.get());
    EXPECT_EQ(VNK::stage, &app->stage());
    EXPECT_EQ(VNK::windowWidth, 704);
    EXPECT_EQ(app->stage().frameRate, 60);
    EXPECT_EQ(game->parent(), &app->stage().root());

    // The game scales the screen after creation; the first render applies it.
    VNK::screen->set_scale(2);
    // The new scale takes effect at the next render. Afterwards 704 / 2 = 352 in each direction,
    // and both screen bitmaps are 352 square.
    EXPECT_EQ(VNK::width, 704);
    app->frame(17);
    EXPECT_EQ(VNK::width, 352);
    EXPECT_EQ(VNK::height, 352);
    ASSERT_EQ(VNK::screen->bitmaps().size(), 2u);
    for (const auto& b : VNK::screen->bitmaps()) {
        EXPECT_EQ(b->bitmapData->width(), 352);
        EXPECT_EQ(b->bitmapData->height(), 352);
    }
    EXPECT_EQ(game->updates, 1);
    EXPECT_EQ(game->renders, 1);
}

TEST_F(EngineTest, ConstructorDefaults) {
    VNK::randomSeed = 77;
    VNK::_seed = 77;
    // Zero sizes and no render mode select HARDWARE and the stage's 704×704.
    start(0, 0, false, std::nullopt);
    EXPECT_EQ(VNK::renderMode, RenderMode::HARDWARE);
    EXPECT_EQ(VNK::randomSeed, 77);  // a seed set before construction stays
    EXPECT_EQ(VNK::width, 704);      // 0 takes the stage size
    EXPECT_EQ(VNK::height, 704);
    EXPECT_EQ(VNK::screen->sprite()->parent(), nullptr);  // not shown in HARDWARE mode
    EXPECT_TRUE(VNK::entity);
    EXPECT_EQ(game->maxElapsed, 0.0333);
    EXPECT_EQ(game->maxFrameSkip, 5);
    EXPECT_EQ(game->tickRate, 4);

    game.reset();
    app.reset();
    app = std::make_unique<platform::HeadlessApp>(testsupport::window());
    // With a seed of 0, the engine picks one in 1..2147483646 and copies it to _seed.
    VNK::randomSeed = 0;
    start();
    EXPECT_GE(VNK::randomSeed, 1);
    EXPECT_LE(VNK::randomSeed, 2147483646);
    EXPECT_EQ(VNK::_seed, VNK::randomSeed);
}

TEST_F(EngineTest, VariableStepElapsedIsCappedThenScaled) {
    start();
    // 10 ms gives 0.010 s. 100 ms is capped at maxElapsed, 0.0333. With rate 2 the capped value
    // doubles to 0.0666, and 10 ms becomes 0.020.
    app->frame(10);
    EXPECT_NEAR(VNK::elapsed, 0.010, 1e-12);
    app->frame(100);
    EXPECT_NEAR(VNK::elapsed, 0.0333, 1e-12);
    VNK::rate = 2;
    app->frame(100);
    EXPECT_NEAR(VNK::elapsed, 0.0666, 1e-12);
    app->frame(10);
    EXPECT_NEAR(VNK::elapsed, 0.020, 1e-12);
}

TEST_F(EngineTest, FixedStepCatchesUpAtMostSixStepsThenRendersOnce) {
    start(704, 704, true);
    EXPECT_TRUE(game->hasTimer());
    // One step lasts 1000 / 60 ≈ 16.67 ms and the catch-up limit is 100 ms, so at most six steps
    // fit (6 × 16.67 = 100).
    EXPECT_NEAR(game->rate(), 1000.0 / 60, 1e-9);
    EXPECT_NEAR(game->skip(), 100, 1e-9);

    app->frame(4);  // below one step: nothing
    EXPECT_EQ(game->updates, 0);
    EXPECT_EQ(game->renders, 0);

    // A 1000 ms stall runs five or six steps, each with elapsed fixed at 1/60 s, then renders
    // once. What is left over stays below one step.
    app->frame(1000);  // a stall
    EXPECT_LE(game->updates, 6);
    EXPECT_GE(game->updates, 5);
    EXPECT_EQ(game->renders, 1);
    EXPECT_LT(game->delta(), game->rate());
    EXPECT_NEAR(VNK::elapsed, 1.0 / 60, 1e-12);

    // Steady ticks: one step per 1000/60 ms on average.
    int before = game->updates;
    // 250 frames of 4 ms make 1000 ms, which is about 60 steps.
    for (int i = 0; i < 250; ++i) app->frame(4);
    EXPECT_NEAR(game->updates - before, 60, 1);
}

TEST_F(EngineTest, PausedFramesAdvanceOnlyTheInput) {
    start();
    app->frame(17);
    game->paused = true;
    int updates = game->updates, renders = game->renders;

    // A key press is visible at once. A paused frame still rolls input over, so pressed clears
    // while check stays true, but there are no updates or renders.
    app->app().injectKey(true, 65, 'a');
    EXPECT_TRUE(utils::Input::pressed(65));
    app->frame(17);
    EXPECT_FALSE(utils::Input::pressed(65));  // the input frame rolled over
    EXPECT_TRUE(utils::Input::check(65));
    EXPECT_EQ(game->updates, updates);
    EXPECT_EQ(game->renders, renders);
    app->frame(17);

    // The first frame after the pause measures from the last paused frame.
    game->paused = false;
    // The frame time here is 17, measured from the last paused frame, so the pause is not counted.
    app->frame(17);
    EXPECT_EQ(game->renders, renders + 1);
    EXPECT_EQ(game->frameList().back(), 17);
}

TEST_F(EngineTest, FrameRateIsTheAverageOfTheLastTenFrames) {
    start();
    // The first frame's list holds only 0 ms. 1000 / 0 is infinite, which prints as "Infinity" and
    // converts to the largest int.
    app->frame(20);
    // The first frame measures only its own render: 0 ms, an infinite rate.
    EXPECT_EQ(game->frameList(), std::vector<int>{0});
    EXPECT_TRUE(std::isinf(VNK::frameRate));
    EXPECT_EQ(numberToString(VNK::frameRate), "Infinity");
    EXPECT_EQ(toInt(VNK::frameRate), 2147483647);

    for (int i = 0; i < 5; ++i) app->frame(20);
    // After five more frames the list is {0, 20, 20, 20, 20, 20}, summing to 100 over 6 entries:
    // 1000 / (100 / 6) = 60 fps.
    EXPECT_NEAR(VNK::frameRate, 1000.0 / (100.0 / 6), 1e-9);
    for (int i = 0; i < 10; ++i) app->frame(25);
    // The list keeps the last ten frames: 10 × 25 = 250 gives 1000 / 25 = 40 fps.
    EXPECT_EQ(game->frameList().size(), 10u);
    EXPECT_EQ(game->frameListSum(), 250);
    EXPECT_NEAR(VNK::frameRate, 40, 1e-9);
}

TEST_F(EngineTest, SceneSwitchesHappenAtTheNextCheck) {
    start();
    auto a = std::make_shared<RecordingScene>("A", &log);
    auto b = std::make_shared<RecordingScene>("B", &log);
    auto first = game->get_scene();
    log.clear();

    // Setting the scene that is already current returns it and queues nothing.
    EXPECT_EQ(game->set_scene(first), first);  // the current scene: nothing
    EXPECT_TRUE(game->scenes().empty());

    // Pushes only stack the scenes. At the next check, the top one (B) begins; A is never the top
    // during a check, so its begin does not run.
    game->pushScene(a);
    game->pushScene(b);
    EXPECT_EQ(game->get_scene(), first);
    app->frame(17);
    EXPECT_EQ(game->get_scene(), b);
    EXPECT_EQ(log, (Log{"B.begin", "B.update"}));  // A never began
    EXPECT_EQ(VNK::camera, &b->camera);
    EXPECT_EQ(b->sprite->parent(), game.get());

    log.clear();
    // popScene returns the removed scene. The next check ends B, begins A and detaches B's sprite
    // from the game.
    EXPECT_EQ(game->popScene(), b);
    app->frame(17);
    EXPECT_EQ(game->get_scene(), a);
    EXPECT_EQ(log, (Log{"B.end", "A.begin", "A.update"}));
    EXPECT_EQ(b->sprite->parent(), nullptr);

    // set_scene replaces the top; the old scene stays current until the check.
    log.clear();
    // set_scene replaces the top entry and returns the scene it replaced, so the stack still holds
    // one scene.
    EXPECT_EQ(game->set_scene(b), a);
    EXPECT_EQ(game->scenes().size(), 1u);
    EXPECT_EQ(game->get_scene(), a);
    app->frame(17);
    EXPECT_EQ(log, (Log{"A.end", "B.begin", "B.update"}));

    // Popping the only scene leaves it current and running.
    log.clear();
    // The second pop finds the stack empty. With nothing queued, B stays current without end or
    // begin.
    EXPECT_EQ(game->popScene(), b);
    EXPECT_EQ(game->popScene(), nullptr);
    app->frame(17);
    EXPECT_EQ(game->get_scene(), b);
    EXPECT_EQ(log, Log{"B.update"});
}

TEST_F(EngineTest, NullScenesAreRejected) {
    start();
    // Null scenes throw before the stack changes, and the current scene stays non-null.
    EXPECT_THROW(game->pushScene(nullptr), std::invalid_argument);
    EXPECT_THROW(game->set_scene(nullptr), std::invalid_argument);
    EXPECT_TRUE(game->scenes().empty());
    app->frame(17);
    EXPECT_TRUE(game->get_scene());
}

TEST_F(EngineTest, EntitiesAddedDuringUpdateJoinNextFrame) {
    start();
    auto scene = std::make_shared<Scene>();
    game->set_scene(scene);
    app->frame(17);
    auto e = std::make_shared<Entity>();
    // add only queues the entity. The count changes at the next frame's list update, and removal
    // waits the same way.
    scene->add(e);
    EXPECT_EQ(scene->get_count(), 0);
    app->frame(17);
    EXPECT_EQ(scene->get_count(), 1);
    scene->remove(e);
    app->frame(17);
    EXPECT_EQ(scene->get_count(), 0);
}

TEST_F(EngineTest, FocusAndOrientationFromTheStage) {
    start();
    auto a = std::make_shared<RecordingScene>("A", &log);
    game->set_scene(a);
    app->frame(17);
    log.clear();
    // For each focus change, the engine's hook runs before the scene's.
    app->app().injectFocus(false);
    EXPECT_FALSE(VNK::focused);
    app->app().injectFocus(true);
    EXPECT_TRUE(VNK::focused);
    EXPECT_EQ(log, (Log{"engine lost", "A.lost", "engine gained", "A.gained"}));

    // With no allowed orientations the interface does not rotate, and the game size is unchanged.
    VNK::orientations.clear();
    EXPECT_FALSE(app->stage().shouldRotateInterface(3));
    EXPECT_EQ(VNK::width, 704);
}

/// The game drawn as one red pixel in its bottom-right corner over black.
class CornerProbe {
public:
    CornerProbe() {
        auto scene = std::make_shared<Scene>();
        // An opaque red 1×1 bitmap is added as a graphic entity, and the screen is cleared to
        // black.
        auto pixel = std::make_shared<graphics::Image>(std::make_shared<platform::BitmapData>(1, 1, true, 0xFFFF0000));
        corner = scene->addGraphic(pixel);
        VNK::engine->set_scene(scene);
        VNK::screen->set_color(0x000000);
    }
    /// Places the pixel at the game's current corner.
    void follow() const {
        corner->set_x(VNK::width - 1);
        corner->set_y(VNK::height - 1);
    }
    EntityPtr corner;
};

TEST_F(EngineTest, AResizeKeepsTheGameSizeAndStretchesThePicture) {
    start();
    VNK::screen->set_scale(2);
    CornerProbe probe;
    auto expectGame = [&](int windowW, int windowH) {
        // The first frame applies any pending resize. follow then moves the pixel to the new
        // corner, and the second frame draws it.
        app->frame(17);
        probe.follow();
        app->frame(17);
        EXPECT_EQ(VNK::width, 352);
        EXPECT_EQ(VNK::height, 352);
        EXPECT_EQ(VNK::windowWidth, windowW);
        EXPECT_EQ(VNK::windowHeight, windowH);
        EXPECT_EQ(VNK::buffer->width(), 352);
        // The game stays 352 wide while the picture is stretched by window / 352; for example, 800
        // / 352 ≈ 2.27.
        EXPECT_DOUBLE_EQ(VNK::screen->get_fullScaleX(), windowW / 352.0);
        EXPECT_DOUBLE_EQ(VNK::screen->get_fullScaleY(), windowH / 352.0);
        // The game's last pixel fills the window's corner.
        ASSERT_EQ(app->window().width(), windowW);
        ASSERT_EQ(app->window().height(), windowH);
        EXPECT_EQ(app->window().getPixel32(windowW - 1, windowH - 1), 0xFFFF0000u);
        // One scaled pixel further left must be black. At 704 the scale is 2, so red fills
        // 702..703 and x = 700 is checked.
        EXPECT_EQ(app->window().getPixel32(windowW - 1 - int(windowW / 352.0) - 1, windowH - 1), 0xFF000000u);
    };
    expectGame(704, 704);

    app->app().injectResize(800, 800);  // a real resize
    expectGame(800, 800);
    app->app().injectResize(704, 704);
    expectGame(704, 704);
    // Resizing to the size the engine already has leaves the game and the picture as they were.
    for (int i = 0; i < 3; ++i) game->resize();  // the same size again changes nothing
    expectGame(704, 704);

    VNK::resizeStage(704, 704);
    expectGame(704, 704);
    // 880×528 stretches unevenly: 2.5 horizontally and 1.5 vertically.
    VNK::resizeStage(880, 528);
    expectGame(880, 528);
    VNK::resizeStage(704, 704);
    expectGame(704, 704);

    // Full screen: the window takes the display's size, then gives it back.
    VNK::set_fullscreen(true);
    EXPECT_TRUE(VNK::get_fullscreen());
    // Entering full screen is followed by the resize the display would send.
    app->app().injectResize(1056, 704);
    expectGame(1056, 704);
    VNK::set_fullscreen(false);
    EXPECT_FALSE(VNK::get_fullscreen());
    app->app().injectResize(704, 704);
    expectGame(704, 704);
}

TEST_F(EngineTest, AnOrientationChangeSwapsTheGameSize) {
    // At scale 2, a 704×600 stage gives a 352×300 game.
    start(704, 600);  // a game of 352 × 300 at scale 2
    VNK::screen->set_scale(2);
    app->frame(17);
    ASSERT_EQ(VNK::width, 352);
    ASSERT_EQ(VNK::height, 300);
    VNK::orientations = {3, 4};
    // Turning the stage to 600×704 with orientation 3 allowed lets the interface rotate. The next
    // frame swaps the game to 300×352 and keeps both scales at 2.
    app->stage().resize(600, 704);  // the device turns: first the stage, then the interface
    EXPECT_TRUE(app->stage().shouldRotateInterface(3));
    app->frame(17);
    EXPECT_EQ(VNK::width, 300);
    EXPECT_EQ(VNK::height, 352);
    EXPECT_DOUBLE_EQ(VNK::screen->get_fullScaleX(), 2);
    EXPECT_DOUBLE_EQ(VNK::screen->get_fullScaleY(), 2);
    app->stage().resize(704, 600);
    EXPECT_TRUE(app->stage().shouldRotateInterface(4));
    app->frame(17);
    EXPECT_EQ(VNK::width, 352);
    EXPECT_EQ(VNK::height, 300);
}

TEST_F(EngineTest, GlobalTweenerAdvancesEachStepUnlessPaused) {
    start();
    int finished = 0;
    // Each 30 ms frame adds 0.030 s, under the cap. The paused frame adds nothing, and the third
    // frame reaches 0.060 ≥ 0.05 and fires.
    VNK::alarm(0.05, [&](platform::Event&) { ++finished; });
    app->frame(30);
    EXPECT_EQ(finished, 0);
    game->paused = true;
    app->frame(30);
    EXPECT_EQ(finished, 0);
    game->paused = false;
    app->frame(30);
    EXPECT_EQ(finished, 1);
}

TEST_F(EngineTest, InputFollowsTheStageAndRollsOverEachStep) {
    start();
    using utils::Input;
    using utils::Key;
    app->app().injectKey(true, 65, 'a');
    // A repeated key-down while the key is held counts as one press.
    app->app().injectKey(true, 65, 'a');  // auto-repeat: still one press
    EXPECT_TRUE(Input::pressed(65));
    EXPECT_TRUE(Input::pressed(Key::ANY));
    EXPECT_TRUE(Input::check(Key::ANY));
    EXPECT_EQ(Input::lastKey, 65);
    app->frame(17);
    EXPECT_FALSE(Input::pressed(65));
    EXPECT_TRUE(Input::check(65));
    // Releasing shows released until the next frame, and ANY no longer reports a key down.
    app->app().injectKey(false, 65, 'a');
    EXPECT_TRUE(Input::released(65));
    EXPECT_FALSE(Input::check(Key::ANY));
    app->frame(17);
    EXPECT_FALSE(Input::released(65));
    EXPECT_FALSE(Input::check(500));  // out of range: never down

    // A name maps to several keys, and pressing any one of them counts. An undefined name is never
    // down.
    Input::define("jump", {32, 87});
    app->app().injectKey(true, 87, 'w');
    EXPECT_TRUE(Input::pressed("jump"));
    EXPECT_FALSE(Input::check("nothing"));

    app->app().injectMouseMove(100, 50);
    // Button 0 is the left button and button 2 the right; at scale 1, screen and stage coordinates
    // agree.
    app->app().injectMouseButton(true, 0, 100, 50);
    EXPECT_TRUE(Input::mouseDown);
    EXPECT_TRUE(Input::mousePressed);
    EXPECT_EQ(Input::get_mouseX(), 100);
    app->app().injectMouseButton(true, 2, 100, 50);
    EXPECT_TRUE(Input::rightMousePressed);
    app->frame(17);
    EXPECT_FALSE(Input::mousePressed);
    EXPECT_TRUE(Input::mouseDown);
    app->app().injectMouseButton(false, 0, 100, 50);
    EXPECT_TRUE(Input::mouseReleased);
    EXPECT_TRUE(Input::mouseUp);
}

TEST_F(EngineTest, InputStateBelongsToTheRunningEngine) {
    start();
    using utils::Input;
    app->app().injectKey(true, 65, 'a');
    Input::define("fire", {65});
    Input::joystick(0).set_connected(true);
    ASSERT_TRUE(Input::check("fire"));

    // A new engine on the same stage starts from a clean state and listens once.
    auto next = Engine::create<RecordingGame>(&log, 704, 704);
    EXPECT_FALSE(Input::check(65));
    EXPECT_FALSE(Input::check(utils::Key::ANY));
    EXPECT_FALSE(Input::check("fire"));
    EXPECT_EQ(Input::get_joysticks(), 0);
    EXPECT_EQ(Input::keyString, "");
    app->app().injectKey(true, 66, 'b');
    EXPECT_EQ(Input::keyString, "b");
}

TEST_F(EngineTest, PointerAndTouchesInScreenPixels) {
    // Touch support is on only while the engine starts; Input keeps reporting it afterwards.
    platform::Multitouch::setSupportsTouchEvents(true);
    start();
    platform::Multitouch::setSupportsTouchEvents(false);
    using utils::Input;
    VNK::screen->set_scale(2);
    app->frame(17);
    app->app().injectMouseMove(101, 61);
    // At scale 2, stage (101, 61) becomes screen (50, 30), while the raw stage coordinates stay
    // available.
    EXPECT_EQ(Input::get_mouseX(), 50);
    EXPECT_EQ(Input::get_mouseY(), 30);
    EXPECT_EQ(Input::get_mouseFlashX(), 101);
    EXPECT_EQ(Input::get_mouseFlashY(), 61);

    ASSERT_TRUE(Input::multiTouchSupported);
    app->app().injectTouch(platform::TouchEvent::TOUCH_BEGIN, 1, 100, 60, true);
    ASSERT_EQ(Input::get_touches().count(1), 1u);
    EXPECT_EQ(Input::get_touches().at(1).x, 50);
    EXPECT_EQ(Input::get_touches().at(1).y, 30);
    // A finished touch is still listed until the next frame removes it.
    app->app().injectTouch(platform::TouchEvent::TOUCH_END, 1, 100, 60, true);
    app->frame(17);
    EXPECT_TRUE(Input::get_touches().empty());
}

}  // namespace

namespace {

/// A scene that adds an entity in begin and reports its member count when it first updates.
class SpawningScene : public Scene {
public:
    // The entity is added during begin, before the scene's first update.
    void begin() override { add(std::make_shared<Entity>()); }
    void update() override {
        // -1 marks "not yet updated", so only the first update's count is kept.
        if (countAtFirstUpdate < 0) countAtFirstUpdate = get_count();
        Scene::update();
    }
    int countAtFirstUpdate = -1;
};

TEST_F(EngineTest, LeavingSceneClearsItsTweensAndJoinsItsQueueNewSceneStartsFilled) {
    start();
    auto a = std::make_shared<Scene>();
    game->set_scene(a);
    app->frame(17);

    a->autoClear = true;
    // A persisting alarm tied to scene a, together with autoClear, lets the test see that leaving
    // a clears its tweens.
    VNK::alarm(10, nullptr, TweenType::Persist, a);
    ASSERT_TRUE(a->get_hasTween());
    auto queued = std::make_shared<Entity>();
    a->add(queued);  // joins at the switch, with the leaving scene's last lists

    auto b = std::make_shared<SpawningScene>();
    game->set_scene(b);
    app->frame(17);
    EXPECT_FALSE(a->get_hasTween());
    EXPECT_EQ(queued->get_scene(), a.get());
    EXPECT_EQ(a->sprite->parent(), nullptr);
    // The entity added in begin is already a member when the first update runs.
    EXPECT_EQ(b->countAtFirstUpdate, 1);  // added in begin: a member before the first update
}

TEST_F(EngineTest, FixedStepFrameTimeAfterAPauseIncludesThePause) {
    start(704, 704, true);
    app->frame(20);
    ASSERT_EQ(game->renders, 1);
    game->paused = true;
    // Ten paused frames of 20 ms produce no renders.
    for (int i = 0; i < 10; ++i) app->frame(20);
    EXPECT_EQ(game->renders, 1);
    game->paused = false;
    app->frame(20);
    ASSERT_EQ(game->renders, 2);
    // In fixed-step mode the first frame after the pause measures 11 × 20 = 220 ms, so the paused
    // frames are counted.
    EXPECT_EQ(game->frameList().back(), 220);
}

}  // namespace
