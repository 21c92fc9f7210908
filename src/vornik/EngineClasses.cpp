// The engine's classes by name: each with its constructor's argument list,
// or as an enumeration with its cases; then its classes of statics
// (EngineStatics.cpp). See Classes.h for how arguments are given.

#include <any>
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
#include "vornik/RenderMode.h"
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
#include "vornik/debug/TraceCapture.h"
#include "vornik/debug/VisibleLabel.h"
#include "vornik/ds/Either.h"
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
#include "vornik/masks/TileType.h"
#include "vornik/math/Projection.h"
#include "vornik/tmx/TmxEntity.h"
#include "vornik/tmx/TmxMap.h"
#include "vornik/tmx/TmxVec4.h"
#include "vornik/tmx/Xml.h"
#include "vornik/tweens/TweenEvent.h"
#include "vornik/tweens/misc/Alarm.h"
#include "vornik/tweens/misc/MultiVarTween.h"
#include "vornik/utils/Ease.h"
#include "vornik/utils/Gesture.h"
#include "vornik/utils/GestureType.h"
#include "vornik/utils/Joystick.h"
#include "vornik/utils/Touch.h"

namespace vornik {

// The classes of statics (EngineStatics.cpp).
std::vector<ClassInfo> engineStaticsClasses();

namespace {

using namespace classarg;
using platform::BitmapData;
using Bitmap = std::shared_ptr<BitmapData>;
using Instance = std::shared_ptr<Reflectable>;
using Callback = std::function<void()>;

/// An enumeration argument: its case name, or a value of it.
template <class E>
E enumeration(const ClassArgs& a, std::size_t i, E fallback, E (*byName)(std::string_view, std::size_t)) {
    // When the argument is text it is taken as a case name and looked up by `byName`. A lookup
    // that throws `std::runtime_error` is reported as `Invalid{i}`, so the caller learns which
    // argument was wrong. Exceptions of other types pass through unchanged.
    if (const std::string* name = text(a, i)) {
        try {
            return byName(*name, 0);
        } catch (const std::runtime_error&) {
            throw Invalid{i};
        }
    }
    // Anything that is not text, including a missing argument, is read as a value of E by `get`,
    // with `fallback` as its default.
    return get<E>(a, i, fallback);
}

/// The first of the handle types Hs that argument i holds, converted by `make`.
template <class R, class H, class... Hs, class Make>
std::optional<R> firstHandle(const ClassArgs& a, std::size_t i, Make make) {
    // Each step of the recursion tests one handle type H against the stored object, and the first
    // type in the list that matches wins. So the order of Hs in a caller's template arguments
    // decides which conversion runs when more than one could apply. An index past the end, or an
    // empty object, matches no type at all.
    if (i < a.size() && a[i].object().has_value()) {
        // Types for which `SharedReflectable` holds are stored as a `std::shared_ptr<Reflectable>`
        // and not as themselves. They are therefore matched by a dynamic cast to H's element type,
        // which also accepts objects of derived classes.
        if constexpr (SharedReflectable<H>::value) {
            // If the object is not a shared Reflectable, or the cast yields null, control falls
            // through to the remaining types instead of returning.
            if (const auto* o = std::any_cast<std::shared_ptr<Reflectable>>(&a[i].object()))
                if (auto cast = std::dynamic_pointer_cast<typename H::element_type>(*o)) return make(cast);
        } else if (const H* o = std::any_cast<H>(&a[i].object())) {
            // Other types must be held with exactly type H, since `std::any_cast` does no
            // conversion.
            return make(*o);
        }
    }
    // While types are left, the next one is tried. When the list is exhausted the result is empty,
    // and every caller in this file turns that into `Invalid`.
    if constexpr (sizeof...(Hs) > 0) return firstHandle<R, Hs...>(a, i, make);
    return std::nullopt;
}

/// The engine's render mode: a case name, or none (null or left off) for the default.
std::optional<RenderMode> renderMode(const ClassArgs& a, std::size_t i) {
    // A missing or null argument gives no mode, which leaves the choice to `Engine::create`. Only
    // a present, non-null argument is parsed, as a case name or a value.
    if (i >= a.size() || a[i].isNull()) return std::nullopt;
    return enumeration(a, i, RenderMode::HARDWARE, createRenderMode);
}

// Builds an image source from argument i. Text goes to `ImageType::fromString`. Otherwise the
// first match among an ImageType, a bitmap, an atlas region and a tile atlas, tried in that order,
// is converted by the lambda.
ImageType imageSource(const ClassArgs& a, std::size_t i) {
    if (const std::string* name = text(a, i)) return ImageType::fromString(*name);
    auto made = firstHandle<ImageType, ImageType, Bitmap, std::shared_ptr<graphics::atlas::AtlasRegion>,
                            std::shared_ptr<graphics::atlas::TileAtlas>>(a, i, [](const auto& h) {
        using H = std::decay_t<decltype(h)>;
        // The generic lambda is instantiated once per handle type, and `if constexpr` picks the
        // matching factory at compile time. The last branch can only be the tile atlas, the fourth
        // type in the list.
        if constexpr (std::is_same_v<H, ImageType>) return h;
        else if constexpr (std::is_same_v<H, Bitmap>) return ImageType::fromBitmapData(h);
        else if constexpr (std::is_same_v<H, std::shared_ptr<graphics::atlas::AtlasRegion>>)
            return ImageType::fromAtlasRegion(h);
        else return ImageType::fromTileAtlas(h);
    });
    // With no string and no handle of the four types, the argument is rejected by its index.
    if (!made) throw Invalid{i};
    return *made;
}

// Follows the same scheme as imageSource, but a tile source accepts only text, a TileType, a
// bitmap or a tile atlas; an atlas region is not among them.
TileType tileSource(const ClassArgs& a, std::size_t i) {
    if (const std::string* name = text(a, i)) return TileType::fromString(*name);
    auto made =
        firstHandle<TileType, TileType, Bitmap, std::shared_ptr<graphics::atlas::TileAtlas>>(a, i, [](const auto& h) {
            using H = std::decay_t<decltype(h)>;
            if constexpr (std::is_same_v<H, TileType>) return h;
            else if constexpr (std::is_same_v<H, Bitmap>) return TileType::fromBitmapData(h);
            else return TileType::fromTileAtlas(h);
        });
    // An unmatched argument is reported as Invalid with its own index, as for images.
    if (!made) throw Invalid{i};
    return *made;
}

// Reads an atlas source: text, or else the first of an AtlasDataType, a bitmap or an AtlasData.
// Each is passed straight to an AtlasDataType constructor, so one generic lambda serves all three.
graphics::atlas::AtlasDataType atlasSource(const ClassArgs& a, std::size_t i) {
    using graphics::atlas::AtlasDataType;
    if (const std::string* name = text(a, i)) return AtlasDataType(*name);
    auto made = firstHandle<AtlasDataType, AtlasDataType, Bitmap, std::shared_ptr<graphics::atlas::AtlasData>>(
        a, i, [](const auto& h) { return AtlasDataType(h); });
    if (!made) throw Invalid{i};
    return *made;
}

/// Either by name: "Left" or "Right", each with one argument of any kind.
ClassInfo either() {
    using E = ds::Either<ClassArg, ClassArg>;
    // Either is registered from a list of its two case names rather than from a case count. The
    // factory receives the chosen case name and the raw arguments.
    return enumerationClass("com.vornik.ds.Either", {"Left", "Right"},
                            [](std::string_view caseName, const ClassArgs& a) {
                                // The arguments are copied into a vector of `std::any` for
                                // `E::create`, so each case may carry an argument of any kind.
                                const E value = E::create(caseName, std::vector<std::any>(a.begin(), a.end()));
                                // The reported case index comes from the Either's own `index()`
                                // and its text from `toString`, so the listing shows what the
                                // built value reports about itself.
                                return EnumValue{static_cast<std::size_t>(value.index()), value.toString(), value};
                            });
}

/// A part of a tile map read from the XML text of its element (argument 1)
/// for its owner (argument 2), which the part keeps alive: `make`(element,
/// owner) returns the new part.
template <class Part, class Owner, class Make>
Instance tmxPart(const ClassArgs& a, const char* element, Make make) {
    // Argument 0 must be the element's XML text and argument 1 the owner. Both are read before any
    // parsing, so a wrong owner fails without the text being parsed.
    const std::string text = required<std::string>(a, 0);
    const auto owner = required<std::shared_ptr<Owner>>(a, 1);
    // The document and the element are locals, destroyed when this function returns. Anything the
    // new part keeps from them must therefore be copied by its constructor.
    const tmx::detail::Document document(text, "");
    // The element is looked up at the document root by the tag name the caller passes, such as
    // "layer" or "object".
    const tmx::detail::Element e(document.root(element), document);
    // The deleter captures the owner's shared pointer by value, so the owner lives at least as
    // long as the part. It then frees the part with `delete`, matching the `new` inside each
    // `make`. If `make` throws, no pointer was handed over, so nothing is left to free.
    return std::shared_ptr<Part>(make(e, *owner), [owner](Part* part) { delete part; });
}

}  // namespace

std::vector<ClassInfo> engineClasses() {
    using namespace graphics;
    using namespace masks;
    // Each factory reads its arguments by position. It uses `required` for those that must be
    // given, `get` with a default for optional ones, `maybe` for optional structs passed on by
    // pointer, and `text` where a string selects a different constructor.
    std::vector<ClassInfo> classes = {
        // The core.
        instanceClass("com.vornik.Engine", 0, 5,
                      [](const ClassArgs& a) -> Instance {
                          // The defaults are 0, 0, 60.0 and false. The type of each default
                          // selects how `get` reads the argument, so argument 2 is read as a
                          // double and arguments 0 and 1 as integers. The render mode stays empty
                          // unless argument 4 is given.
                          return Engine::create<Engine>(get(a, 0, 0), get(a, 1, 0), get(a, 2, 60.0), get(a, 3, false),
                                                        renderMode(a, 4));
                      }),
        noArgumentClass<Screen>("com.vornik.Screen"),
        noArgumentClass<Scene>("com.vornik.Scene"),
        instanceClass("com.vornik.Entity", 0, 4,
                      [](const ClassArgs& a) -> Instance {
                          // The position defaults to 0.0, 0.0 and the graphic and mask to null, so
                          // an Entity built with no arguments at all is accepted.
                          return std::make_shared<Entity>(get(a, 0, 0.0), get(a, 1, 0.0),
                                                          get<GraphicPtr>(a, 2, nullptr), get<MaskPtr>(a, 3, nullptr));
                      }),
        noArgumentClass<Graphic>("com.vornik.Graphic"),
        noArgumentClass<Mask>("com.vornik.Mask"),
        instanceClass("com.vornik.Tween", 1, 4,
                      [](const ClassArgs& a) -> Instance {
                          // Only the duration is required. The tween type may be given as a case
                          // name or as a value and defaults to `Persist`; an empty callback or
                          // ease is passed on when left off.
                          return std::make_shared<Tween>(
                              required<double>(a, 0), enumeration(a, 1, TweenType::Persist, createTweenType),
                              get<TweenCallback>(a, 2, {}), get<utils::EaseFunction>(a, 3, {}));
                      }),
        noArgumentClass<Tweener>("com.vornik.Tweener"),
        enumerationClass<TweenType>("com.vornik.TweenType", 3, createTweenType),
        enumerationClass<RenderMode>("com.vornik.RenderMode", 2, createRenderMode),
        either(),
        instanceClass("com.vornik.tweens.misc.MultiVarTween", 0, 2,
                      [](const ClassArgs& a) -> Instance {
                          // Both arguments are optional: the callback defaults to empty and the
                          // type to `Persist`.
                          return std::make_shared<tweens::misc::MultiVarTween>(
                              get<TweenCallback>(a, 0, {}), enumeration(a, 1, TweenType::Persist, createTweenType));
                      }),
        instanceClass("com.vornik.tweens.misc.Alarm", 1, 3,
                      [](const ClassArgs& a) -> Instance {
                          // The argument order differs from Tween's: here the callback comes
                          // before the type.
                          return std::make_shared<tweens::misc::Alarm>(
                              required<double>(a, 0), get<TweenCallback>(a, 1, {}),
                              enumeration(a, 2, TweenType::Persist, createTweenType));
                      }),
        instanceClass("com.vornik.Sfx", 1, 2,
                      [](const ClassArgs& a) -> Instance {
                          // The completion callback is read before a constructor is chosen, since
                          // both constructors take it.
                          const Callback complete = get<Callback>(a, 1, {});
                          // Text selects the constructor that takes a name; anything else must be
                          // a sound object.
                          if (const std::string* name = text(a, 0)) return std::make_shared<Sfx>(*name, complete);
                          return std::make_shared<Sfx>(required<std::shared_ptr<platform::Sound>>(a, 0), complete);
                      }),

        // Graphics.
        instanceClass("com.vornik.graphics.Image", 1, 2,
                      [](const ClassArgs& a) -> Instance {
                          // The optional clip lives in this lambda. The Image constructor gets a
                          // pointer to it, or null when it is absent, and that pointer is valid
                          // only during the call.
                          auto clip = maybe<platform::Rectangle>(a, 1);
                          return std::make_shared<Image>(imageSource(a, 0), clip ? &*clip : nullptr);
                      }),
        instanceClass("com.vornik.graphics.Spritemap", 1, 4,
                      [](const ClassArgs& a) -> Instance {
                          // The two integers after the tile source default to 0, and the callback
                          // to empty.
                          return std::make_shared<Spritemap>(tileSource(a, 0), get(a, 1, 0), get(a, 2, 0),
                                                             get<Callback>(a, 3, {}));
                      }),
        instanceClass("com.vornik.graphics.Animation", 2, 5,
                      [](const ClassArgs& a) -> Instance {
                          // The parent spritemap is optional. Animation receives a raw pointer
                          // from `get()`, and this local reference is dropped on return, so the
                          // pointer stays valid only while something else holds the spritemap.
                          auto parent = get<std::shared_ptr<Spritemap>>(a, 4, nullptr);
                          // The name is optional and the frame list required. Argument 2 defaults
                          // to 0.0 and argument 3 to true.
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
                          // After the tile source come four required integers, then two optional
                          // ones that default to 0.
                          return std::make_shared<Tilemap>(tileSource(a, 0), required<int>(a, 1), required<int>(a, 2),
                                                           required<int>(a, 3), required<int>(a, 4), get(a, 5, 0),
                                                           get(a, 6, 0));
                      }),
        instanceClass("com.vornik.graphics.Backdrop", 1, 3,
                      [](const ClassArgs& a) -> Instance {
                          // Both flags default to true.
                          return std::make_shared<Backdrop>(imageSource(a, 0), get(a, 1, true), get(a, 2, true));
                      }),
        instanceClass("com.vornik.graphics.Graphiclist", 0, 1,
                      [](const ClassArgs& a) -> Instance {
                          // Leaving the argument off gives an empty list.
                          return std::make_shared<Graphiclist>(get<std::vector<GraphicPtr>>(a, 0, {}));
                      }),
        instanceClass("com.vornik.graphics.Text", 0, 6,
                      [](const ClassArgs& a) -> Instance {
                          // Text options are handled like Image's clip: the constructor gets a
                          // pointer to this lambda's copy, or null when it is absent.
                          auto options = maybe<TextOptions>(a, 5);
                          // The string defaults to empty, the two doubles to 0.0 and the two
                          // integers after them to 0.
                          return std::make_shared<Text>(get<std::string>(a, 0, ""), get(a, 1, 0.0), get(a, 2, 0.0),
                                                        get(a, 3, 0), get(a, 4, 0), options ? &*options : nullptr);
                      }),
        instanceClass("com.vornik.graphics.atlas.AtlasData", 1, 3,
                      [](const ClassArgs& a) -> Instance {
                          // AtlasData is built through its own `create` rather than `make_shared`;
                          // the string in argument 1 is optional.
                          return atlas::AtlasData::create(required<Bitmap>(a, 0),
                                                          get<std::optional<std::string>>(a, 1, std::nullopt));
                      }),
        instanceClass("com.vornik.graphics.atlas.AtlasRegion", 3, 3,
                      [](const ClassArgs& a) -> Instance {
                          // All three arguments are required: the atlas data, an integer and a
                          // rectangle.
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
                          // The first two arguments default to 1 and the last two to 0.
                          return std::make_shared<Hitbox>(get(a, 0, 1), get(a, 1, 1), get(a, 2, 0), get(a, 3, 0));
                      }),
        instanceClass("com.vornik.masks.Grid", 4, 6,
                      [](const ClassArgs& a) -> Instance {
                          // Four required integers come first, then two optional ones that default
                          // to 0; SlopedGrid below takes the same list.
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
                          // Only hitboxes are read into the list, and an absent argument gives an
                          // empty Masklist.
                          return std::make_shared<Masklist>(get<std::vector<std::shared_ptr<Hitbox>>>(a, 0, {}));
                      }),
        instanceClass("com.vornik.masks.Circle", 0, 3,
                      [](const ClassArgs& a) -> Instance {
                          // The first argument defaults to 1 and the other two to 0.
                          return std::make_shared<Circle>(get(a, 0, 1), get(a, 1, 0), get(a, 2, 0));
                      }),
        instanceClass("com.vornik.masks.Polygon", 1, 2,
                      [](const ClassArgs& a) -> Instance {
                          // The point list is required; the second point defaults to a
                          // value-initialized Point.
                          return std::make_shared<Polygon>(required<std::vector<platform::Point>>(a, 0),
                                                           get<platform::Point>(a, 1, {}));
                      }),
        enumerationClass<masks::TileType>("com.vornik.masks.TileType", 8, masks::createTileType),
        noArgumentClass<math::Projection>("com.vornik.math.Projection"),
        instanceClass("com.vornik.masks.Pixelmask", 1, 3,
                      [](const ClassArgs& a) -> Instance {
                          // Text picks the constructor that takes a name; otherwise argument 0
                          // must be a bitmap. Both constructors take the same two optional
                          // integers.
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
        enumerationClass<utils::JoyButtonState>("com.vornik.utils.JoyButtonState", 4, utils::createJoyButtonState),
        noArgumentClass<utils::GestureType>("com.vornik.utils.GestureType"),
        enumerationClass<utils::GestureMode>("com.vornik.utils.GestureMode", 6, utils::createGestureMode),

        // Tile maps.
        instanceClass("com.vornik.tmx.TmxEntity", 1, 1,
                      [](const ClassArgs& a) -> Instance {
                          // A string builds the entity from text; otherwise argument 0 must be a
                          // TmxMap.
                          if (const std::string* name = text(a, 0)) return std::make_shared<tmx::TmxEntity>(*name);
                          return std::make_shared<tmx::TmxEntity>(required<std::shared_ptr<tmx::TmxMap>>(a, 0));
                      }),
        instanceClass("com.vornik.tmx.TmxMap", 1, 1,
                      [](const ClassArgs& a) -> Instance {
                          // The map is parsed from the XML text in argument 0 before construction,
                          // so parse errors arise in `MapData::fromString`.
                          return std::make_shared<tmx::TmxMap>(tmx::MapData::fromString(required<std::string>(a, 0)));
                      }),
        instanceClass("com.vornik.tmx.TmxTileSet", 1, 1,
                      [](const ClassArgs& a) -> Instance {
                          // A tile set follows the same scheme, with its text parsed by
                          // `TileSetData::fromString`.
                          return std::make_shared<tmx::TmxTileSet>(
                              tmx::TileSetData::fromString(required<std::string>(a, 0)));
                      }),
        instanceClass("com.vornik.tmx.TmxLayer", 2, 2,
                      [](const ClassArgs& a) -> Instance {
                          // A layer is read from a `layer` element and is built against the TmxMap
                          // in argument 1, which it keeps alive.
                          return tmxPart<tmx::TmxLayer, tmx::TmxMap>(
                              a, "layer", [](const auto& e, tmx::TmxMap& map) { return new tmx::TmxLayer(e, map); });
                      }),
        instanceClass("com.vornik.tmx.TmxObjectGroup", 2, 2,
                      [](const ClassArgs& a) -> Instance {
                          // An object group works the same way, from an `objectgroup` element and
                          // with the map as its owner.
                          return tmxPart<tmx::TmxObjectGroup, tmx::TmxMap>(
                              a, "objectgroup",
                              [](const auto& e, tmx::TmxMap& map) { return new tmx::TmxObjectGroup(e, map); });
                      }),
        instanceClass("com.vornik.tmx.TmxObject", 2, 2,
                      [](const ClassArgs& a) -> Instance {
                          // An object's owner argument is an object group, but the object itself
                          // is built against that group's map. The group, not the map, is what the
                          // deleter keeps alive.
                          return tmxPart<tmx::TmxObject, tmx::TmxObjectGroup>(
                              a, "object", [](const auto& e, tmx::TmxObjectGroup& group) {
                                  // A group without a map cannot supply one, so argument 1 is
                                  // reported invalid before anything is allocated.
                                  if (!group.map) throw Invalid{1};
                                  return new tmx::TmxObject(e, *group.map);
                              });
                      }),
        noArgumentClass<tmx::TmxPropertySet>("com.vornik.tmx.TmxPropertySet"),
        noArgumentClass<tmx::TmxOrderedHash<MemberValue>>("com.vornik.tmx.TmxOrderedHash"),
        instanceClass("com.vornik.tmx.TmxVec4", 4, 4,
                      [](const ClassArgs& a) -> Instance {
                          return std::make_shared<tmx::TmxVec4>(required<double>(a, 0), required<double>(a, 1),
                                                                required<double>(a, 2), required<double>(a, 3));
                      }),

        // The debug console.
        noArgumentClass<debug::Console>("com.vornik.debug.Console"),
        instanceClass("com.vornik.debug.LayerList", 0, 2,
                      [](const ClassArgs& a) -> Instance {
                          // The two integers default to 250 and 400.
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
        enumerationClass<debug::TraceCapture>("com.vornik.debug.TraceCapture", 2, debug::createTraceCapture),
    };
    // The statics classes are moved in after the constructible ones, so they come last in the
    // returned list.
    for (ClassInfo& c : engineStaticsClasses()) classes.push_back(std::move(c));
    return classes;
}

}  // namespace vornik
