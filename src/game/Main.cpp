#include "game/Main.h"

#include <memory>

#include "game/TitleScreen.h"
#include "vornik/Screen.h"
#include "vornik/Sfx.h"
#include "vornik/VNK.h"

using vornik::VNK;

void Main::main() {
    vornik::Engine::create<Main>();
    VNK::screen->set_scale(SCALE);  // init() has set it already: nothing changes
}

Main::Main() : Engine(352 * SCALE, 352 * SCALE, 60, false, vornik::RenderMode::BUFFER) {}

void Main::init() {
    Engine::init();
    SCALED_WIDTH = double(VNK::screen->get_width()) / SCALE;
    SCALED_HEIGHT = double(VNK::screen->get_height()) / SCALE;
    // The screen takes its scale now rather than at the first render, so
    // that the title is made for the logical screen: its backdrop one
    // logical screen larger than its texture, not one window larger.
    VNK::screen->set_scale(SCALE);
    VNK::resize(VNK::windowWidth, VNK::windowHeight);
    // The effect may go: its looping sound plays on without it.
    vornik::Sfx("audio/amok.ogg").play(1, 0, true);
    VNK::engine->set_scene(std::make_shared<TitleScreen>(ScreenSize{SCALED_WIDTH, SCALED_HEIGHT}));
}
