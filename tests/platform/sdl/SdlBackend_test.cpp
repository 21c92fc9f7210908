// SDL events as the stage receives them.

#include "platform/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Lib.h"
#include "platform/sdl/InputScript.h"

using namespace platform;

namespace {

class SdlEvents : public ::testing::Test {
protected:
    void SetUp() override {
        // Session is created before Application and, in TearDown, destroyed after it.
        session_ = std::make_unique<sdl::Session>();
        app_ = std::make_unique<Application>(std::make_unique<sdl::SdlBackend>(), WindowConfig{});
        app_->start({});
        Stage& stage = app_->stage();
        for (const char* type : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP})
            stage.addEventListener(type, [this](Event& e) {
                auto& k = static_cast<KeyboardEvent&>(e);
                seen.push_back(e.type + " " + std::to_string(k.keyCode) + "/" + std::to_string(k.charCode) +
                               (k.shiftKey ? " shift" : ""));
            });
        for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::RIGHT_MOUSE_UP, MouseEvent::MOUSE_WHEEL})
            stage.addEventListener(type, [this](Event& e) {
                auto& m = static_cast<MouseEvent&>(e);
                seen.push_back(e.type + " " + std::to_string(int(m.stageX)) + "," + std::to_string(int(m.stageY)) +
                               " " + std::to_string(m.delta));
            });
        for (const char* type : {TouchEvent::TOUCH_BEGIN, Event::ACTIVATE, Event::DEACTIVATE})
            stage.addEventListener(type, [this](Event& e) { seen.push_back(e.type); });
        // A new window may report events of its own; one pump then clear leaves seen holding only
        // what each test pushes.
        app_->backend().pump(*app_);  // whatever the new window reports
        seen.clear();
    }
    void TearDown() override {
        app_.reset();
        session_.reset();
    }
    bool pump() { return app_->backend().pump(*app_); }

    std::vector<std::string> seen;
    std::unique_ptr<Application> app_;

private:
    std::unique_ptr<sdl::Session> session_;
};

}  // namespace

TEST_F(SdlEvents, InputReachesTheStageTranslated) {
    std::vector<SDL_Event> events;
    // Shift+a arrives as key code 65 with char code 65, and the backquote key-up as 192/96. A
    // volume key has no key code and never reaches the stage.
    events.push_back(sdl::keyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT));
    events.push_back(sdl::keyEvent(SDL_KEYUP, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KMOD_NONE));
    events.push_back(
        sdl::keyEvent(SDL_KEYDOWN, SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, KMOD_NONE));  // no key code: dropped
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEBUTTONDOWN;
    // The left press at (5,6) becomes mouseDown. The same event reused as a right release becomes
    // rightMouseUp at the same place.
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 5;
    e.button.y = 6;
    events.push_back(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    events.push_back(e);
    SDL_zero(e);
    // The wheel event is zeroed and has no position, yet the stage reports it at 5,6, where the
    // buttons left the pointer. A flipped direction negates delta: y 1 gives -1.
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    events.push_back(e);
    e.wheel.y = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    events.push_back(e);
    SDL_zero(e);
    // A touch id that no touch screen reported is dropped instead of becoming TOUCH_BEGIN.
    e.type = SDL_FINGERDOWN;  // not from a touch screen: dropped
    e.tfinger.touchId = 4242;
    e.tfinger.fingerId = 1;
    events.push_back(e);
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    // Losing focus becomes deactivate and regaining it becomes activate, in push order.
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    events.push_back(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    events.push_back(e);
    for (SDL_Event& ev : events) ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();

    // pump returns true while the program keeps running.
    EXPECT_TRUE(pump());
    EXPECT_EQ(seen,
              (std::vector<std::string>{"keyDown 65/65 shift", "keyUp 192/96", "mouseDown 5,6 0", "rightMouseUp 5,6 0",
                                        "mouseWheel 5,6 2", "mouseWheel 5,6 -1", "deactivate", "activate"}));

    SDL_zero(e);
    // SDL_QUIT makes pump return false, and step returns false once the application has been told
    // to quit.
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(pump());
    EXPECT_FALSE(app_->step());
}

TEST_F(SdlEvents, CopiedTextGoesToSdlsClipboard) {
    // The text must reach SDL's clipboard, and reading it back through System returns the same
    // string.
    System::setClipboard("Mem: 1.23MB");
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "Mem: 1.23MB");
    SDL_free(text);
    EXPECT_EQ(System::getClipboard(), "Mem: 1.23MB");
}

TEST(SdlRendererPath, AScaledScreenIsUploadedAtItsOwnSizeAndShownAsInSoftware) {
    sdl::Session session;
    auto backend = std::make_unique<sdl::SdlBackend>();
    sdl::SdlBackend& sdlBackend = *backend;
    // Forces the list-renderer path even on the dummy driver, where SDL falls back to its software
    // renderer.
    sdlBackend.useRendererAlways();  // SDL's software renderer on the dummy driver
    WindowConfig window;
    window.width = window.height = 704;
    window.background = 0x333333;
    Application app(std::move(backend), window);
    app.start({});
    ASSERT_NE(sdlBackend.listRenderer(), nullptr) << SDL_GetError();

    // The game's window: a 352 x 352 screen bitmap, opaque, shown at scale 2
    // in the 704 x 704 window, redrawn every frame.
    auto screen = std::make_shared<BitmapData>(352, 352, true, 0);
    auto view = std::make_shared<Sprite>();
    view->addChild(std::make_shared<Bitmap>(screen, PixelSnapping::NEVER, false));
    view->set_scaleX(2);
    view->set_scaleY(2);
    app.stage().root().addChild(view);
    // Renders the stage in software at window size and compares all 704 * 704 * 4 bytes with what
    // the window shows.
    auto expectAsInSoftware = [&] {
        BitmapData software(704, 704, false, 0);
        app.stage().renderTo(software);
        const BitmapData& shown = app.windowBitmap();
        ASSERT_EQ(shown.width(), 704);
        EXPECT_EQ(std::memcmp(shown.data(), software.data(), 704 * 704 * 4), 0);
    };
    for (int frame = 0; frame < 3; ++frame) {
        // The fill colour changes each frame, so every frame has new pixels to upload.
        screen->fillRect(screen->rect(), 0xFF203040u + uint32_t(frame));
        screen->fillRect(Rectangle(10 * frame, 5, 40, 30), 0x80FF8000u);
        app.frame();
        // 352 * 352 * 4 = 495616 bytes per frame: the bitmap at its own size, not the 704 x 704
        // scaled picture.
        EXPECT_EQ(sdlBackend.listRenderer()->uploadedBytes(), 352 * 352 * 4) << "frame " << frame;
        expectAsInSoftware();
    }

    // Drawing over it in window pixels (a console, a text field) comes after it.
    auto over = std::make_shared<Sprite>();
    over->graphics().beginFill(0xFFFFFF, 0.5);
    over->graphics().drawRect(100, 100, 300, 20);
    app.stage().root().addChild(over);
    app.frame();
    expectAsInSoftware();
    // (120,110) lies inside the half-white rectangle. On the last frame the screen colour there
    // was 0xFF203042, so a changed pixel shows that the overlay was drawn above it.
    EXPECT_NE(app.windowBitmap().getPixel32(120, 110), 0xFF203042u);
}
