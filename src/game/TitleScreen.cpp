/*
 * Runs the title sequence as a chain of tweens and timers. The constructor places the pictures,
 * starts the logo's drop and schedules the text slides and the blinking call; each scheduled step
 * starts the next movement or changes _state. update watches for a start input and acts on _state.
 * In STATE_TITLE it slides the title out and schedules the instructions. In STATE_INSTRUCTIONS it
 * adds a covering wipe whose completion leads, after a short wait, to a PlayScene of the same
 * screen size. Starts in other states are ignored.
 */
#include "game/TitleScreen.h"

#include "game/PlayScene.h"
#include "game/TransitionEntity.h"
#include "platform/Event.h"
#include "vornik/Sfx.h"
#include "vornik/TweenOptions.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Image.h"
#include "vornik/tweens/misc/Alarm.h"
#include "vornik/tweens/misc/MultiVarTween.h"
#include "vornik/utils/Ease.h"
#include "vornik/utils/Input.h"
#include "vornik/utils/Key.h"
#include "vornik/utils/XBOX_GAMEPAD.h"

using vornik::VNK;
using vornik::graphics::Image;
using vornik::utils::Ease;

namespace {

// Where the pictures rest and where they wait off screen.
constexpr double kLogoX = 4, kLogoAbove = -299, kLogoDown = 4;
constexpr double kTextY = 305;
constexpr double kJamOut = -118, kJamIn = 0;
constexpr double kAuthorOut = 352, kAuthorIn = 142;
constexpr double kInstructionsAbove = -256;
constexpr double kPressStartX = 178, kPressStartY = 128, kPressStartLowY = 300;

/// Start (button 4) starts a game; the game's own gamepad layout fires on its A.
constexpr int kStartButton = vornik::utils::XBOX_GAMEPAD::START_BUTTON;
constexpr int kPads = 4;

void playSelect() { vornik::Sfx("audio/select.ogg").play(); }

}  // namespace

TitleScreen::TitleScreen(ScreenSize screen) : _screen(screen) {
    _titleBg = std::make_shared<vornik::graphics::Backdrop>("graphics/titleBg.png", true, true);
    _titleBg->scrollX = 1;
    addGraphic(_titleBg, 0, 0, 0);

    _logo = std::make_shared<vornik::Entity>(kLogoX, kLogoAbove, std::make_shared<Image>("graphics/titleLogo.png"));
    add(_logo);
    // Timeline from construction: the logo drops over 2 s, the author text slides in at 1.0 s and
    // the jam text at 1.5 s, each over 1.5 s. The call appears, and start is accepted, at 2.5 s.
    move(_logo, "y", kLogoDown, 2.0, Ease::expoOut);

    _jamText = std::make_shared<vornik::Entity>(kJamOut, kTextY, std::make_shared<Image>("graphics/titleJam.png"));
    add(_jamText);
    // This timer belongs to the jam text entity, so it runs as that entity is updated.
    wait(*_jamText, 1.5, &TitleScreen::moveInJamText);

    _authorText =
        std::make_shared<vornik::Entity>(kAuthorOut, kTextY, std::make_shared<Image>("graphics/titleAuthors.png"));
    add(_authorText);
    wait(*_authorText, 1.0, &TitleScreen::moveInAuthorText);

    _pressStart = std::make_shared<vornik::graphics::Spritemap>("graphics/pressStart.png", 155, 32);
    _pressStart->add("flash", {0, 0, 1}, 1, true);
    _pressStart->add("show", {1}, 6, false);
    _pressStart->add("hide", {1}, 6, false);
    // Stays hidden until showStartText switches to the blinking animation.
    _pressStart->play("hide");
    wait(*this, 2.5, &TitleScreen::showStartText);
    _pressStartEntity = std::make_shared<vornik::Entity>(kPressStartX, kPressStartY, _pressStart);
    add(_pressStartEntity);

    auto instructions = std::make_shared<Image>("graphics/instructions.png");
    // Centred across the screen: on a 352-pixel-wide screen, a picture 300 wide gets x = 26.
    _instructions = std::make_shared<vornik::Entity>((_screen.width - instructions->get_width()) * 0.5,
                                                     kInstructionsAbove, instructions);
    add(_instructions);
}

void TitleScreen::move(const vornik::EntityPtr& e, const char* member, double to, double seconds,
                       const vornik::utils::EaseFunction& ease) {
    // Names the member to tween, such as "y" for the logo's drop.
    const vornik::tweens::misc::Record target{{member, to}};
    vornik::TweenOptions options;
    options.ease = ease;
    VNK::tween(e, &target, seconds, &options);
}

void TitleScreen::wait(vornik::Tweener& on, double seconds, Step step) {
    // Timers live on this scene or on its entities, which only this scene updates: `this` outlives them.
    on.addTween(std::make_shared<vornik::tweens::misc::Alarm>(
                    seconds, [this, step](platform::Event&) { (this->*step)(); }, vornik::TweenType::OneShot),
                true);
}

void TitleScreen::update() {
    Scene::update();
    // Moves the background half a pixel right each frame.
    _titleBg->set_x(_titleBg->get_x() + 0.5);

    using vornik::utils::Input;
    bool start = false;
    // Any of pads 0 to 3 can start, and the loop stops at the first pad whose Start went down this
    // frame. Enter counts when released, not when pressed.
    for (int pad = 0; pad < kPads && !start; ++pad) start = Input::joystick(pad).pressed(kStartButton);
    if (!start) start = Input::released(vornik::utils::Key::ENTER);
    if (!start) return;

    switch (_state) {
        case STATE_TITLE:
            playSelect();
            // Changed at once, so further starts are ignored until instructionsAreIn sets
            // STATE_INSTRUCTIONS.
            _state = STATE_TITLE_TRANSITION;
            move(_logo, "y", kLogoAbove, 1.0, Ease::quadIn);
            move(_jamText, "x", kJamOut, 1.0, Ease::quadIn);
            move(_authorText, "x", kAuthorOut, 1.0, Ease::quadIn);
            wait(*this, 0.4, &TitleScreen::showInstructions);
            _pressStart->play("hide");
            break;
        case STATE_INSTRUCTIONS:
            // An 8 by 8 covering wipe over 1 s; its completion waits 0.25 s more before the arena
            // replaces this scene.
            add(std::make_shared<TransitionEntity>(_screen, 8, 8, true, 1.0, [this] { waitToPlayState(); }));
            playSelect();
            break;
        default: break;
    }
}

void TitleScreen::moveInJamText() { move(_jamText, "x", kJamIn, 1.5, Ease::expoOut); }

void TitleScreen::moveInAuthorText() { move(_authorText, "x", kAuthorIn, 1.5, Ease::expoOut); }

void TitleScreen::showStartText() {
    _pressStart->play("flash");
    // Start has been ignored until this point, in STATE_ENTER.
    _state = STATE_TITLE;
}

void TitleScreen::showInstructions() {
    move(_instructions, "y", 0, 1.5, Ease::expoOut);
    // The state changes 1.0 s into the 1.5 s drop, so start works before the instructions have
    // fully settled.
    wait(*this, 1.0, &TitleScreen::instructionsAreIn);
}

void TitleScreen::instructionsAreIn() {
    // Moves the call from its spot beside the title to a low, centred one under the instructions.
    _pressStartEntity->x = (_screen.width - _pressStart->get_width()) * 0.5;
    _pressStartEntity->y = kPressStartLowY;
    _pressStart->play("flash");
    _state = STATE_INSTRUCTIONS;
}

void TitleScreen::waitToPlayState() { wait(*this, 0.25, &TitleScreen::toPlayState); }

// The new scene gets the same screen size.
void TitleScreen::toPlayState() { VNK::set_scene(std::make_shared<PlayScene>(_screen)); }

const vornik::MemberTable& TitleScreen::members() const {
    using M = vornik::Members<TitleScreen>;
    // A shared static table extending Scene's; _state is listed as a constant entry.
    static const vornik::MemberTable table = Scene::members().with({
        M::object("_titleBg", &TitleScreen::_titleBg),
        M::object("_logo", &TitleScreen::_logo),
        M::object("_jamText", &TitleScreen::_jamText),
        M::object("_authorText", &TitleScreen::_authorText),
        M::object("_pressStart", &TitleScreen::_pressStart),
        M::object("_pressStartEntity", &TitleScreen::_pressStartEntity),
        M::object("_instructions", &TitleScreen::_instructions),
        M::constant("_state", &TitleScreen::_state),
    });
    return table;
}
