// The engine's classes of statics: their statics read, and written where
// they are variables, by name; and the abstracts, with their static functions.

#include <optional>
#include <string>
#include <vector>

#include "platform/BlendMode.h"
#include "vornik/Classes.h"
#include "vornik/Entity.h"
#include "vornik/Graphic.h"
#include "vornik/VNK.h"
#include "vornik/graphics/Text.h"
#include "vornik/graphics/atlas/AtlasData.h"
#include "vornik/math/Vector.h"
#include "vornik/tweens/TweenEvent.h"
#include "vornik/utils/BundloInfo.h"
#include "vornik/utils/Draw.h"
#include "vornik/utils/Ease.h"
#include "vornik/utils/Gesture.h"
#include "vornik/utils/Input.h"
#include "vornik/utils/Key.h"
#include "vornik/utils/OUYA_GAMEPAD.h"
#include "vornik/utils/PS3_GAMEPAD.h"
#include "vornik/utils/XBOX_GAMEPAD.h"

namespace vornik {

namespace {

using M = Members<Statics>;

// Lists the Xbox pad's buttons, d-pad directions, stick axes and triggers under their own names.
// Each entry binds a name to the address of a static member of the pad type.
ClassInfo xboxGamepad() {
    using G = utils::XBOX_GAMEPAD;
    // The table is a function-local static: it is built on the first call and kept for the life of
    // the program. That way the table passed to `staticsClass` outlives every caller, and later
    // calls reuse the same table rather than building a new one.
    static const MemberTable table({
        M::constant("A_BUTTON", &G::A_BUTTON),
        M::constant("B_BUTTON", &G::B_BUTTON),
        M::constant("X_BUTTON", &G::X_BUTTON),
        M::constant("Y_BUTTON", &G::Y_BUTTON),
        M::constant("LB_BUTTON", &G::LB_BUTTON),
        M::constant("RB_BUTTON", &G::RB_BUTTON),
        M::constant("BACK_BUTTON", &G::BACK_BUTTON),
        M::constant("START_BUTTON", &G::START_BUTTON),
        M::constant("LEFT_ANALOGUE_BUTTON", &G::LEFT_ANALOGUE_BUTTON),
        M::constant("RIGHT_ANALOGUE_BUTTON", &G::RIGHT_ANALOGUE_BUTTON),
        M::constant("XBOX_BUTTON", &G::XBOX_BUTTON),
        M::constant("DPAD_UP", &G::DPAD_UP),
        M::constant("DPAD_DOWN", &G::DPAD_DOWN),
        M::constant("DPAD_LEFT", &G::DPAD_LEFT),
        M::constant("DPAD_RIGHT", &G::DPAD_RIGHT),
        M::constant("LEFT_ANALOGUE_X", &G::LEFT_ANALOGUE_X),
        M::constant("LEFT_ANALOGUE_Y", &G::LEFT_ANALOGUE_Y),
        M::constant("RIGHT_ANALOGUE_X", &G::RIGHT_ANALOGUE_X),
        M::constant("RIGHT_ANALOGUE_Y", &G::RIGHT_ANALOGUE_Y),
        M::constant("LEFT_TRIGGER", &G::LEFT_TRIGGER),
        M::constant("RIGHT_TRIGGER", &G::RIGHT_TRIGGER),
    });
    return staticsClass("com.vornik.utils.XBOX_GAMEPAD", table);
}

// The PS3 table uses the same layout. It lists only the left stick's axes, and it adds a pressure
// value for each of the four face buttons.
ClassInfo ps3Gamepad() {
    using G = utils::PS3_GAMEPAD;
    static const MemberTable table({
        M::constant("TRIANGLE_BUTTON", &G::TRIANGLE_BUTTON),
        M::constant("CIRCLE_BUTTON", &G::CIRCLE_BUTTON),
        M::constant("X_BUTTON", &G::X_BUTTON),
        M::constant("SQUARE_BUTTON", &G::SQUARE_BUTTON),
        M::constant("L1_BUTTON", &G::L1_BUTTON),
        M::constant("R1_BUTTON", &G::R1_BUTTON),
        M::constant("L2_BUTTON", &G::L2_BUTTON),
        M::constant("R2_BUTTON", &G::R2_BUTTON),
        M::constant("SELECT_BUTTON", &G::SELECT_BUTTON),
        M::constant("START_BUTTON", &G::START_BUTTON),
        M::constant("PS_BUTTON", &G::PS_BUTTON),
        M::constant("LEFT_ANALOGUE_BUTTON", &G::LEFT_ANALOGUE_BUTTON),
        M::constant("RIGHT_ANALOGUE_BUTTON", &G::RIGHT_ANALOGUE_BUTTON),
        M::constant("DPAD_UP", &G::DPAD_UP),
        M::constant("DPAD_DOWN", &G::DPAD_DOWN),
        M::constant("DPAD_LEFT", &G::DPAD_LEFT),
        M::constant("DPAD_RIGHT", &G::DPAD_RIGHT),
        M::constant("LEFT_ANALOGUE_X", &G::LEFT_ANALOGUE_X),
        M::constant("LEFT_ANALOGUE_Y", &G::LEFT_ANALOGUE_Y),
        M::constant("TRIANGLE_BUTTON_PRESSURE", &G::TRIANGLE_BUTTON_PRESSURE),
        M::constant("CIRCLE_BUTTON_PRESSURE", &G::CIRCLE_BUTTON_PRESSURE),
        M::constant("X_BUTTON_PRESSURE", &G::X_BUTTON_PRESSURE),
        M::constant("SQUARE_BUTTON_PRESSURE", &G::SQUARE_BUTTON_PRESSURE),
    });
    return staticsClass("com.vornik.utils.PS3_GAMEPAD", table);
}

// The OUYA table lists the triggers twice: as the buttons LEFT_TRIGGER_BUTTON and
// RIGHT_TRIGGER_BUTTON, and as the values LEFT_TRIGGER and RIGHT_TRIGGER.
ClassInfo ouyaGamepad() {
    using G = utils::OUYA_GAMEPAD;
    static const MemberTable table({
        M::constant("O_BUTTON", &G::O_BUTTON),
        M::constant("U_BUTTON", &G::U_BUTTON),
        M::constant("Y_BUTTON", &G::Y_BUTTON),
        M::constant("A_BUTTON", &G::A_BUTTON),
        M::constant("LB_BUTTON", &G::LB_BUTTON),
        M::constant("RB_BUTTON", &G::RB_BUTTON),
        M::constant("BACK_BUTTON", &G::BACK_BUTTON),
        M::constant("START_BUTTON", &G::START_BUTTON),
        M::constant("LEFT_ANALOGUE_BUTTON", &G::LEFT_ANALOGUE_BUTTON),
        M::constant("RIGHT_ANALOGUE_BUTTON", &G::RIGHT_ANALOGUE_BUTTON),
        M::constant("LEFT_TRIGGER_BUTTON", &G::LEFT_TRIGGER_BUTTON),
        M::constant("RIGHT_TRIGGER_BUTTON", &G::RIGHT_TRIGGER_BUTTON),
        M::constant("DPAD_UP", &G::DPAD_UP),
        M::constant("DPAD_DOWN", &G::DPAD_DOWN),
        M::constant("DPAD_LEFT", &G::DPAD_LEFT),
        M::constant("DPAD_RIGHT", &G::DPAD_RIGHT),
        M::constant("HOME_BUTTON", &G::HOME_BUTTON),
        M::constant("LEFT_ANALOGUE_X", &G::LEFT_ANALOGUE_X),
        M::constant("LEFT_ANALOGUE_Y", &G::LEFT_ANALOGUE_Y),
        M::constant("RIGHT_ANALOGUE_X", &G::RIGHT_ANALOGUE_X),
        M::constant("RIGHT_ANALOGUE_Y", &G::RIGHT_ANALOGUE_Y),
        M::constant("LEFT_TRIGGER", &G::LEFT_TRIGGER),
        M::constant("RIGHT_TRIGGER", &G::RIGHT_TRIGGER),
    });
    return staticsClass("com.vornik.utils.OUYA_GAMEPAD", table);
}

// This class holds package metadata statics. Tags, contributors, install and dependencies are
// registered with `M::object`, and the other six with `M::constant`.
ClassInfo bundloInfo() {
    using B = utils::BundloInfo;
    static const MemberTable table({
        M::constant("name", &B::name),
        M::constant("license", &B::license),
        M::object("tags", &B::tags),
        M::constant("description", &B::description),
        M::object("contributors", &B::contributors),
        M::constant("releasenote", &B::releasenote),
        M::constant("version", &B::version),
        M::constant("url", &B::url),
        M::object("install", &B::install),
        M::object("dependencies", &B::dependencies),
    });
    return staticsClass("com.vornik.utils.BundloInfo", table);
}

// A class with no statics still needs a table. It is declared static for the same lifetime reason
// as the others, so the class is listed with no members.
ClassInfo bundloInfoBuilder() {
    static const MemberTable none({});
    return staticsClass("com.vornik.utils.BundloInfoBuilder", none);
}

// The three tween events are registered with `M::field`, whereas the gamepad, key and gesture-kind
// tables use `M::constant`.
ClassInfo tweenEvent() {
    using E = tweens::TweenEvent;
    static const MemberTable table({
        M::field("START", &E::START),
        M::field("UPDATE", &E::UPDATE),
        M::field("FINISH", &E::FINISH),
    });
    return staticsClass("com.vornik.tweens.TweenEvent", table);
}

// Key codes by name: ANY, the arrows and editing keys, the brackets and tilde, the letters A to Z,
// F1 to F15, the top-row digits and the numeric pad. The order of entries is the order of the
// listing.
ClassInfo key() {
    using K = utils::Key;
    static const MemberTable table({
        M::constant("ANY", &K::ANY),
        M::constant("LEFT", &K::LEFT),
        M::constant("UP", &K::UP),
        M::constant("RIGHT", &K::RIGHT),
        M::constant("DOWN", &K::DOWN),
        M::constant("ENTER", &K::ENTER),
        M::constant("COMMAND", &K::COMMAND),
        M::constant("CONTROL", &K::CONTROL),
        M::constant("SPACE", &K::SPACE),
        M::constant("SHIFT", &K::SHIFT),
        M::constant("BACKSPACE", &K::BACKSPACE),
        M::constant("CAPS_LOCK", &K::CAPS_LOCK),
        M::constant("DELETE", &K::DELETE),
        M::constant("END", &K::END),
        M::constant("ESCAPE", &K::ESCAPE),
        M::constant("HOME", &K::HOME),
        M::constant("INSERT", &K::INSERT),
        M::constant("TAB", &K::TAB),
        M::constant("PAGE_DOWN", &K::PAGE_DOWN),
        M::constant("PAGE_UP", &K::PAGE_UP),
        M::constant("LEFT_SQUARE_BRACKET", &K::LEFT_SQUARE_BRACKET),
        M::constant("RIGHT_SQUARE_BRACKET", &K::RIGHT_SQUARE_BRACKET),
        M::constant("TILDE", &K::TILDE),
        M::constant("A", &K::A),
        M::constant("B", &K::B),
        M::constant("C", &K::C),
        M::constant("D", &K::D),
        M::constant("E", &K::E),
        M::constant("F", &K::F),
        M::constant("G", &K::G),
        M::constant("H", &K::H),
        M::constant("I", &K::I),
        M::constant("J", &K::J),
        M::constant("K", &K::K),
        M::constant("L", &K::L),
        M::constant("M", &K::M),
        M::constant("N", &K::N),
        M::constant("O", &K::O),
        M::constant("P", &K::P),
        M::constant("Q", &K::Q),
        M::constant("R", &K::R),
        M::constant("S", &K::S),
        M::constant("T", &K::T),
        M::constant("U", &K::U),
        M::constant("V", &K::V),
        M::constant("W", &K::W),
        M::constant("X", &K::X),
        M::constant("Y", &K::Y),
        M::constant("Z", &K::Z),
        M::constant("F1", &K::F1),
        M::constant("F2", &K::F2),
        M::constant("F3", &K::F3),
        M::constant("F4", &K::F4),
        M::constant("F5", &K::F5),
        M::constant("F6", &K::F6),
        M::constant("F7", &K::F7),
        M::constant("F8", &K::F8),
        M::constant("F9", &K::F9),
        M::constant("F10", &K::F10),
        M::constant("F11", &K::F11),
        M::constant("F12", &K::F12),
        M::constant("F13", &K::F13),
        M::constant("F14", &K::F14),
        M::constant("F15", &K::F15),
        M::constant("DIGIT_0", &K::DIGIT_0),
        M::constant("DIGIT_1", &K::DIGIT_1),
        M::constant("DIGIT_2", &K::DIGIT_2),
        M::constant("DIGIT_3", &K::DIGIT_3),
        M::constant("DIGIT_4", &K::DIGIT_4),
        M::constant("DIGIT_5", &K::DIGIT_5),
        M::constant("DIGIT_6", &K::DIGIT_6),
        M::constant("DIGIT_7", &K::DIGIT_7),
        M::constant("DIGIT_8", &K::DIGIT_8),
        M::constant("DIGIT_9", &K::DIGIT_9),
        M::constant("NUMPAD_0", &K::NUMPAD_0),
        M::constant("NUMPAD_1", &K::NUMPAD_1),
        M::constant("NUMPAD_2", &K::NUMPAD_2),
        M::constant("NUMPAD_3", &K::NUMPAD_3),
        M::constant("NUMPAD_4", &K::NUMPAD_4),
        M::constant("NUMPAD_5", &K::NUMPAD_5),
        M::constant("NUMPAD_6", &K::NUMPAD_6),
        M::constant("NUMPAD_7", &K::NUMPAD_7),
        M::constant("NUMPAD_8", &K::NUMPAD_8),
        M::constant("NUMPAD_9", &K::NUMPAD_9),
        M::constant("NUMPAD_ADD", &K::NUMPAD_ADD),
        M::constant("NUMPAD_DECIMAL", &K::NUMPAD_DECIMAL),
        M::constant("NUMPAD_DIVIDE", &K::NUMPAD_DIVIDE),
        M::constant("NUMPAD_ENTER", &K::NUMPAD_ENTER),
        M::constant("NUMPAD_MULTIPLY", &K::NUMPAD_MULTIPLY),
        M::constant("NUMPAD_SUBTRACT", &K::NUMPAD_SUBTRACT),
    });
    return staticsClass("com.vornik.utils.Key", table);
}

// Easing statics come in three kinds. The constants B1 to B6 are bound directly. PI, PI2 and EL
// are read through getter functions with `M::property`. The easing functions themselves are
// objects, each in an In, Out and InOut form.
ClassInfo ease() {
    using E = utils::Ease;
    static const MemberTable table({
        M::constant("B1", &E::B1),
        M::constant("B2", &E::B2),
        M::constant("B3", &E::B3),
        M::constant("B4", &E::B4),
        M::constant("B5", &E::B5),
        M::constant("B6", &E::B6),
        M::property("PI", &E::get_PI),
        M::property("PI2", &E::get_PI2),
        M::property("EL", &E::get_EL),
        M::object("quadIn", &E::quadIn),
        M::object("quadOut", &E::quadOut),
        M::object("quadInOut", &E::quadInOut),
        M::object("cubeIn", &E::cubeIn),
        M::object("cubeOut", &E::cubeOut),
        M::object("cubeInOut", &E::cubeInOut),
        M::object("quartIn", &E::quartIn),
        M::object("quartOut", &E::quartOut),
        M::object("quartInOut", &E::quartInOut),
        M::object("quintIn", &E::quintIn),
        M::object("quintOut", &E::quintOut),
        M::object("quintInOut", &E::quintInOut),
        M::object("sineIn", &E::sineIn),
        M::object("sineOut", &E::sineOut),
        M::object("sineInOut", &E::sineInOut),
        M::object("bounceIn", &E::bounceIn),
        M::object("bounceOut", &E::bounceOut),
        M::object("bounceInOut", &E::bounceInOut),
        M::object("circIn", &E::circIn),
        M::object("circOut", &E::circOut),
        M::object("circInOut", &E::circInOut),
        M::object("expoIn", &E::expoIn),
        M::object("expoOut", &E::expoOut),
        M::object("expoInOut", &E::expoInOut),
        M::object("backIn", &E::backIn),
        M::object("backOut", &E::backOut),
        M::object("backInOut", &E::backInOut),
    });
    return staticsClass("com.vornik.utils.Ease", table);
}

// Drawing state: the blend mode is computed afresh on each read, while the target, camera,
// graphics and rectangle are bound to their members directly.
ClassInfo draw() {
    using D = utils::Draw;
    static const MemberTable table({
        M::custom("blend",
                  [](const Statics&, bool) -> MemberValue {
                      // When `D::blend` is set, its name from `platform::blendModeName` is
                      // returned as text; otherwise an empty MemberValue is returned. The Statics
                      // and bool parameters are not used.
                      return D::blend ? MemberValue(std::string(platform::blendModeName(*D::blend))) : MemberValue();
                  }),
        M::object("_target", &D::_target),
        M::object("_camera", &D::_camera),
        M::object("_graphics", &D::_graphics),
        M::object("_rect", &D::_rect),
    });
    return staticsClass("com.vornik.utils.Draw", table);
}

// Gesture kinds are constants, while the two times, the dead zone, the enabled flag and `_lastTap`
// are fields. The current mode is computed on each read, and the gesture collection is bound as an
// object.
ClassInfo gesture() {
    using G = utils::Gesture;
    static const MemberTable table({
        M::constant("TAP", &G::TAP),
        M::constant("DOUBLE_TAP", &G::DOUBLE_TAP),
        M::constant("LONG_PRESS", &G::LONG_PRESS),
        M::constant("MOVE", &G::MOVE),
        M::constant("PINCH", &G::PINCH),
        M::constant("TWO_FINGER_TAP", &G::TWO_FINGER_TAP),
        M::field("longPressTime", &G::longPressTime),
        M::field("doubleTapTime", &G::doubleTapTime),
        M::field("deadZone", &G::deadZone),
        M::field("enabled", &G::enabled),
        M::custom("mode",
                  [](const Statics&, bool) -> MemberValue {
                      // The mode is reported as its `toString` text when it is set, and as an
                      // empty MemberValue otherwise.
                      return G::mode ? MemberValue(toString(*G::mode)) : MemberValue();
                  }),
        M::object("gestures", &G::gestures),
        M::field("_lastTap", &G::_lastTap),
    });
    return staticsClass("com.vornik.utils.Gesture", table);
}

// The abstracts: types over another value (an Either, a point, an atlas
// data) whose class holds their conversions and operations as static
// functions, each listed and read as null; those that are constructors here
// are kept in the listing only.

ClassInfo imageType() {
    using T = ImageType;
    // ImageType's four conversions, one from text and one from each handle kind that imageSource
    // in EngineClasses.cpp accepts, are objects, as is `get_type`; `_new` goes through
    // `M::listingOnly`.
    static const MemberTable table({
        M::object("fromString", &T::fromString),
        M::object("fromBitmapData", &T::fromBitmapData),
        M::object("fromTileAtlas", &T::fromTileAtlas),
        M::object("fromAtlasRegion", &T::fromAtlasRegion),
        M::listingOnly("_new"),
        M::object("get_type", &T::get_type),
    });
    return staticsClass("com.vornik._Graphic.ImageType", table);
}

// TileType mirrors ImageType without the conversion from an atlas region.
ClassInfo tileType() {
    using T = TileType;
    static const MemberTable table({
        M::object("fromString", &T::fromString),
        M::object("fromBitmapData", &T::fromBitmapData),
        M::object("fromTileAtlas", &T::fromTileAtlas),
        M::listingOnly("_new"),
        M::object("get_type", &T::get_type),
    });
    return staticsClass("com.vornik._Graphic.TileType", table);
}

// Unlike the two tables above, SolidType registers `_new` as an object, next to `fromLeft`,
// `fromRight` and `get_type`.
ClassInfo solidType() {
    using T = SolidType;
    static const MemberTable table({
        M::object("fromLeft", &T::fromLeft),
        M::object("fromRight", &T::fromRight),
        M::object("_new", &T::_new),
        M::object("get_type", &T::get_type),
    });
    return staticsClass("com.vornik._Entity.SolidType", table);
}

// Position's three constructors, `_new`, `fromObject` and `fromEntity`, go through
// `M::listingOnly`, while its two getters and two setters are objects.
ClassInfo position() {
    using T = VNK::Position;
    static const MemberTable table({
        M::listingOnly("_new"),
        M::listingOnly("fromObject"),
        M::listingOnly("fromEntity"),
        M::object("get_x", &T::get_x),
        M::object("get_y", &T::get_y),
        M::object("set_x", &T::set_x),
        M::object("set_y", &T::set_y),
    });
    return staticsClass("com.vornik._VNK.Position", table);
}

// StyleType's `_new` goes through `M::listingOnly`. It sits between the conversions to and from a
// text format and those from text options and from a dynamic value.
ClassInfo styleType() {
    using T = graphics::StyleType;
    static const MemberTable table({
        M::object("fromTextFormat", &T::fromTextFormat),
        M::object("toTextformat", &T::toTextformat),
        M::listingOnly("_new"),
        M::object("fromTextOptions", &T::fromTextOptions),
        M::object("fromDynamic", &T::fromDynamic),
    });
    return staticsClass("com.vornik.graphics._Text.StyleType", table);
}

// AtlasDataType registers `_new` as an object, together with conversions from text, a bitmap and
// atlas data, and one back to atlas data.
ClassInfo atlasDataType() {
    using T = graphics::atlas::AtlasDataType;
    static const MemberTable table({
        M::object("fromString", &T::fromString),
        M::object("fromBitmapData", &T::fromBitmapData),
        M::object("fromAtlasData", &T::fromAtlasData),
        M::object("toAtlasData", &T::toAtlasData),
        M::object("_new", &T::_new),
    });
    return staticsClass("com.vornik.graphics.atlas._AtlasData.AtlasDataType", table);
}

// InputType lists only its two conversions, `fromLeft` and `fromRight`.
ClassInfo inputType() {
    using T = utils::InputType;
    static const MemberTable table({
        M::object("fromLeft", &T::fromLeft),
        M::object("fromRight", &T::fromRight),
    });
    return staticsClass("com.vornik.utils._Input.InputType", table);
}

// Vector registers each of its functions as an object, `_new` included. These are conversions to
// and from a point, the x and y accessors, dot and cross products, invert, rotate and normalize,
// length and angle getters, and arithmetic with vectors and scalars.
ClassInfo vector() {
    using V = math::Vector;
    static const MemberTable table({
        M::object("_new", &V::_new),
        M::object("fromPoint", &V::fromPoint),
        M::object("toPoint", &V::toPoint),
        M::object("get_x", &V::get_x),
        M::object("get_y", &V::get_y),
        M::object("set_x", &V::set_x),
        M::object("set_y", &V::set_y),
        M::object("dot", &V::dot),
        M::object("cross", &V::cross),
        M::object("invert", &V::invert),
        M::object("rotate", &V::rotate),
        M::object("normalize", &V::normalize),
        M::object("get_squareLength", &V::get_squareLength),
        M::object("get_length", &V::get_length),
        M::object("get_angle", &V::get_angle),
        M::object("get_unit", &V::get_unit),
        M::object("add", &V::add),
        M::object("sub", &V::sub),
        M::object("scalar_mult", &V::scalar_mult),
        M::object("scalar_divide", &V::scalar_divide),
    });
    return staticsClass("com.vornik.math.Vector", table);
}

}  // namespace

// Returns the statics classes in a fixed order; `engineClasses` appends them after its own
// classes.
std::vector<ClassInfo> engineStaticsClasses() {
    // VNK and Input are given a function that calls their `members()` each time it runs, instead
    // of a table built in this file; the other eighteen classes come from the tables above.
    return {
        staticsClass("com.vornik.VNK", []() -> Reflectable& { return *VNK::members(); }),
        tweenEvent(),
        key(),
        staticsClass("com.vornik.utils.Input", []() -> Reflectable& { return *utils::Input::members(); }),
        gesture(),
        xboxGamepad(),
        ps3Gamepad(),
        ouyaGamepad(),
        bundloInfo(),
        bundloInfoBuilder(),
        ease(),
        draw(),
        imageType(),
        tileType(),
        solidType(),
        position(),
        styleType(),
        atlasDataType(),
        inputType(),
        vector(),
    };
}

}  // namespace vornik
