// zelvane: the four-player arena game.

#include "game/ApplicationMain.h"
#include "platform/Lib.h"
#include "platform/sdl/SdlBackend.h"

int main(int argc, char** argv) {
    platform::System::setArgs(argc, argv);
    // ApplicationMain::main receives the SDL run function, and whatever guard returns becomes the
    // process's exit status.
    return platform::sdl::guard([] { return ApplicationMain::main(platform::sdl::run); });
}
