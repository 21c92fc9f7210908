#include "game/ApplicationMain.h"

#include <memory>

#include "game/DefaultAssetLibrary.h"
#include "game/GameClasses.h"
#include "game/Main.h"
#include "platform/Assets.h"
#include "platform/Lib.h"

platform::WindowConfig ApplicationMain::windowConfig() {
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
    return config;
}

int ApplicationMain::main(const Create& create) {
    registerGameClasses();
    return create(windowConfig(), start);
}

void ApplicationMain::start() {
    using namespace platform;
    Stage& stage = *Lib::current().stage();
    stage.align = StageAlign::TOP_LEFT;
    stage.scaleMode = StageScaleMode::NO_SCALE;
    try {
        System::setCwd(System::programDirectory());
    } catch (...) {
        // Assets are then looked for in the directory the program started in.
    }
    // The library is made on the first asset request, after the directory change.
    Assets::setDefaultLibraryFactory([] { return std::make_shared<DefaultAssetLibrary>(); });
    Main::main();
}
