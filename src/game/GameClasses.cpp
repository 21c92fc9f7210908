/*
 * Builds the list of classes the engine's registry can make by name, then registers it once.
 * Instance classes pair a name with a range of argument counts and a factory that reads positional
 * arguments, giving defaults to the optional ones; statics classes expose a member table. Each
 * embedded asset gets its own statics class whose single member, resourceName, reads and writes
 * that asset's table entry.
 */
#include "game/GameClasses.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/ApplicationMain.h"
#include "game/AssetData.h"
#include "game/DefaultAssetLibrary.h"
#include "game/Dest.h"
#include "game/Effect.h"
#include "game/EmbeddedAssets.h"
#include "game/Main.h"
#include "game/Orb.h"
#include "game/PlayScene.h"
#include "game/Player.h"
#include "game/Rocket.h"
#include "game/TitleScreen.h"
#include "game/TransitionEntity.h"
#include "game/XBOX_GAMEPAD.h"
#include "vornik/Classes.h"

namespace {

using namespace vornik::classarg;
using vornik::ClassArgs;
using vornik::ClassInfo;
using vornik::Reflectable;
using vornik::Statics;
using Instance = std::shared_ptr<Reflectable>;
using M = vornik::Members<Statics>;

/// The scenes draw on the logical screen the game reckoned at start-up.
ScreenSize logicalScreen() { return {Main::SCALED_WIDTH, Main::SCALED_HEIGHT}; }

/// An entity made at (x, y), both 0 by default.
template <class T>
ClassInfo placedAt(const char* name) {
    // Between zero and two arguments; a missing coordinate is 0.0.
    return vornik::instanceClass(
        name, 0, 2, [](const ClassArgs& a) -> Instance { return std::make_shared<T>(get(a, 0, 0.0), get(a, 1, 0.0)); });
}

/// The embedded asset whose class an object of statics stands for.
EmbeddedAsset& assetOf(const Statics& statics) {
    // Found again on every access by matching the class path, so one member table serves all asset
    // classes; a class path naming no asset throws logic_error.
    for (EmbeddedAsset& asset : embeddedAssets())
        if (asset.className == statics.classPath()) return asset;
    throw std::logic_error("no embedded asset of class " + statics.classPath());
}

/// An embedded asset's class: its static resourceName, read and written by name.
ClassInfo embeddedAssetClass(const EmbeddedAsset& asset) {
    static const vornik::MemberTable table({
        M::custom(
            "resourceName", [](const Statics& s, bool) -> vornik::MemberValue { return assetOf(s).resourceName; },
            [](Statics& s, const vornik::MemberValue& v, bool) {
                // Writes into the entry of the embedded table itself, the same one
                // findEmbeddedAsset returns.
                return vornik::member::fromValue(v, assetOf(s).resourceName);
            }),
    });
    // Captured by value in the accessor, so every call returns this same statics object.
    auto statics = std::make_shared<Statics>(asset.className, table);
    return vornik::staticsClass(asset.className, [statics]() -> Reflectable& { return *statics; });
}

std::vector<ClassInfo> gameClasses() {
    static const vornik::MemberTable none({});
    // AssetData's four members under their own names, initialized as a plain field and the rest as
    // objects.
    static const vornik::MemberTable assetData({
        M::field("initialized", &platform::AssetData::initialized),
        M::object("library", &platform::AssetData::library),
        M::object("path", &platform::AssetData::path),
        M::object("type", &platform::AssetData::type),
    });
    std::vector<ClassInfo> classes = {
        vornik::staticsClass("ApplicationMain", none),
        vornik::instanceClass("Main", 0, 0,
                              [](const ClassArgs&) -> Instance { return vornik::Engine::create<Main>(); }),
        vornik::staticsClass("lime.AssetData", assetData),
        vornik::noArgumentClass<DefaultAssetLibrary>("DefaultAssetLibrary"),
        vornik::instanceClass(
            "TitleScreen", 0, 0,
            [](const ClassArgs&) -> Instance { return std::make_shared<TitleScreen>(logicalScreen()); }),
        vornik::instanceClass("TransitionEntity", 5, 5,
                              [](const ClassArgs& a) -> Instance {
                                  // Exactly five arguments: the first four read with required, the
                                  // completion callback with get and an empty default.
                                  return std::make_shared<TransitionEntity>(
                                      logicalScreen(), required<int>(a, 0), required<int>(a, 1), required<bool>(a, 2),
                                      required<double>(a, 3), get<TransitionEntity::Complete>(a, 4, {}));
                              }),
        vornik::instanceClass(
            "PlayScene", 0, 0,
            [](const ClassArgs&) -> Instance { return std::make_shared<PlayScene>(logicalScreen()); }),
        vornik::instanceClass("Player", 1, 3,
                              [](const ClassArgs& a) -> Instance {
                                  // The player number is required; the position defaults to the
                                  // origin.
                                  return std::make_shared<Player>(required<int>(a, 0), get(a, 1, 0.0), get(a, 2, 0.0));
                              }),
        vornik::instanceClass("Rocket", 0, 4,
                              [](const ClassArgs& a) -> Instance {
                                  // No arguments uses Rocket's default constructor; any argument
                                  // uses the four-value one, with 0, the origin and a default
                                  // Point for those left out.
                                  if (a.empty()) return std::make_shared<Rocket>();
                                  return std::make_shared<Rocket>(get(a, 0, 0), get(a, 1, 0.0), get(a, 2, 0.0),
                                                                  get<platform::Point>(a, 3, {}));
                              }),
        vornik::instanceClass("Orb", 1, 3,
                              [](const ClassArgs& a) -> Instance {
                                  return std::make_shared<Orb>(required<int>(a, 0), get(a, 1, 0.0), get(a, 2, 0.0));
                              }),
        placedAt<Dest>("Dest"),
        vornik::staticsClass("XBOX_GAMEPAD", []() -> Reflectable& { return *XBOX_GAMEPAD::members(); }),
        placedAt<Splash>("Splash"),
        vornik::instanceClass("Smoke", 0, 3,
                              [](const ClassArgs& a) -> Instance {
                                  if (a.empty()) return std::make_shared<Smoke>();
                                  // Same split as Rocket: with arguments the Smoke constructor
                                  // restarts it at the position, turned to the direction.
                                  return std::make_shared<Smoke>(get(a, 0, 0.0), get(a, 1, 0.0),
                                                                 get<platform::Point>(a, 2, {}));
                              }),
        placedAt<ScoreEffect>("ScoreEffect"),
        placedAt<Explosion>("Explosion"),
    };
    // One statics class per embedded asset, named by its className, appended after the fixed list.
    for (EmbeddedAsset& asset : embeddedAssets()) classes.push_back(embeddedAssetClass(asset));
    return classes;
}

}  // namespace

void registerGameClasses() {
    // The local static's initializer runs registerClasses only on the first call, and C++ makes
    // that initialization thread-safe; the comma expression gives it a value to store.
    static const bool registered = (vornik::registerClasses(gameClasses()), true);
    static_cast<void>(registered);
}
