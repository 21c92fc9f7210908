// The engine's classes by name: each with its constructor's argument list, or
// with its statics (see Classes.h for how arguments are given).

#include <optional>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Sound.h"
#include "platform/TextField.h"
#include "platform/geom.h"
#include "vornik/Classes.h"
#include "vornik/Engine.h"
#include "vornik/Entity.h"
#include "vornik/Graphic.h"
#include "vornik/Mask.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/Sfx.h"
#include "vornik/Tween.h"
#include "vornik/TweenType.h"
#include "vornik/Tweener.h"
#include "vornik/VNK.h"
#include "vornik/debug/Console.h"
#include "vornik/debug/LayerLabel.h"
#include "vornik/debug/LayerList.h"
#include "vornik/debug/MaskLabel.h"
#include "vornik/debug/VisibleLabel.h"
#include "vornik/graphics/Animation.h"
#include "vornik/graphics/Backdrop.h"
#include "vornik/graphics/Canvas.h"
#include "vornik/graphics/Graphiclist.h"
#include "vornik/graphics/Image.h"
#include "vornik/graphics/Spritemap.h"
#include "vornik/graphics/Text.h"
#include "vornik/graphics/Tilemap.h"
#include "vornik/graphics/atlas/Atlas.h"
#include "vornik/graphics/atlas/AtlasData.h"
#include "vornik/graphics/atlas/AtlasRegion.h"
#include "vornik/graphics/atlas/TextureAtlas.h"
#include "vornik/graphics/atlas/TileAtlas.h"
#include "vornik/masks/Circle.h"
#include "vornik/masks/Grid.h"
#include "vornik/masks/Hitbox.h"
#include "vornik/masks/Masklist.h"
#include "vornik/masks/Pixelmask.h"
#include "vornik/masks/Polygon.h"
#include "vornik/masks/SlopedGrid.h"
#include "vornik/tmx/TmxEntity.h"
#include "vornik/tmx/TmxMap.h"
#include "vornik/tweens/TweenEvent.h"
#include "vornik/tweens/misc/Alarm.h"
#include "vornik/tweens/misc/MultiVarTween.h"
#include "vornik/utils/BundloInfo.h"
#include "vornik/utils/Ease.h"
#include "vornik/utils/GestureType.h"
#include "vornik/utils/Joystick.h"
#include "vornik/utils/OUYA_GAMEPAD.h"
#include "vornik/utils/PS3_GAMEPAD.h"
#include "vornik/utils/Touch.h"
#include "vornik/utils/XBOX_GAMEPAD.h"

namespace vornik {

namespace {

using namespace classarg;
using platform::BitmapData;
using Bitmap = std::shared_ptr<BitmapData>;
using Instance = std::shared_ptr<Reflectable>;
using Callback = std::function<void()>;

/// An enumeration argument: its case name, or a value of it.
template <class E>
E enumeration(const ClassArgs& a, std::size_t i, E fallback, E (*byName)(std::string_view, std::size_t)) {
    if (const std::string* name = text(a, i)) {
        try {
            return byName(*name, 0);
        } catch (const std::runtime_error&) {
            throw Invalid{i};
        }
    }
    return get<E>(a, i, fallback);
}

/// The first of the handle types Hs that argument i holds, converted by `make`.
template <class R, class H, class... Hs, class Make>
std::optional<R> firstHandle(const ClassArgs& a, std::size_t i, Make make) {
    if (i < a.size() && a[i].object().has_value()) {
        if constexpr (SharedReflectable<H>::value) {
            if (const auto* o = std::any_cast<std::shared_ptr<Reflectable>>(&a[i].object()))
                if (auto cast = std::dynamic_pointer_cast<typename H::element_type>(*o)) return make(cast);
        } else if (const H* o = std::any_cast<H>(&a[i].object())) {
            return make(*o);
        }
    }
    if constexpr (sizeof...(Hs) > 0) return firstHandle<R, Hs...>(a, i, make);
    return std::nullopt;
}

/// The engine's render mode: a case name, or none (null or left off) for the default.
std::optional<RenderMode> renderMode(const ClassArgs& a, std::size_t i) {
    if (i >= a.size() || a[i].isNull()) return std::nullopt;
    return enumeration(a, i, RenderMode::HARDWARE, createRenderMode);
}

ImageType imageSource(const ClassArgs& a, std::size_t i) {
    if (const std::string* name = text(a, i)) return ImageType::fromString(*name);
    auto made = firstHandle<ImageType, ImageType, Bitmap, std::shared_ptr<graphics::atlas::AtlasRegion>,
                            std::shared_ptr<graphics::atlas::TileAtlas>>(a, i, [](const auto& h) {
        using H = std::decay_t<decltype(h)>;
        if constexpr (std::is_same_v<H, ImageType>) return h;
        else if constexpr (std::is_same_v<H, Bitmap>) return ImageType::fromBitmapData(h);
        else if constexpr (std::is_same_v<H, std::shared_ptr<graphics::atlas::AtlasRegion>>)
            return ImageType::fromAtlasRegion(h);
        else return ImageType::fromTileAtlas(h);
    });
    if (!made) throw Invalid{i};
    return *made;
}

TileType tileSource(const ClassArgs& a, std::size_t i) {
    if (const std::string* name = text(a, i)) return TileType::fromString(*name);
    auto made =
        firstHandle<TileType, TileType, Bitmap, std::shared_ptr<graphics::atlas::TileAtlas>>(a, i, [](const auto& h) {
            using H = std::decay_t<decltype(h)>;
            if constexpr (std::is_same_v<H, TileType>) return h;
            else if constexpr (std::is_same_v<H, Bitmap>) return TileType::fromBitmapData(h);
            else return TileType::fromTileAtlas(h);
        });
    if (!made) throw Invalid{i};
    return *made;
}

graphics::atlas::AtlasDataType atlasSource(const ClassArgs& a, std::size_t i) {
    using graphics::atlas::AtlasDataType;
    if (const std::string* name = text(a, i)) return AtlasDataType(*name);
    auto made = firstHandle<AtlasDataType, AtlasDataType, Bitmap, std::shared_ptr<graphics::atlas::AtlasData>>(
        a, i, [](const auto& h) { return AtlasDataType(h); });
    if (!made) throw Invalid{i};
    return *made;
}

Reflectable& xboxGamepad() {
    using G = utils::XBOX_GAMEPAD;
    using M = Members<Statics>;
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
    static Statics statics("com.vornik.utils.XBOX_GAMEPAD", table);
    return statics;
}

Reflectable& ps3Gamepad() {
    using G = utils::PS3_GAMEPAD;
    using M = Members<Statics>;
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
    static Statics statics("com.vornik.utils.PS3_GAMEPAD", table);
    return statics;
}

Reflectable& ouyaGamepad() {
    using G = utils::OUYA_GAMEPAD;
    using M = Members<Statics>;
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
    static Statics statics("com.vornik.utils.OUYA_GAMEPAD", table);
    return statics;
}

Reflectable& bundloInfo() {
    using B = utils::BundloInfo;
    using M = Members<Statics>;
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
    static Statics statics("com.vornik.utils.BundloInfo", table);
    return statics;
}

Reflectable& bundloInfoBuilder() {
    static const MemberTable none({});
    static Statics statics("com.vornik.utils.BundloInfoBuilder", none);
    return statics;
}

Reflectable& tweenEvent() {
    using E = tweens::TweenEvent;
    using M = Members<Statics>;
    static const MemberTable table({
        M::field("START", &E::START),
        M::field("UPDATE", &E::UPDATE),
        M::field("FINISH", &E::FINISH),
    });
    static Statics statics("com.vornik.tweens.TweenEvent", table);
    return statics;
}

}  // namespace

std::vector<ClassInfo> engineClasses() {
    using namespace graphics;
    using namespace masks;
    return {
        // The core.
        instanceClass("com.vornik.Engine", 0, 5,
                      [](const ClassArgs& a) -> Instance {
                          return Engine::create<Engine>(get(a, 0, 0), get(a, 1, 0), get(a, 2, 60.0), get(a, 3, false),
                                                        renderMode(a, 4));
                      }),
        staticsClass("com.vornik.VNK", []() -> Reflectable& { return *VNK::members(); }),
        noArgumentClass<Screen>("com.vornik.Screen"),
        noArgumentClass<Scene>("com.vornik.Scene"),
        instanceClass("com.vornik.Entity", 0, 4,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<Entity>(get(a, 0, 0.0), get(a, 1, 0.0),
                                                          get<GraphicPtr>(a, 2, nullptr), get<MaskPtr>(a, 3, nullptr));
                      }),
        noArgumentClass<Graphic>("com.vornik.Graphic"),
        noArgumentClass<Mask>("com.vornik.Mask"),
        instanceClass("com.vornik.Tween", 1, 4,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<Tween>(
                              required<double>(a, 0), enumeration(a, 1, TweenType::Persist, createTweenType),
                              get<TweenCallback>(a, 2, {}), get<utils::EaseFunction>(a, 3, {}));
                      }),
        noArgumentClass<Tweener>("com.vornik.Tweener"),
        staticsClass("com.vornik.tweens.TweenEvent", tweenEvent),
        instanceClass("com.vornik.tweens.misc.MultiVarTween", 0, 2,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<tweens::misc::MultiVarTween>(
                              get<TweenCallback>(a, 0, {}), enumeration(a, 1, TweenType::Persist, createTweenType));
                      }),
        instanceClass("com.vornik.tweens.misc.Alarm", 1, 3,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<tweens::misc::Alarm>(
                              required<double>(a, 0), get<TweenCallback>(a, 1, {}),
                              enumeration(a, 2, TweenType::Persist, createTweenType));
                      }),
        instanceClass("com.vornik.Sfx", 1, 2,
                      [](const ClassArgs& a) -> Instance {
                          const Callback complete = get<Callback>(a, 1, {});
                          if (const std::string* name = text(a, 0)) return std::make_shared<Sfx>(*name, complete);
                          return std::make_shared<Sfx>(required<std::shared_ptr<platform::Sound>>(a, 0), complete);
                      }),

        // Graphics.
        instanceClass("com.vornik.graphics.Image", 1, 2,
                      [](const ClassArgs& a) -> Instance {
                          auto clip = maybe<platform::Rectangle>(a, 1);
                          return std::make_shared<Image>(imageSource(a, 0), clip ? &*clip : nullptr);
                      }),
        instanceClass("com.vornik.graphics.Spritemap", 1, 4,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<Spritemap>(tileSource(a, 0), get(a, 1, 0), get(a, 2, 0),
                                                             get<Callback>(a, 3, {}));
                      }),
        instanceClass("com.vornik.graphics.Animation", 2, 5,
                      [](const ClassArgs& a) -> Instance {
                          auto parent = get<std::shared_ptr<Spritemap>>(a, 4, nullptr);
                          return std::make_shared<Animation>(get<std::optional<std::string>>(a, 0, std::nullopt),
                                                             required<std::vector<int>>(a, 1), get(a, 2, 0.0),
                                                             get(a, 3, true), parent.get());
                      }),
        instanceClass("com.vornik.graphics.Canvas", 2, 2,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<Canvas>(required<int>(a, 0), required<int>(a, 1));
                      }),
        instanceClass("com.vornik.graphics.Tilemap", 5, 7,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<Tilemap>(tileSource(a, 0), required<int>(a, 1), required<int>(a, 2),
                                                           required<int>(a, 3), required<int>(a, 4), get(a, 5, 0),
                                                           get(a, 6, 0));
                      }),
        instanceClass("com.vornik.graphics.Backdrop", 1, 3,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<Backdrop>(imageSource(a, 0), get(a, 1, true), get(a, 2, true));
                      }),
        instanceClass("com.vornik.graphics.Graphiclist", 0, 1,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<Graphiclist>(get<std::vector<GraphicPtr>>(a, 0, {}));
                      }),
        instanceClass("com.vornik.graphics.Text", 0, 6,
                      [](const ClassArgs& a) -> Instance {
                          auto options = maybe<TextOptions>(a, 5);
                          return std::make_shared<Text>(get<std::string>(a, 0, ""), get(a, 1, 0.0), get(a, 2, 0.0),
                                                        get(a, 3, 0), get(a, 4, 0), options ? &*options : nullptr);
                      }),
        instanceClass("com.vornik.graphics.atlas.AtlasData", 1, 3,
                      [](const ClassArgs& a) -> Instance {
                          return atlas::AtlasData::create(required<Bitmap>(a, 0),
                                                          get<std::optional<std::string>>(a, 1, std::nullopt));
                      }),
        instanceClass("com.vornik.graphics.atlas.AtlasRegion", 3, 3,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<atlas::AtlasRegion>(required<std::shared_ptr<atlas::AtlasData>>(a, 0),
                                                                      required<int>(a, 1),
                                                                      required<platform::Rectangle>(a, 2));
                      }),
        instanceClass("com.vornik.graphics.atlas.Atlas", 1, 1,
                      [](const ClassArgs& a) -> Instance { return std::make_shared<atlas::Atlas>(atlasSource(a, 0)); }),
        instanceClass(
            "com.vornik.graphics.atlas.TileAtlas", 1, 1,
            [](const ClassArgs& a) -> Instance { return std::make_shared<atlas::TileAtlas>(atlasSource(a, 0)); }),
        instanceClass(
            "com.vornik.graphics.atlas.TextureAtlas", 1, 1,
            [](const ClassArgs& a) -> Instance { return std::make_shared<atlas::TextureAtlas>(atlasSource(a, 0)); }),

        // Masks.
        instanceClass("com.vornik.masks.Hitbox", 0, 4,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<Hitbox>(get(a, 0, 1), get(a, 1, 1), get(a, 2, 0), get(a, 3, 0));
                      }),
        instanceClass("com.vornik.masks.Grid", 4, 6,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<Grid>(required<int>(a, 0), required<int>(a, 1), required<int>(a, 2),
                                                        required<int>(a, 3), get(a, 4, 0), get(a, 5, 0));
                      }),
        instanceClass("com.vornik.masks.SlopedGrid", 4, 6,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<SlopedGrid>(required<int>(a, 0), required<int>(a, 1),
                                                              required<int>(a, 2), required<int>(a, 3), get(a, 4, 0),
                                                              get(a, 5, 0));
                      }),
        instanceClass("com.vornik.masks.Masklist", 0, 1,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<Masklist>(get<std::vector<std::shared_ptr<Hitbox>>>(a, 0, {}));
                      }),
        instanceClass("com.vornik.masks.Circle", 0, 3,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<Circle>(get(a, 0, 1), get(a, 1, 0), get(a, 2, 0));
                      }),
        instanceClass("com.vornik.masks.Polygon", 1, 2,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<Polygon>(required<std::vector<platform::Point>>(a, 0),
                                                           get<platform::Point>(a, 1, {}));
                      }),
        instanceClass("com.vornik.masks.Pixelmask", 1, 3,
                      [](const ClassArgs& a) -> Instance {
                          if (const std::string* name = text(a, 0))
                              return std::make_shared<Pixelmask>(*name, get(a, 1, 0), get(a, 2, 0));
                          return std::make_shared<Pixelmask>(required<Bitmap>(a, 0), get(a, 1, 0), get(a, 2, 0));
                      }),

        // Input and utilities.
        noArgumentClass<utils::Joystick>("com.vornik.utils.Joystick"),
        instanceClass("com.vornik.utils.Touch", 3, 3,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<utils::Touch>(required<double>(a, 0), required<double>(a, 1),
                                                                required<int>(a, 2));
                      }),
        noArgumentClass<utils::GestureType>("com.vornik.utils.GestureType"),
        staticsClass("com.vornik.utils.XBOX_GAMEPAD", xboxGamepad),
        staticsClass("com.vornik.utils.PS3_GAMEPAD", ps3Gamepad),
        staticsClass("com.vornik.utils.OUYA_GAMEPAD", ouyaGamepad),
        staticsClass("com.vornik.utils.BundloInfo", bundloInfo),
        staticsClass("com.vornik.utils.BundloInfoBuilder", bundloInfoBuilder),

        // Tile maps.
        instanceClass("com.vornik.tmx.TmxEntity", 1, 1,
                      [](const ClassArgs& a) -> Instance {
                          if (const std::string* name = text(a, 0)) return std::make_shared<tmx::TmxEntity>(*name);
                          return std::make_shared<tmx::TmxEntity>(required<std::shared_ptr<tmx::TmxMap>>(a, 0));
                      }),

        // The debug console.
        noArgumentClass<debug::Console>("com.vornik.debug.Console"),
        instanceClass("com.vornik.debug.LayerList", 0, 2,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<debug::LayerList>(get(a, 0, 250), get(a, 1, 400));
                      }),
        instanceClass("com.vornik.debug.VisibleLabel", 1, 1,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<debug::VisibleLabel>(required<platform::TextFormat>(a, 0));
                      }),
        instanceClass("com.vornik.debug.LayerLabel", 2, 2,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<debug::LayerLabel>(required<int>(a, 0),
                                                                     required<platform::TextFormat>(a, 1));
                      }),
        instanceClass("com.vornik.debug.MaskLabel", 1, 1,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<debug::MaskLabel>(required<platform::TextFormat>(a, 0));
                      }),
    };
}

}  // namespace vornik
