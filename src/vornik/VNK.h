#pragma once
// VNK: the engine-wide state and helper functions. A static class: the game
// and window sizes, the timing of the current step, the running engine, the
// stage, the screen, the camera, the render mode, the global tweener, shared
// scratch objects, the bitmap cache by asset name, the seeded random
// generator, the global volume and pan, the debug console, and helpers for
// numbers, angles, positions, colours and arrays.
//
// Everything runs on the main thread. The scratch objects (point, point2,
// rect, matrix, sprite, entity) may be overwritten by any call: use them
// within one call and keep no reference.
//
// The platform types of the statics are only declared here: a file that
// uses VNK::point or VNK::stage includes platform/geom.h or platform/Display.h.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vornik/Reflect.h"
#include "vornik/RenderMode.h"
#include "vornik/TweenType.h"
#include "vornik/Version.h"

namespace platform {
class BitmapData;
class Event;
class Sprite;
class Stage;
struct Matrix;
struct Point;
struct Rectangle;
struct SoundTransform;
}  // namespace platform

namespace vornik {

class Engine;
class Entity;
class Scene;
class Screen;
class Tweener;
struct TweenOptions;

namespace debug {
class Console;
}
namespace tweens::misc {
class MultiVarTween;
class Alarm;
}  // namespace tweens::misc

class VNK {
public:
    VNK() = delete;

    // ---- Constants ----------------------------------------------------------
    static inline const std::string VERSION = kVersion;
    static constexpr int INT_MIN_VALUE = -2147483647 - 1;
    static constexpr int INT_MAX_VALUE = 2147483647;
    static constexpr int blackColor = 0;
    /// Degrees per radian for screen angles (y axis down): -180 / pi.
    static constexpr double DEG = -180 / 3.141592653589793;
    /// Radians per degree for screen angles: pi / -180.
    static constexpr double RAD = 3.141592653589793 / -180;
    /// 179 × 10^306.
    static const double NUMBER_MAX_VALUE;

    // ---- State --------------------------------------------------------------
    /// Size of the game's logical screen, pixels.
    static int width;
    static int height;
    /// Size of the platform stage, pixels.
    static int windowWidth;
    static int windowHeight;
    /// True when the engine runs a fixed time step (tweens then count steps).
    static bool fixed;
    /// Measured frames per second over the latest ten frames (infinite while
    /// the summed frame times are 0 ms).
    static double frameRate;
    /// The requested frame rate.
    static double assignedFrameRate;
    /// Duration of the current step in seconds, already multiplied by rate.
    static double elapsed;
    /// Time scale applied to elapsed.
    static double rate;
    /// The output surface (null until an engine exists or set_renderMode runs).
    static std::unique_ptr<Screen> screen;
    /// The bitmap software drawing targets in BUFFER mode (null before the first resize).
    static std::shared_ptr<platform::BitmapData> buffer;
    /// The game area: (0, 0, width, height).
    static platform::Rectangle bounds;
    /// Asset name of the default font.
    static std::string defaultFont;
    /// The camera offset in use: after a scene switch, the current scene's own camera point.
    static platform::Point* camera;
    /// The global tweener, advanced every logic step while active.
    static std::shared_ptr<Tweener> tweener;
    /// Whether the window has the input focus.
    static bool focused;
    static double halfWidth;
    static double halfHeight;
    /// Stage orientation codes the engine agrees to rotate to.
    static std::vector<int> orientations;
    /// The render mode in use (none until an engine exists).
    static std::optional<RenderMode> renderMode;
    /// The seed last set; advancing the generator does not change it.
    static int randomSeed;
    /// The debug console, once created (see get_console).
    static std::unique_ptr<debug::Console> _console;
    /// Reference reading of timeFlag, seconds.
    static double _time;
    /// Durations of the latest frame's phases, ms (shown by the console).
    static double _updateTime;
    static double _renderTime;
    static double _gameTime;
    static double _systemTime;
    /// Cached bitmaps by asset name.
    static std::unordered_map<std::string, std::shared_ptr<platform::BitmapData>> _bitmap;
    /// The generator's state.
    static int _seed;
    static double _volume;
    static double _pan;
    static platform::SoundTransform _soundTransform;
    /// The stage the engine runs on.
    static platform::Stage* stage;
    /// The running engine.
    static Engine* engine;

    // Scratch objects.
    static platform::Point point;
    static platform::Point point2;
    /// Always (0, 0): read it, never change it.
    static platform::Point zero;
    static platform::Rectangle rect;
    static platform::Matrix matrix;
    static std::shared_ptr<platform::Sprite> sprite;
    /// A scratch entity for rectangle and point tests (made by the engine's constructor).
    static std::shared_ptr<Entity> entity;

    // ---- Scene, screen and stage -------------------------------------------
    /// The engine's current scene (not one waiting to become current).
    static std::shared_ptr<Scene> get_scene();
    /// Hands the scene to the engine; it becomes current at the next scene check.
    static std::shared_ptr<Scene> set_scene(std::shared_ptr<Scene> value);
    static std::shared_ptr<Scene> get_world() { return get_scene(); }
    static std::shared_ptr<Scene> set_world(std::shared_ptr<Scene> value) { return set_scene(std::move(value)); }
    /// Stores the mode and re-initialises (or creates) the screen.
    static RenderMode set_renderMode(RenderMode value);
    /// Derives the game size from a window size and the screen's full scale, then resizes the screen.
    static void resize(int width, int height);
    /// Resizes the stage, then resize().
    static void resizeStage(int width, int height);
    static bool get_fullscreen();
    static bool set_fullscreen(bool value);

    // ---- Camera -------------------------------------------------------------
    static void setCamera(double x = 0, double y = 0);
    static void resetCamera();

    // ---- Bitmap cache -------------------------------------------------------
    /// The bitmap of the named asset, from the cache or loaded and cached;
    /// null for a missing asset (nothing cached then).
    static std::shared_ptr<platform::BitmapData> getBitmap(const std::string& source);
    /// A new bitmap filled with color (ARGB); not cached.
    static std::shared_ptr<platform::BitmapData> createBitmap(int width, int height, bool transparent = false,
                                                              uint32_t color = 0);
    /// Removes the named bitmap from the cache and disposes its pixels; false when not cached.
    static bool removeBitmap(const std::string& source);
    /// Replaces the cached bitmap of a name (the old one is disposed unless it is data itself).
    static void overwriteBitmapCache(const std::string& source, std::shared_ptr<platform::BitmapData> data);

    // ---- Random numbers -----------------------------------------------------
    /// Seeds the generator with value clamped to 1 .. 2147483646; returns the seed.
    static int set_randomSeed(int value);
    /// Seeds the generator from the system's random numbers.
    static void randomizeSeed();
    /// The next number of the generator, in (0, 1) once seeded (0 before).
    static double get_random();
    /// The next number of the generator scaled to 0 .. amount - 1.
    static int rand(int amount);

    // ---- Volume and pan -----------------------------------------------------
    static double get_volume() { return _volume; }
    static double set_volume(double value);
    static double get_pan() { return _pan; }
    static double set_pan(double value);

    // ---- Time ---------------------------------------------------------------
    /// Seconds since the previous timeFlag (or since the engine was built).
    static double timeFlag();
    static double set_time(double value);

    // ---- Console ------------------------------------------------------------
    /// The debug console, created on first use.
    static debug::Console& get_console();
    /// Whether the console exists; never creates it.
    static bool consoleEnabled();
    /// Hands the values to the console's log when the console exists.
    template <class... Args>
    static void log(const Args&... args) {
        if (!consoleEnabled()) return;
        logValues({toMemberValue(args)...});
    }
    /// Hands the names to the console's watch list when the console exists.
    template <class... Args>
    static void watch(const Args&... args) {
        if (!consoleEnabled()) return;
        watchValues({toMemberValue(args)...});
    }
    static void logValues(const std::vector<MemberValue>& values);
    static void watchValues(const std::vector<MemberValue>& values);

    // ---- Shortcuts ----------------------------------------------------------
    /// Tweens the numeric members of object named by the members of values
    /// (a tweens::misc::Record, say) to the numbers they hold, over duration.
    /// The tween goes to options->tweener, else to object itself when it is a
    /// Tweener (an entity or a scene), else to VNK::tweener. With
    /// options->delay set, the delay is removed from options, an alarm of that
    /// delay starts the tween later (with a copy of values and options), and
    /// null is returned. (TweenOptions: vornik/TweenOptions.h.)
    static std::shared_ptr<tweens::misc::MultiVarTween> tween(const std::shared_ptr<Reflectable>& object,
                                                              const Reflectable* values, double duration,
                                                              TweenOptions* options = nullptr);
    /// An alarm of delay seconds, added started to the tweener (VNK::tweener when null).
    static std::shared_ptr<tweens::misc::Alarm> alarm(double delay,
                                                      std::function<void(platform::Event&)> complete = nullptr,
                                                      std::optional<TweenType> type = std::nullopt,
                                                      const std::shared_ptr<Tweener>& tweener = nullptr);
    /// from, from ± (skip + 1), ... up to to (included when landed on). A
    /// negative skip gives just [from].
    static std::vector<int> frames(int from, int to, int skip = 0);
    /// Empties the array in place.
    template <class T>
    static void clear(std::vector<T>& array) {
        array.clear();
    }

    // ---- Numbers ------------------------------------------------------------
    static int sign(double value);
    static double approach(double value, double target, double amount);
    static double lerp(double a, double b, double t = 1);
    /// min and max may come in either order.
    static double clamp(double value, double min, double max);
    static double scale(double value, double min, double max, double min2, double max2);
    static double scaleClamp(double value, double min, double max, double min2, double max2);
    static double round(double num, int precision);

    // ---- Angles and positions ----------------------------------------------
    /// A view of anything with x and y: a reflectable object (read and written
    /// through its by-name accessors, so an entity's x and y properties) or a point.
    class Position {
    public:
        Position(Reflectable& object) : object_(&object) {}
        Position(platform::Point& point) : point_(&point) {}
        template <class T, class = std::enable_if_t<std::is_base_of_v<Reflectable, T>>>
        Position(const std::shared_ptr<T>& object) : object_(object.get()) {}

        /// The member x (0 when absent or not a number).
        double get_x() const;
        double get_y() const;
        /// Writes the member; returns the value it then holds.
        double set_x(double value);
        double set_y(double value);

    private:
        Reflectable* object_ = nullptr;
        platform::Point* point_ = nullptr;
    };

    /// Direction from (x1, y1) to (x2, y2) in screen degrees, 0 .. 360.
    static double angle(double x1, double y1, double x2, double y2);
    /// angle2 - angle1 folded into -180 .. 180.
    static double angleDifference(double angle1, double angle2);
    static void angleXY(Position object, double angle, double length = 1, double x = 0, double y = 0);
    static void rotateAround(Position object, Position anchor, double angle = 0, bool relative = true);
    static void stepTowards(Position object, double x, double y, double distance = 1);
    static void anchorTo(Position object, Position anchor, double distance = 0);
    static void clampInRect(Position object, double x, double y, double width, double height, double padding = 0);

    // ---- Distances ----------------------------------------------------------
    static double distance(double x1, double y1, double x2 = 0, double y2 = 0);
    static double distanceSquared(double x1, double y1, double x2 = 0, double y2 = 0);
    static double distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2);
    static double distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh);

    // ---- Colours ------------------------------------------------------------
    static int getColorRGB(int r = 0, int g = 0, int b = 0);
    static int getRed(int color) { return (color >> 16) & 0xFF; }
    static int getGreen(int color) { return (color >> 8) & 0xFF; }
    static int getBlue(int color) { return color & 0xFF; }
    static int getColorHSV(double h, double s, double v);
    static double getColorHue(int color);
    static double getColorSaturation(int color);
    static double getColorValue(int color);
    /// Per-channel interpolation of ARGB colours; t ≤ 0 gives fromColor, t ≥ 1 toColor.
    static uint32_t colorLerp(uint32_t fromColor, uint32_t toColor, double t = 1);

    // ---- Arrays -------------------------------------------------------------
    template <class T>
    static int indexOf(const std::vector<T>& arr, const T& v) {
        auto it = std::find(arr.begin(), arr.end(), v);
        return it == arr.end() ? -1 : int(it - arr.begin());
    }
    /// The element after current (wrapping when loop). An empty array gives T{}.
    template <class T>
    static T next(const T& current, const std::vector<T>& options, bool loop = true) {
        if (options.empty()) return T{};
        int n = int(options.size());
        int i = indexOf(options, current) + 1;
        return loop ? options[size_t(i % n)] : options[size_t(std::min(i, n - 1))];
    }
    /// The element before current (wrapping when loop). An empty array gives T{}.
    template <class T>
    static T prev(const T& current, const std::vector<T>& options, bool loop = true) {
        if (options.empty()) return T{};
        int n = int(options.size());
        int i = indexOf(options, current) - 1;
        return loop ? options[size_t(((i + n) % n + n) % n)] : options[size_t(std::max(i, 0))];
    }
    /// b when current equals a, otherwise a.
    template <class T>
    static T swap(const T& current, const T& a, const T& b) {
        return current == a ? b : a;
    }
    /// Inserts key into list kept sorted by compare (negative: element before
    /// key); nothing is inserted when an equal element is met.
    template <class T, class Compare>
    static void insertSortedKey(std::vector<T>& list, const T& key, Compare compare) {
        int lo = 0, hi = int(list.size()) - 1, mid = 0, r = 0;
        while (hi >= lo) {
            mid = lo + (hi - lo) / 2;
            r = compare(list[size_t(mid)], key);
            if (r > 0) hi = mid - 1;
            else if (r < 0) lo = mid + 1;
            else return;
        }
        size_t at = size_t(r > 0 ? mid : mid + 1);
        list.insert(list.begin() + std::ptrdiff_t(std::min(at, list.size())), key);
    }
    /// Shuffles in place with the seeded generator.
    template <class T>
    static void shuffle(std::vector<T>& a) {
        int n = int(a.size());
        if (n < 2) return;
        for (int i = n - 1; i > 0; --i) {
            int j = rand(i + 1);
            std::swap(a[size_t(i)], a[size_t(j)]);
        }
    }
    /// One element of the array, chosen with the seeded generator. Throws
    /// "Can't choose a random element on an empty array" when it is empty.
    template <class T>
    static T choose(const std::vector<T>& items) {
        if (items.empty()) throw std::runtime_error(CHOOSE_EMPTY);
        return items[size_t(rand(int(items.size())))];
    }
    /// An array first: one of its elements; the further arguments are ignored.
    template <class T, class First, class... Rest>
    static T choose(const std::vector<T>& items, const First&, const Rest&...) {
        return choose(items);
    }
    /// One of the arguments, chosen with the seeded generator.
    template <class T, class... Rest>
    static T choose(const T& first, const Rest&... rest) {
        std::vector<T> items{first, T(rest)...};
        return items[size_t(rand(int(items.size())))];
    }
    /// No arguments: always throws "Can't choose a random element on an empty array".
    [[noreturn]] static void choose();

    static constexpr const char* CHOOSE_EMPTY = "Can't choose a random element on an empty array";

    /// VNK's statics read and written by name (class name "VNK"). Numbers,
    /// flags and texts have value forms; objects read as their class path or
    /// null. With property semantics, reading `random` advances the generator
    /// and reading `console` creates the console; writing `volume`, `pan` or
    /// `fullscreen` always goes through their setters, and `randomSeed` and
    /// `time` do with property semantics (otherwise they are stored plainly).
    /// Tweening it (VNK::tween) moves the statics, `rate` say.
    static const std::shared_ptr<Reflectable>& members();

    /// Puts every static back to its value at load: no engine, stage, screen,
    /// console or scratch entity, an empty bitmap cache, a new tweener and
    /// scratch sprite, the camera of load time at (0, 0), the generator
    /// unseeded. Tests start from it as a program does.
    static void resetForTests();

private:
    friend class Engine;
    /// Points camera back at the camera of load time, the one in use before any scene.
    static void useDefaultCamera();

    /// The text or number form of any loggable value.
    static MemberValue toMemberValue(std::nullptr_t) { return std::monostate{}; }
    static MemberValue toMemberValue(bool v) { return v; }
    static MemberValue toMemberValue(const char* v) { return v ? MemberValue(std::string(v)) : MemberValue(); }
    static MemberValue toMemberValue(const std::string& v) { return v; }
    static MemberValue toMemberValue(std::string_view v) { return std::string(v); }
    static MemberValue toMemberValue(const MemberValue& v) { return v; }
    static MemberValue toMemberValue(const Reflectable& v) { return v.classPath(); }
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>>
    static MemberValue toMemberValue(T v) {
        if constexpr (std::is_integral_v<T> && sizeof(T) <= sizeof(int) && std::is_signed_v<T>) return int(v);
        else return double(v);
    }
    template <class T>
    static MemberValue toMemberValue(const std::shared_ptr<T>& v) {
        if (!v) return std::monostate{};
        return toMemberValue(*v);
    }
};

}  // namespace vornik
