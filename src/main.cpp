// zelvane: the four-player arena game.

#include "platform/Application.h"
#include "platform/Lib.h"
#include "platform/sdl/SdlBackend.h"

namespace {

// Runs once the window and its stage exist.
void onStart() {
    using namespace platform;
    Stage& stage = *Lib::current().stage();
    stage.align = StageAlign::TOP_LEFT;
    stage.scaleMode = StageScaleMode::NO_SCALE;
    // Assets are read relative to the executable, wherever it was started from.
    try {
        System::setCwd(System::programDirectory());
    } catch (...) {
    }
    // >>> The game starts here: call the game's Main::main() once it exists. <<<
}

}  // namespace

int main(int argc, char** argv) {
    platform::System::setArgs(argc, argv);
    return platform::sdl::guard([] {
        platform::WindowConfig config;
        config.width = 704;
        config.height = 704;
        config.frameRate = 60;
        config.background = 0x333333;
        config.title = "zelvane";
        config.resizable = false;
        config.borderless = false;
        config.fullscreen = false;
        config.hardware = true;
        config.vsync = true;
        config.allowShaders = true;
        return platform::sdl::run(config, onStart);
    });
}
