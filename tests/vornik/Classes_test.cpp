// Classes by name: every engine class is created from its argument list
// under its dotted name and lists exactly the member names it should; the
// classes of statics read their statics by name; and what the registry
// refuses, it refuses with a message naming the fault.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Fixtures.h"
#include "platform/BitmapData.h"
#include "platform/Headless.h"
#include "platform/Sound.h"
#include "platform/TextField.h"
#include "platform/geom.h"
#include "support/Listings.h"
#include "support/Thrown.h"
#include "vornik/Classes.h"
#include "vornik/Engine.h"
#include "vornik/Entity.h"
#include "vornik/RenderMode.h"
#include "vornik/Scene.h"
#include "vornik/Tween.h"
#include "vornik/VNK.h"
#include "vornik/ds/Either.h"
#include "vornik/graphics/Image.h"
#include "vornik/graphics/Spritemap.h"
#include "vornik/graphics/Text.h"
#include "vornik/graphics/atlas/Atlas.h"
#include "vornik/graphics/atlas/AtlasData.h"
#include "vornik/graphics/atlas/TileAtlas.h"
#include "vornik/masks/Hitbox.h"
#include "vornik/tmx/MapData.h"
#include "vornik/tmx/TmxLayer.h"
#include "vornik/tmx/TmxMap.h"
#include "vornik/tmx/TmxObjectGroup.h"
#include "vornik/tweens/TweenEvent.h"
#include "vornik/utils/Input.h"

using namespace vornik;
using namespace testsupport;

namespace {

// Before each test, GraphicsTest's own setup runs, then a headless app starts an engine and runs
// one frame, so every test body begins with an engine in place. The TestStatics test further down
// does not use this fixture.
class Classes : public gfxtest::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        // The engine is made inside app.start's callback, 64 by 64 at 60 with BUFFER rendering,
        // and kept in the fixture's field so it outlives the callback.
        app.start([&] { engine = Engine::create<Engine>(64, 64, 60, false, RenderMode::BUFFER); });
        // One frame is run before the test body, so the started engine has gone through a frame
        // before any class is created by name.
        app.frame();
    }
    // The engine is released first. Then AtlasData::destroyAll clears the atlas data the tests
    // made with AtlasData::create, so none of it carries into the next test.
    void TearDown() override {
        engine.reset();
        graphics::atlas::AtlasData::destroyAll();
    }

    // The headless app drives start and frame without a real window. The engine pointer keeps the
    // engine alive for the whole test.
    platform::HeadlessApp app;
    std::shared_ptr<Engine> engine;
};

// Every case is created by name and its listing is checked: its own names come first, then the
// names of its base's listing that it does not repeat. A base's listing is taken from an earlier
// case when there is one, and otherwise from an instance made with no arguments. So a base that
// needs arguments, such as Hitbox or Image, must come before the classes that name it. Classes of
// statics, such as VNK and Key, are listed through classStatics. Enumeration cases also make each
// case and check its index and its "Short.Case" text.
TEST_F(Classes, EveryEngineClassIsCreatedByNameAndListsItsMembers) {
    // The 8 by 8 pattern is the bitmap that the graphic and pixel-mask cases share. The atlas data
    // over a 4 by 4 pattern backs the region, atlas and tile-atlas cases.
    auto sheet = gfxtest::pattern(8, 8);
    auto data = graphics::atlas::AtlasData::create(gfxtest::pattern(4, 4));
    // A 1 by 1 map of 4 by 4 tiles, passed as the owner to the TmxEntity, TmxLayer and
    // TmxObjectGroup cases.
    auto map = std::make_shared<tmx::TmxMap>(
        tmx::MapData::fromString(R"(<map width="1" height="1" tilewidth="4" tileheight="4"/>)"));
    // The group is itself made by name, because the TmxObject case needs an object group as its
    // owner argument.
    auto group = std::dynamic_pointer_cast<tmx::TmxObjectGroup>(
        createInstance("com.vornik.tmx.TmxObjectGroup", {R"(<objectgroup name="g"/>)", ClassArg::object(map)}));
    // A default text format, which the VisibleLabel, LayerLabel and MaskLabel cases take.
    platform::TextFormat format;
    // A generic lambda, so shared pointers, rectangles, vectors and sounds can all be wrapped the
    // same way inside the case table.
    auto object = [](auto v) { return ClassArg::object(std::move(v)); };

    // clang-format off: one case a line, its names wrapped
    const std::vector<ListingCase> cases = {
        {"com.vornik.Engine",
         {16, 16, 30.0, false, "BUFFER"},
         "",
         {"paused",      "maxElapsed",  "maxFrameSkip", "tickRate",    "scene",      "_scene",        "_scenes",
          "_delta",      "_time",       "_last",        "_timer",      "_rate",      "_skip",         "_prev",
          "_updateTime", "_renderTime", "_gameTime",    "_systemTime", "_frameLast", "_frameListSum", "_frameList"}},
        {"com.vornik.VNK",
         {},
         "",
         {"VERSION",
          "INT_MIN_VALUE",
          "INT_MAX_VALUE",
          "blackColor",
          "width",
          "height",
          "windowWidth",
          "windowHeight",
          "fixed",
          "frameRate",
          "assignedFrameRate",
          "elapsed",
          "rate",
          "screen",
          "buffer",
          "bounds",
          "defaultFont",
          "camera",
          "tweener",
          "focused",
          "halfWidth",
          "halfHeight",
          "orientations",
          "renderMode",
          "choose",
          "randomSeed",
          "log",
          "watch",
          "_console",
          "_time",
          "_updateTime",
          "_renderTime",
          "_gameTime",
          "_systemTime",
          "_bitmap",
          "_seed",
          "_volume",
          "_pan",
          "_soundTransform",
          "stage",
          "engine",
          "point",
          "point2",
          "zero",
          "rect",
          "matrix",
          "sprite",
          "entity",
          "scene",
          "world",
          "console",
          "fullscreen",
          "volume",
          "pan",
          "random",
          "time",
          "DEG",
          "RAD",
          "NUMBER_MAX_VALUE"}},
        {"com.vornik.Screen", {}, "", {"color",       "x",      "y",          "originX",         "originY",
                                       "scaleX",      "scaleY", "scale",      "fullScaleX",      "fullScaleY",
                                       "needsResize", "angle",  "smoothing",  "width",           "height",
                                       "mouseX",      "mouseY", "_sprite",    "_bitmap",         "_current",
                                       "_matrix",     "_angle", "_shakeTime", "_shakeMagnitude", "_shakeX",
                                       "_shakeY"}},
        {"com.vornik.Tweener", {}, "", {"active", "autoClear", "hasTween", "_tween"}},
        {"com.vornik.TweenType", {}, "", {"Persist", "Looping", "OneShot"}},
        {"com.vornik.RenderMode", {}, "", {"BUFFER", "HARDWARE"}},
        {"com.vornik.ds.Either", {"carried"}, "", {"Left", "Right"}},
        {"com.vornik.Scene", {}, "com.vornik.Tweener", {"visible",     "camera",     "mouseX",        "mouseY",
                                                        "sprite",      "count",      "first",         "layers",
                                                        "farthest",    "nearest",    "layerFarthest", "layerNearest",
                                                        "uniqueTypes", "_add",       "_remove",       "_recycle",
                                                        "_update",     "_layerList", "_layerDisplay", "_layers",
                                                        "_classCount", "_types",     "_recycled",     "_entityNames"}},
        {"com.vornik.Entity",
         {1.0, 2.0, object(std::make_shared<Graphic>()), object(std::make_shared<Mask>())},
         "com.vornik.Tweener",
         {"visible", "collidable",   "x",        "y",      "followCamera", "width",     "height",       "originX",
          "originY", "renderTarget", "onCamera", "world",  "scene",        "halfWidth", "halfHeight",   "centerX",
          "centerY", "left",         "right",    "top",    "bottom",       "layer",     "type",         "mask",
          "graphic", "_class",       "_scene",   "_type",  "_layer",       "_name",     "_recycleNext", "HITBOX",
          "_mask",   "_x",           "_y",       "_moveX", "_moveY",       "_graphic",  "_point",       "_camera"}},
        {"com.vornik.Graphic",
         {},
         "",
         {"active", "visible", "x", "y", "scrollX", "scrollY", "relative", "blit", "_scroll", "_point", "_entity",
          "_visible"}},
        {"com.vornik.Mask", {}, "", {"parent", "list", "_class", "_check", "_parent"}},
        {"com.vornik.Tween",
         {2.0, "Looping"},
         "",
         {"active", "percent", "scale", "_type", "_t", "_time", "_target", "_finish", "_parent", "_prev", "_next"}},
        {"com.vornik.tweens.TweenEvent", {}, "", {"START", "UPDATE", "FINISH"}},
        {"com.vornik.tweens.misc.MultiVarTween", {}, "com.vornik.Tween", {"_object", "_vars", "_start", "_range"}},
        {"com.vornik.tweens.misc.Alarm", {1.5}, "com.vornik.Tween", {"elapsed", "duration", "remaining"}},
        {"com.vornik.Sfx",
         {object(platform::Sound::fromSamples(std::vector<float>(100, 0.f), 22050))},
         "",
         {"volume", "pan", "type", "playing", "position", "length", "_type", "_volume", "_pan", "_filteredVol",
          "_filteredPan", "_sound", "_channel", "_transform", "_position", "_looping"}},
        {"com.vornik.graphics.Image",
         {object(sheet), object(platform::Rectangle(0, 0, 4, 4))},
         "com.vornik.Graphic",
         {"angle",    "scaleX",   "scaleY",      "originX",         "originY",     "blend",   "smooth",
          "clipRect", "_source",  "_sourceRect", "_buffer",         "_bufferRect", "_bitmap", "_region",
          "_alpha",   "_color",   "_tint",       "_colorTransform", "_matrix",     "_red",    "_green",
          "_blue",    "_flipped", "_flip",       "_scale",          "scale",       "alpha",   "color",
          "flipped",  "width",    "height",      "scaledWidth",     "scaledHeight"}},
        {"com.vornik.graphics.Spritemap",
         {object(sheet), 4, 4},
         "com.vornik.graphics.Image",
         {"complete", "callbackFunc", "rate",    "reverse",  "frameCount", "columns",     "rows",   "currentAnim",
          "_rect",    "_width",       "_height", "_columns", "_rows",      "_frameCount", "_anims", "_anim",
          "_index",   "_frame",       "_timer",  "_atlas",   "frame",      "index"}},
        {"com.vornik.graphics.Animation",
         {"walk", object(std::vector<int>{0, 1})},
         "",
         {"parent", "name", "frames", "frameRate", "frameCount", "loop", "_parent"}},
        {"com.vornik.graphics.Canvas",
         {8, 8},
         "com.vornik.Graphic",
         {"blend",  "angle",     "scale",       "scaleX",          "scaleY",   "color",   "alpha",     "width",
          "height", "_buffers",  "_midBuffers", "_redrawBuffers",  "_width",   "_height", "_maxWidth", "_maxHeight",
          "_color", "_alpha",    "_tint",       "_colorTransform", "_matrix",  "_red",    "_green",    "_blue",
          "_ref",   "_refWidth", "_refHeight",  "_rect",           "_graphics"}},
        {"com.vornik.graphics.Tilemap",
         {object(sheet), 16, 16, 4, 4},
         "com.vornik.graphics.Canvas",
         {"usePositions", "tileWidth", "tileHeight", "tileSpacingWidth", "tileSpacingHeight", "tileCount", "columns",
          "rows", "smooth", "_map", "_columns", "_rows", "_set", "_atlas", "_setColumns", "_setRows", "_setCount",
          "_tile"}},
        {"com.vornik.graphics.Backdrop",
         {object(sheet), true, false},
         "com.vornik.graphics.Canvas",
         {"_source", "_region", "_textWidth", "_textHeight", "_repeatX", "_repeatY", "_x", "_y"}},
        {"com.vornik.graphics.Graphiclist",
         {},
         "com.vornik.Graphic",
         {"children", "count", "_graphics", "_temp", "_count", "_camera"}},
        {"com.vornik.graphics.Text",
         {"hi", 1.0, 2.0},
         "com.vornik.graphics.Image",
         {"resizable", "textWidth", "textHeight", "font", "size", "align", "leading", "wordWrap", "_width", "_height",
          "_text", "_richText", "_field", "_format", "_styles", "text", "richText"}},
        {"com.vornik.graphics.atlas.AtlasData",
         {object(gfxtest::pattern(2, 2)), "made by name"},
         "",
         {"BLEND_NONE",  "BLEND_ADD",    "BLEND_NORMAL",     "BLEND_MULTIPLY", "BLEND_SCREEN", "active",
          "_scene",      "_dataPool",    "_uniqueId",        "width",          "height",       "_name",
          "_layerIndex", "_renderFlags", "_flagRGB",         "_flagAlpha",     "_tilesheet",   "_data",
          "_dataIndex",  "_smoothData",  "_smoothDataIndex", "_rects",         "alpha",        "rgb",
          "blend"}},
        {"com.vornik.graphics.atlas.AtlasRegion",
         {object(data), 0, object(platform::Rectangle(0, 0, 2, 2))},
         "",
         {"rotated", "tileIndex", "_rect", "_parent", "width", "height"}},
        {"com.vornik.graphics.atlas.Atlas", {object(data)}, "", {"smooth", "_data", "width", "height"}},
        {"com.vornik.graphics.atlas.TileAtlas", {object(data)}, "com.vornik.graphics.atlas.Atlas", {"_regions"}},
        {"com.vornik.graphics.atlas.TextureAtlas", {object(data)}, "com.vornik.graphics.atlas.Atlas", {"_regions"}},
        {"com.vornik.masks.Hitbox",
         {2, 3},
         "com.vornik.Mask",
         {"x", "y", "width", "height", "_width", "_height", "_x", "_y"}},
        {"com.vornik.masks.Grid",
         {32, 32, 16, 16},
         "com.vornik.masks.Hitbox",
         {"usePositions", "columns", "rows", "tileWidth", "tileHeight", "data", "_tile", "_rect", "_point", "_point2"}},
        {"com.vornik.masks.SlopedGrid",
         {32, 32, 16, 16, 1, 2},
         "com.vornik.masks.Hitbox",
         {"usePositions", "columns", "rows", "tileWidth", "tileHeight", "data", "_tile", "_rect", "_point", "_point2"}},
        {"com.vornik.masks.Masklist", {}, "com.vornik.masks.Hitbox", {"count", "_masks", "_temp", "_count"}},
        {"com.vornik.masks.Circle", {4}, "com.vornik.masks.Hitbox", {"radius", "_radius", "_squaredRadius"}},
        {"com.vornik.masks.Polygon",
         {object(std::vector<platform::Point>{{0, 0}, {4, 0}, {0, 4}})},
         "com.vornik.masks.Hitbox",
         {"origin", "minX", "minY", "maxX", "maxY", "angle", "points", "_axes", "_fakeEntity", "_fakeTileHitbox"}},
        {"com.vornik.masks.TileType",
         {},
         "",
         {"Empty", "Solid", "AboveSlope", "BelowSlope", "TopLeft", "TopRight", "BottomLeft", "BottomRight"}},
        {"com.vornik.math.Projection", {}, "", {"max", "min"}},
        {"com.vornik.masks.Pixelmask",
         {object(sheet)},
         "com.vornik.masks.Hitbox",
         {"threshold", "data", "_rect", "_point", "_point2"}},
        {"com.vornik.utils.Joystick", {}, "", {"buttons", "axis", "hat", "ball", "_timeout", "connected"}},
        {"com.vornik.utils.Touch",
         {3.0, 4.0, 1},
         "",
         {"id", "x", "y", "startX", "startY", "time", "released", "sceneX", "sceneY", "pressed"}},
        {"com.vornik.utils.JoyButtonState", {}, "", {"BUTTON_ON", "BUTTON_OFF", "BUTTON_PRESSED", "BUTTON_RELEASED"}},
        {"com.vornik.utils.GestureMode",
         {},
         "",
         {"READY", "SINGLE_TOUCH", "SINGLE_MOVE", "MULTI_TOUCH", "MULTI_MOVE", "FINISHED"}},
        {"com.vornik.utils.Gesture",
         {},
         "",
         {"TAP", "DOUBLE_TAP", "LONG_PRESS", "MOVE", "PINCH", "TWO_FINGER_TAP", "longPressTime", "doubleTapTime",
          "deadZone", "enabled", "mode", "gestures", "_lastTap"}},
        {"com.vornik.utils.Key",
         {},
         "",
         {"ANY",
          "LEFT",
          "UP",
          "RIGHT",
          "DOWN",
          "ENTER",
          "COMMAND",
          "CONTROL",
          "SPACE",
          "SHIFT",
          "BACKSPACE",
          "CAPS_LOCK",
          "DELETE",
          "END",
          "ESCAPE",
          "HOME",
          "INSERT",
          "TAB",
          "PAGE_DOWN",
          "PAGE_UP",
          "LEFT_SQUARE_BRACKET",
          "RIGHT_SQUARE_BRACKET",
          "TILDE",
          "A",
          "B",
          "C",
          "D",
          "E",
          "F",
          "G",
          "H",
          "I",
          "J",
          "K",
          "L",
          "M",
          "N",
          "O",
          "P",
          "Q",
          "R",
          "S",
          "T",
          "U",
          "V",
          "W",
          "X",
          "Y",
          "Z",
          "F1",
          "F2",
          "F3",
          "F4",
          "F5",
          "F6",
          "F7",
          "F8",
          "F9",
          "F10",
          "F11",
          "F12",
          "F13",
          "F14",
          "F15",
          "DIGIT_0",
          "DIGIT_1",
          "DIGIT_2",
          "DIGIT_3",
          "DIGIT_4",
          "DIGIT_5",
          "DIGIT_6",
          "DIGIT_7",
          "DIGIT_8",
          "DIGIT_9",
          "NUMPAD_0",
          "NUMPAD_1",
          "NUMPAD_2",
          "NUMPAD_3",
          "NUMPAD_4",
          "NUMPAD_5",
          "NUMPAD_6",
          "NUMPAD_7",
          "NUMPAD_8",
          "NUMPAD_9",
          "NUMPAD_ADD",
          "NUMPAD_DECIMAL",
          "NUMPAD_DIVIDE",
          "NUMPAD_ENTER",
          "NUMPAD_MULTIPLY",
          "NUMPAD_SUBTRACT"}},
        {"com.vornik.utils.Input",
         {},
         "",
         {"keyString",
          "lastKey",
          "kKeyStringMax",
          "mouseDown",
          "mouseUp",
          "mousePressed",
          "mouseReleased",
          "middleMouseDown",
          "middleMouseUp",
          "middleMousePressed",
          "middleMouseReleased",
          "rightMouseDown",
          "rightMouseUp",
          "rightMousePressed",
          "rightMouseReleased",
          "mouseWheel",
          "multiTouchSupported",
          "_enabled",
          "_key",
          "_keyNum",
          "_press",
          "_pressNum",
          "_release",
          "_releaseNum",
          "_mouseWheelDelta",
          "_touches",
          "_touchOrder",
          "_joysticks",
          "_control",
          "_nativeCorrection",
          "mouseX",
          "mouseY",
          "mouseFlashX",
          "mouseFlashY",
          "mouseWheelDelta",
          "touches",
          "touchOrder",
          "joysticks"}},
        {"com.vornik.utils.Ease", {}, "", {"B1",       "B2",        "B3",          "B4",      "B5",       "B6",
                                           "PI",       "PI2",       "EL",          "quadIn",  "quadOut",  "quadInOut",
                                           "cubeIn",   "cubeOut",   "cubeInOut",   "quartIn", "quartOut", "quartInOut",
                                           "quintIn",  "quintOut",  "quintInOut",  "sineIn",  "sineOut",  "sineInOut",
                                           "bounceIn", "bounceOut", "bounceInOut", "circIn",  "circOut",  "circInOut",
                                           "expoIn",   "expoOut",   "expoInOut",   "backIn",  "backOut",  "backInOut"}},
        {"com.vornik.utils.Draw", {}, "", {"blend", "_target", "_camera", "_graphics", "_rect"}},
        {"com.vornik._Graphic.ImageType",
         {},
         "",
         {"fromString", "fromBitmapData", "fromTileAtlas", "fromAtlasRegion", "_new", "get_type"}},
        {"com.vornik._Graphic.TileType", {}, "", {"fromString", "fromBitmapData", "fromTileAtlas", "_new", "get_type"}},
        {"com.vornik._Entity.SolidType", {}, "", {"fromLeft", "fromRight", "_new", "get_type"}},
        {"com.vornik._VNK.Position", {}, "", {"_new", "fromObject", "fromEntity", "get_x", "get_y", "set_x", "set_y"}},
        {"com.vornik.graphics._Text.StyleType",
         {},
         "",
         {"fromTextFormat", "toTextformat", "_new", "fromTextOptions", "fromDynamic"}},
        {"com.vornik.graphics.atlas._AtlasData.AtlasDataType",
         {},
         "",
         {"fromString", "fromBitmapData", "fromAtlasData", "toAtlasData", "_new"}},
        {"com.vornik.utils._Input.InputType", {}, "", {"fromLeft", "fromRight"}},
        {"com.vornik.math.Vector",
         {},
         "",
         {"_new",
          "fromPoint",
          "toPoint",
          "get_x",
          "get_y",
          "set_x",
          "set_y",
          "dot",
          "cross",
          "invert",
          "rotate",
          "normalize",
          "get_squareLength",
          "get_length",
          "get_angle",
          "get_unit",
          "add",
          "sub",
          "scalar_mult",
          "scalar_divide"}},
        {"com.vornik.utils.GestureType",
         {},
         "",
         {"x", "y", "x2", "y2", "magnitude", "time", "active", "pressed", "released", "distance", "velocity", "angle"}},
        {"com.vornik.utils.XBOX_GAMEPAD",
         {},
         "",
         {"A_BUTTON",
          "B_BUTTON",
          "X_BUTTON",
          "Y_BUTTON",
          "LB_BUTTON",
          "RB_BUTTON",
          "BACK_BUTTON",
          "START_BUTTON",
          "LEFT_ANALOGUE_BUTTON",
          "RIGHT_ANALOGUE_BUTTON",
          "XBOX_BUTTON",
          "DPAD_UP",
          "DPAD_DOWN",
          "DPAD_LEFT",
          "DPAD_RIGHT",
          "LEFT_ANALOGUE_X",
          "LEFT_ANALOGUE_Y",
          "RIGHT_ANALOGUE_X",
          "RIGHT_ANALOGUE_Y",
          "LEFT_TRIGGER",
          "RIGHT_TRIGGER"}},
        {"com.vornik.utils.PS3_GAMEPAD",
         {},
         "",
         {"TRIANGLE_BUTTON",
          "CIRCLE_BUTTON",
          "X_BUTTON",
          "SQUARE_BUTTON",
          "L1_BUTTON",
          "R1_BUTTON",
          "L2_BUTTON",
          "R2_BUTTON",
          "SELECT_BUTTON",
          "START_BUTTON",
          "PS_BUTTON",
          "LEFT_ANALOGUE_BUTTON",
          "RIGHT_ANALOGUE_BUTTON",
          "DPAD_UP",
          "DPAD_DOWN",
          "DPAD_LEFT",
          "DPAD_RIGHT",
          "LEFT_ANALOGUE_X",
          "LEFT_ANALOGUE_Y",
          "TRIANGLE_BUTTON_PRESSURE",
          "CIRCLE_BUTTON_PRESSURE",
          "X_BUTTON_PRESSURE",
          "SQUARE_BUTTON_PRESSURE"}},
        {"com.vornik.utils.OUYA_GAMEPAD",
         {},
         "",
         {"O_BUTTON",
          "U_BUTTON",
          "Y_BUTTON",
          "A_BUTTON",
          "LB_BUTTON",
          "RB_BUTTON",
          "BACK_BUTTON",
          "START_BUTTON",
          "LEFT_ANALOGUE_BUTTON",
          "RIGHT_ANALOGUE_BUTTON",
          "LEFT_TRIGGER_BUTTON",
          "RIGHT_TRIGGER_BUTTON",
          "DPAD_UP",
          "DPAD_DOWN",
          "DPAD_LEFT",
          "DPAD_RIGHT",
          "HOME_BUTTON",
          "LEFT_ANALOGUE_X",
          "LEFT_ANALOGUE_Y",
          "RIGHT_ANALOGUE_X",
          "RIGHT_ANALOGUE_Y",
          "LEFT_TRIGGER",
          "RIGHT_TRIGGER"}},
        {"com.vornik.utils.BundloInfo",
         {},
         "",
         {"name", "license", "tags", "description", "contributors", "releasenote", "version", "url", "install",
          "dependencies"}},
        {"com.vornik.utils.BundloInfoBuilder", {}, "", {}},
        {"com.vornik.tmx.TmxEntity", {object(map)}, "com.vornik.Entity", {"map", "debugObjectMask"}},
        {"com.vornik.tmx.TmxMap",
         {R"(<map width="2" height="1" tilewidth="8" tileheight="8"/>)"},
         "",
         {"version", "orientation", "width", "height", "tileWidth", "tileHeight", "fullWidth", "fullHeight",
          "properties", "tilesets", "layers", "imageLayers", "objectGroups"}},
        {"com.vornik.tmx.TmxTileSet",
         {R"(<tileset name="ground" tilewidth="8" tileheight="8"><image source="ground.png"/></tileset>)"},
         "",
         {"_tileProps", "_image", "firstGID", "name", "tileWidth", "tileHeight", "spacing", "margin", "imageSource",
          "numTiles", "numRows", "numCols"}},
        {"com.vornik.tmx.TmxLayer",
         {R"(<layer name="floor" width="1" height="1"><data encoding="csv">3</data></layer>)", object(map)},
         "",
         {"map", "name", "x", "y", "width", "height", "opacity", "visible", "tileGIDs", "properties"}},
        {"com.vornik.tmx.TmxObjectGroup",
         {R"(<objectgroup name="things"><object x="1" y="2"/></objectgroup>)", object(map)},
         "",
         {"map", "name", "x", "y", "width", "height", "opacity", "visible", "properties", "objects"}},
        {"com.vornik.tmx.TmxObject",
         {R"(<object name="start" x="1" y="2"><ellipse/></object>)", object(group)},
         "",
         {"group", "name", "type", "x", "y", "width", "height", "gid", "custom", "shared", "shapeMask"}},
        {"com.vornik.tmx.TmxPropertySet", {}, "", {"keys"}},
        {"com.vornik.tmx.TmxOrderedHash", {}, "", {"_keys", "_map"}},
        {"com.vornik.tmx.TmxVec4", {1.0, 2.0, 3.0, 4.0}, "", {"x", "y", "width", "height"}},
        {"com.vornik.debug.Console",
         {},
         "",
         {"toggleKey",     "visible",      "debugDraw",     "paused",        "debug",         "width",
          "height",        "_enabled",     "_visible",      "_paused",       "_debug",        "_scrolling",
          "_selecting",    "_dragging",    "_panning",      "_sprite",       "_format",       "_back",
          "_fpsRead",      "_fpsReadText", "_fpsInfo",      "_fpsInfoText0", "_fpsInfoText1", "_memReadText",
          "_layerList",    "_logRead",     "_logReadText0", "_logReadText1", "_logHeight",    "_logBar",
          "_logBarGlobal", "_logScroll",   "_entRead",      "_entReadText",  "_debRead",      "_debReadText0",
          "_debReadText1", "_butRead",     "_butDebug",     "_butOutput",    "_butPlay",      "_butPause",
          "_butStep",      "_bmpLogo",     "_entScreen",    "_entSelect",    "_entRect",      "_logLines",
          "LOG",           "LAYER_LIST",   "ENTITY_LIST",   "SCREEN_LIST",   "SELECT_LIST",   "WATCH_LIST"}},
        {"com.vornik.debug.LayerList", {}, "", {"_labels", "_maskLabel", "_textFormat"}},
        {"com.vornik.debug.VisibleLabel", {object(format)}, "", {"display", "active", "inactive", "label"}},
        {"com.vornik.debug.LayerLabel", {2, object(format)}, "com.vornik.debug.VisibleLabel", {"layer", "count"}},
        {"com.vornik.debug.MaskLabel", {object(format)}, "com.vornik.debug.VisibleLabel", {}},
        {"com.vornik.debug.TraceCapture", {}, "", {"No", "Yes"}},
    };
    // clang-format on
    expectListings(cases);
    // Both lists are sorted, so the comparison does not depend on the order of the cases or on the
    // order in which classes were registered.
    const auto [covered, registered] =
        coveredAndRegistered(cases, [](const std::string& name) { return name.starts_with("com.vornik."); });
    // This fails when a class registered under "com.vornik." has no case here, or when a case is
    // written twice. Adding a class to the registry therefore needs a matching case in the table
    // above.
    EXPECT_EQ(covered, registered);
}

// An object argument may be given as an asset name, a bitmap, an atlas region, an engine object of
// a derived class, an enumeration case name or a callback. Null and left-off arguments fall back
// to the constructor's defaults.
TEST_F(Classes, ObjectArgumentsTakeHandlesNamesAndCaseNames) {
    auto sheet = gfxtest::pattern(8, 6);
    // Putting the sheet in the bitmap cache under an asset name is what lets the Image below be
    // made from a plain string. The entry is erased at the end of the test.
    VNK::_bitmap["pictures/sheet.png"] = sheet;
    auto data = graphics::atlas::AtlasData::create(gfxtest::pattern(4, 4));
    // The region covers the whole 4 by 4 atlas data, which is why the image made from it reports
    // height 4.
    auto region = graphics::atlas::Atlas::loadImageAsRegion(data);

    // A graphic source by asset name, as a bitmap, as an atlas region.
    auto byName =
        std::dynamic_pointer_cast<graphics::Image>(createInstance("com.vornik.graphics.Image", {"pictures/sheet.png"}));
    ASSERT_NE(byName, nullptr);
    // The 8 by 6 sheet gives the unclipped image width 8. The 3 by 2 clip rectangle below gives
    // width 3.
    EXPECT_EQ(byName->get_width(), 8);
    auto clipped = std::dynamic_pointer_cast<graphics::Image>(createInstance(
        "com.vornik.graphics.Image", {ClassArg::object(sheet), ClassArg::object(platform::Rectangle(0, 0, 3, 2))}));
    EXPECT_EQ(clipped->get_width(), 3);
    auto ofRegion = std::dynamic_pointer_cast<graphics::Image>(
        createInstance("com.vornik.graphics.Image", {ClassArg::object(region)}));
    EXPECT_EQ(ofRegion->get_height(), 4);
    // An image made from an atlas region is expected to have blit turned off, unlike the images
    // made from bitmaps.
    EXPECT_FALSE(ofRegion->blit);

    // An engine object of a derived class where its base is taken; null and
    // a left-off argument take the defaults.
    auto entity = std::dynamic_pointer_cast<Entity>(
        createInstance("com.vornik.Entity", {3.0, ClassArg(), ClassArg::object(byName)}));
    // With arguments {3.0, null, byName}, x is 3, the null y falls back to 0, and the Image is
    // accepted where a Graphic is expected. The mask argument is left off, so the mask stays null.
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->get_graphic(), byName);
    EXPECT_EQ(entity->x, 3);
    EXPECT_EQ(entity->y, 0);
    EXPECT_EQ(entity->get_mask(), nullptr);

    // An enumeration by case name, a callback as its own function type.
    int finished = 0;
    // Duration 0.0, the type given by its case name "OneShot", and the callback wrapped as a
    // TweenCallback so the registry sees the function type it expects.
    auto tween = std::dynamic_pointer_cast<Tween>(createInstance(
        "com.vornik.Tween", {0.0, "OneShot", ClassArg::object(TweenCallback([&](platform::Event&) { ++finished; }))}));
    MemberValue type;
    // The stored type reads back as the text "TweenType.OneShot", the same "Short.Case" form that
    // enumeration values made by name carry.
    ASSERT_TRUE(tween->getMember("_type", type));
    EXPECT_EQ(type, MemberValue("TweenType.OneShot"));
    // With a zero duration, start finishes the tween at once, so the callback runs exactly once.
    tween->start();
    EXPECT_EQ(finished, 1);
    VNK::_bitmap.erase("pictures/sheet.png");
}

// Each refusal is a call paired with the exact message it must throw. The messages name the class
// and the argument, counted from 1, or the kind of fault. The registry's lookup and its refusal of
// duplicate registration are checked afterwards.
TEST_F(Classes, RefusalsNameTheClassAndTheFault) {
    // Builds a call that creates a Grid with the given arguments. By the message below, Grid takes
    // 4 to 6 arguments.
    auto grid = [](ClassArgs args) { return [args] { createInstance("com.vornik.masks.Grid", args); }; };
    struct Refusal {
        std::function<void()> call;
        std::string message;
    } refusals[] = {
        {[] { createInstance("com.vornik.Nothing"); }, "Unknown class \"com.vornik.Nothing\""},
        {grid({32, 32}), "Invalid Arg Count: com.vornik.masks.Grid takes 4 to 6 arguments, 2 given"},
        {[] {
             // Canvas takes exactly two arguments, so three are refused by count before any
             // argument's type is looked at.
             createInstance("com.vornik.graphics.Canvas", {1, 2, 3});
         },
         "Invalid Arg Count: com.vornik.graphics.Canvas takes 2 arguments, 3 given"},
        {grid({"wide", 32, 16, 16}), "Invalid argument type: argument 1 of com.vornik.masks.Grid"},
        {grid({32, 32, ClassArg(), 16}), "Invalid argument type: argument 3 of com.vornik.masks.Grid"},
        {[] {
             // A plain Mask in the graphic's place is refused. A derived Graphic such as Image is
             // taken there, but an unrelated engine object is not.
             createInstance("com.vornik.Entity", {0.0, 0.0, ClassArg::object(std::make_shared<Mask>())});
         },
         "Invalid argument type: argument 3 of com.vornik.Entity"},
        {[] {
             // "Sometimes" is not a TweenType case name, so the text argument cannot be turned
             // into the enumeration.
             createInstance("com.vornik.Tween", {1.0, "Sometimes"});
         },
         "Invalid argument type: argument 2 of com.vornik.Tween"},
        {[] { createInstance("com.vornik.graphics.Image", {ClassArg::object(platform::Rectangle())}); },
         "Invalid argument type: argument 1 of com.vornik.graphics.Image"},
        {grid({0, 32, 16, 16}), "Illegal Grid, sizes cannot be 0."},  // the constructor's own
        {[] { createInstance("com.vornik.VNK"); }, "Invalid constructor: com.vornik.VNK has only statics"},
        {[] { classStatics("com.vornik.Entity"); }, "com.vornik.Entity has no statics"},
        {[] { classStatics("Nothing"); }, "Unknown class \"Nothing\""},
        // Enumerations: the by-name maker's own messages.
        {[] { createEnumValue("com.vornik.RenderMode", "SOFTWARE"); }, "Invalid constructor"},
        {[] { createEnumValue("com.vornik.TweenType", "Looping", {1}); }, "Invalid Arg Count"},
        {[] { createEnumValue("com.vornik.ds.Either", "Left"); }, "Invalid Arg Count"},
        {[] { createEnumValue("com.vornik.ds.Either", "Up", {1}); }, "Invalid constructor"},
        {[] { createEnumValue("com.vornik.Entity", "Left"); }, "com.vornik.Entity is not an enumeration"},
        {[] { createInstance("com.vornik.RenderMode"); },
         "Invalid constructor: com.vornik.RenderMode is an enumeration"},
        {[] {
             // An integer where the owning map object is expected is refused as argument 2.
             createInstance("com.vornik.tmx.TmxLayer", {R"(<layer name="a" width="1" height="1"/>)", 3});
         },
         "Invalid argument type: argument 2 of com.vornik.tmx.TmxLayer"},
    };
    // thrownMessage returns "(nothing thrown)" when a call does not throw. So a refusal that stops
    // happening shows up as a message mismatch rather than a silent pass.
    for (const Refusal& r : refusals) EXPECT_EQ(thrownMessage(r.call), r.message);

    // A lookup of an unknown name returns null, while createInstance and classStatics throw for
    // the same kind of name.
    EXPECT_EQ(findClass("com.vornik.Nothing"), nullptr);
    // Registering a name that is already registered throws std::logic_error.
    EXPECT_THROW(registerClasses({noArgumentClass<Scene>("com.vornik.Scene")}), std::logic_error);
    // After the refused duplicate, the name still resolves to a working creator, so the failed
    // registration did not replace or remove the existing one.
    EXPECT_EQ(findClass("com.vornik.Scene")->create(ClassArgs())->classPath(), "com.vornik.Scene");
}

// Enumeration values made by name hold the real enumeration value, or an Either that carries its
// argument. A tile-map part made by name holds a reference that keeps its map alive.
TEST_F(Classes, EnumerationValuesAndTileMapPartsByName) {
    // A value made by name is the enumeration's own, an Either's carrying its argument.
    EXPECT_EQ(std::any_cast<RenderMode>(createEnumValue("com.vornik.RenderMode", "HARDWARE").value),
              RenderMode::HARDWARE);
    // The text is the short class name, a dot and the case name: "Either.Right". The value is an
    // Either whose right side holds the argument 7.
    const EnumValue right = createEnumValue("com.vornik.ds.Either", "Right", {7});
    EXPECT_EQ(right.text, "Either.Right");
    EXPECT_EQ((std::any_cast<ds::Either<ClassArg, ClassArg>>(right.value).right().value()), MemberValue(7));

    // A tile-map part made by name keeps its owner alive.
    auto map = std::make_shared<tmx::TmxMap>(
        tmx::MapData::fromString(R"(<map width="1" height="1" tilewidth="4" tileheight="4"/>)"));
    // The weak pointer only observes the map, so it shows whether anything still owns it.
    const std::weak_ptr<tmx::TmxMap> held = map;
    auto layer = std::dynamic_pointer_cast<tmx::TmxLayer>(
        createInstance("com.vornik.tmx.TmxLayer",
                       {R"(<layer name="floor" width="2" height="1"><data encoding="csv">1,2</data></layer>)",
                        ClassArg::object(map)}));
    // Once the test drops its own reference, the layer made by name is the only thing left that
    // can keep the map alive.
    map.reset();
    ASSERT_FALSE(held.expired());
    // The layer's map member points at the same map the test created, not at a copy.
    EXPECT_EQ(layer->map, held.lock().get());
    // The CSV data "1,2" in a layer 2 wide and 1 high becomes a single row, {1, 2}.
    EXPECT_EQ(layer->tileGIDs, (tmx::TileRows{{1, 2}}));
    layer.reset();
    // Dropping the layer releases the last owner of the map, so the weak pointer expires.
    EXPECT_TRUE(held.expired());
}

// Reads and writes statics by name without the Classes fixture, so no engine is started here. Each
// row gives a class, a member and the value it must read as. An empty MemberValue is expected
// where the static holds nothing.
TEST(ClassStatics, ReadAndWrittenByName) {
    const struct {
        const char* className;
        const char* member;
        MemberValue value;
    } reads[] = {
        {"com.vornik.utils.XBOX_GAMEPAD", "START_BUTTON", 4},
        {"com.vornik.utils.OUYA_GAMEPAD", "HOME_BUTTON", 0x1000012},
        {"com.vornik.utils.BundloInfo", "version", VNK::VERSION},
        {"com.vornik.utils.Key", "F12", 123},
        {"com.vornik.utils.Input", "kKeyStringMax", 100},
        {"com.vornik.utils.Gesture", "DOUBLE_TAP", 2},
        {"com.vornik.utils.Gesture", "mode", MemberValue()},
        {"com.vornik.utils.Ease", "B1", 1 / 2.75},
        {"com.vornik.utils.Ease", "PI2", 3.141592653589793 / 2},
        {"com.vornik.utils.Draw", "blend", MemberValue()},
    };
    // One value is reused across all the reads. Each getMember call overwrites it.
    MemberValue v;
    for (const auto& r : reads) {
        // The class and member are streamed into the failure message, so a failing row can be
        // identified among the ten.
        ASSERT_TRUE(classStatics(r.className).getMember(r.member, v)) << r.className << "." << r.member;
        EXPECT_EQ(v, r.value) << r.className << "." << r.member;
    }
    // The version static can be read but not written: setMember returns false instead of throwing.
    EXPECT_FALSE(classStatics("com.vornik.utils.BundloInfo").setMember("version", std::string("9")));
    // BundloInfoBuilder has a statics object, but it lists no names at all.
    EXPECT_TRUE(namesOf(classStatics("com.vornik.utils.BundloInfoBuilder")).empty());

    // TweenEvent's statics can be written: setMember changes the C++ static TweenEvent::FINISH
    // itself.
    Reflectable& events = classStatics("com.vornik.tweens.TweenEvent");  // writable statics
    ASSERT_TRUE(events.setMember("FINISH", std::string("done")));
    EXPECT_EQ(tweens::TweenEvent::FINISH, "done");
    // The write puts back "finish", so the changed event name does not leak into other tests. It
    // only holds if the write at 1082 and its check pass first.
    ASSERT_TRUE(events.setMember("FINISH", std::string("finish")));
    // VNK's statics by name are the very object that VNK::members() holds, not a copy.
    EXPECT_EQ(&classStatics("com.vornik.VNK"), VNK::members().get());

    // Input's variables are written by name; its wheel delta is taken only
    // when read as a property.
    Reflectable& input = classStatics("com.vornik.utils.Input");
    // Writing lastKey by name changes Input::lastKey directly. kKeyStringMax is readable but
    // refuses writes.
    ASSERT_TRUE(input.setMember("lastKey", 65));
    EXPECT_EQ(utils::Input::lastKey, 65);
    EXPECT_FALSE(input.setMember("kKeyStringMax", 5));
    // A wheel event with delta 3. The first read by name returns 3 and the second returns 0, so
    // reading the property consumes the delta.
    utils::Input::onMouseWheel(platform::MouseEvent(platform::MouseEvent::MOUSE_WHEEL, 0, 0, 3));
    // The wheel delta is listed as a member even though it is a property whose read has a side
    // effect.
    EXPECT_TRUE(input.hasMember("mouseWheelDelta"));
    ASSERT_TRUE(input.getMember("mouseWheelDelta", v));
    EXPECT_EQ(v, MemberValue(3));
    ASSERT_TRUE(input.getMember("mouseWheelDelta", v));
    EXPECT_EQ(v, MemberValue(0));
    // Input's statics are reset so the key, wheel and other input state written here does not
    // reach other tests.
    utils::Input::reset();
}

}  // namespace
