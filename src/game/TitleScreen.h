#pragma once
// The scene the game opens on: a drifting background, a logo that drops in,
// two text pictures that slide in from the sides and a blinking call to
// press Enter or Start. The first start (Enter let go, or Start on one of the pads 0 to 3)
// slides the title away and drops the instructions in; the next covers the
// screen with the wipe and goes on to the arena.

#include <memory>
#include <string>

#include "game/ScreenSize.h"
#include "vornik/Entity.h"
#include "vornik/Scene.h"
#include "vornik/graphics/Backdrop.h"
#include "vornik/graphics/Spritemap.h"
#include "vornik/utils/Ease.h"

class TitleScreen : public vornik::Scene {
public:
    static constexpr const char* CLASS_PATH = "TitleScreen";

    /// The title is coming in; start is ignored.
    static constexpr int STATE_ENTER = 0;
    /// The title is complete; start leads to the instructions.
    static constexpr int STATE_TITLE = 1;
    /// The title is sliding out; start is ignored.
    static constexpr int STATE_TITLE_TRANSITION = 2;
    /// The instructions are shown; start leads to the arena.
    static constexpr int STATE_INSTRUCTIONS = 3;

    /// The title over a screen of that size; the arena it leads to gets the same size.
    explicit TitleScreen(ScreenSize screen);

    void update() override;

    // The steps of the sequence, each run at the end of a tween.
    virtual void moveInJamText();
    virtual void moveInAuthorText();
    virtual void showStartText();
    virtual void showInstructions();
    virtual void instructionsAreIn();
    virtual void waitToPlayState();
    virtual void toPlayState();

    int state() const { return _state; }

    std::string classPath() const override { return CLASS_PATH; }
    const vornik::MemberTable& members() const override;

private:
    using Step = void (TitleScreen::*)();

    /// Moves a member of e to a value over the seconds, along the ease.
    void move(const vornik::EntityPtr& e, const char* member, double to, double seconds,
              const vornik::utils::EaseFunction& ease);
    /// Runs step after the seconds, timed by `on` (advanced while it is updated).
    void wait(vornik::Tweener& on, double seconds, Step step);

    std::shared_ptr<vornik::graphics::Backdrop> _titleBg;
    vornik::EntityPtr _logo;
    vornik::EntityPtr _jamText;
    vornik::EntityPtr _authorText;
    std::shared_ptr<vornik::graphics::Spritemap> _pressStart;
    vornik::EntityPtr _pressStartEntity;
    vornik::EntityPtr _instructions;
    int _state = STATE_ENTER;
    ScreenSize _screen;
};
