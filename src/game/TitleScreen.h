#pragma once
// The scene the game opens on.

#include <string>

#include "vornik/Scene.h"

class TitleScreen : public vornik::Scene {
public:
    static constexpr const char* CLASS_PATH = "TitleScreen";

    std::string classPath() const override { return CLASS_PATH; }
};
