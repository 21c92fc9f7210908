#include "game/Main.h"

#include <memory>

#include "game/TitleScreen.h"
#include "vornik/Screen.h"
#include "vornik/Sfx.h"
#include "vornik/VNK.h"

using vornik::VNK;

void Main::main() {
    vornik::Engine::create<Main>();
    // init() has run inside create(), at scale 1; the scale takes effect at the first render.
    VNK::screen->set_scale(SCALE);
}

Main::Main() : Engine(352 * SCALE, 352 * SCALE, 60, false, vornik::RenderMode::BUFFER) {}

void Main::init() {
    Engine::init();
    SCALED_WIDTH = double(VNK::screen->get_width()) / SCALE;
    SCALED_HEIGHT = double(VNK::screen->get_height()) / SCALE;
    // The effect may go: its looping sound plays on without it.
    vornik::Sfx("audio/amok.ogg").play(1, 0, true);
    VNK::engine->set_scene(std::make_shared<TitleScreen>(ScreenSize{SCALED_WIDTH, SCALED_HEIGHT}));
}
