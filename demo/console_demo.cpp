// The console demo: the debug console over a small world of entities with
// every kind of collision mask. Press ~ to pause it.

#include <memory>

#include "DemoScene.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Lib.h"
#include "platform/sdl/SdlBackend.h"
#include "vornik/Screen.h"
#include "vornik/VNK.h"
#include "vornik/debug/EmbeddedResources.h"

int main(int argc, char** argv) {
    platform::System::setArgs(argc, argv);
    return platform::sdl::guard([] {
        platform::WindowConfig config;
        config.width = 704;
        config.height = 704;
        config.frameRate = 60;
        config.background = 0x333333;
        config.title = "Vornik console demo";
        return platform::sdl::run(config, [] {
            // The console's pictures are built into the engine.
            platform::Assets::registerLibrary("default", vornik::debug::embeddedLibrary());
            vornik::Engine::create<demo::DemoGame>();
            vornik::VNK::screen->set_scale(2);
        });
    });
}
