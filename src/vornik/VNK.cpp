#include "vornik/VNK.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/Assets.h"
#include "platform/Lib.h"
#include "vornik/Engine.h"
#include "vornik/Entity.h"
#include "vornik/Scene.h"
#include "vornik/Screen.h"
#include "vornik/Tweener.h"
#include "vornik/debug/Console.h"
#include "vornik/tweens/misc/Alarm.h"
#include "vornik/tweens/misc/MultiVarTween.h"

namespace vornik {

const double VNK::NUMBER_MAX_VALUE = 179 * std::pow(10.0, 306);

int VNK::width = 0;
int VNK::height = 0;
int VNK::windowWidth = 0;
int VNK::windowHeight = 0;
bool VNK::fixed = false;
double VNK::frameRate = 0;
double VNK::assignedFrameRate = 0;
double VNK::elapsed = 0;
double VNK::rate = 1;
std::unique_ptr<Screen> VNK::screen;
std::shared_ptr<platform::BitmapData> VNK::buffer;
platform::Rectangle VNK::bounds;
std::string VNK::defaultFont = "font/04B_03__.ttf";
platform::Point VNK::defaultCamera_;
platform::Point* VNK::camera = &VNK::defaultCamera_;
std::shared_ptr<Tweener> VNK::tweener = std::make_shared<Tweener>();
bool VNK::focused = false;
double VNK::halfWidth = 0;
double VNK::halfHeight = 0;
std::vector<int> VNK::orientations;
std::optional<RenderMode> VNK::renderMode;
int VNK::randomSeed = 0;
std::unique_ptr<debug::Console> VNK::_console;
double VNK::_time = 0;
double VNK::_updateTime = 0;
double VNK::_renderTime = 0;
double VNK::_gameTime = 0;
double VNK::_systemTime = 0;
std::unordered_map<std::string, std::shared_ptr<platform::BitmapData>> VNK::_bitmap;
int VNK::_seed = 0;
double VNK::_volume = 1;
double VNK::_pan = 0;
platform::SoundTransform VNK::_soundTransform;
platform::Stage* VNK::stage = nullptr;
Engine* VNK::engine = nullptr;
platform::Point VNK::point;
platform::Point VNK::point2;
platform::Point VNK::zero;
platform::Rectangle VNK::rect;
platform::Matrix VNK::matrix;
std::shared_ptr<platform::Sprite> VNK::sprite = std::make_shared<platform::Sprite>();
std::shared_ptr<Entity> VNK::entity;

// ---- Scene, screen and stage -------------------------------------------------

std::shared_ptr<Scene> VNK::get_scene() { return engine ? engine->get_scene() : nullptr; }

std::shared_ptr<Scene> VNK::set_scene(std::shared_ptr<Scene> value) {
    if (!engine) throw std::logic_error("VNK::set_scene needs an engine");
    return engine->set_scene(std::move(value));
}

RenderMode VNK::set_renderMode(RenderMode value) {
    renderMode = value;
    if (screen) screen->init();
    else screen = std::make_unique<Screen>();
    return value;
}

namespace {

/// Window pixels over full scale, truncated, but a quotient that misses a
/// whole number only by rounding error (800 / (800 / 352)) counts as that number.
int gameSize(int window, double fullScale) {
    const double q = window / fullScale;
    const double nearest = std::round(q);
    if (std::abs(q - nearest) <= 1e-9 * std::max(1.0, std::abs(q))) return toInt(nearest);
    return toInt(q);
}

}  // namespace

void VNK::resize(int w, int h) {
    if (!screen) throw std::logic_error("VNK::resize needs the screen");
    width = gameSize(w, screen->get_fullScaleX());
    height = gameSize(h, screen->get_fullScaleY());
    halfWidth = width * 0.5;
    halfHeight = height * 0.5;
    bounds.width = width;
    bounds.height = height;
    screen->resize();
}

void VNK::resizeStage(int w, int h) {
    if (!stage) throw std::logic_error("VNK::resizeStage needs the stage");
    stage->resize(w, h);
    resize(w, h);
}

bool VNK::get_fullscreen() {
    return stage && stage->get_displayState() == platform::StageDisplayState::FULL_SCREEN;
}

bool VNK::set_fullscreen(bool value) {
    if (!stage) throw std::logic_error("VNK::set_fullscreen needs the stage");
    stage->set_displayState(value ? platform::StageDisplayState::FULL_SCREEN : platform::StageDisplayState::NORMAL);
    return value;
}

// ---- Camera -------------------------------------------------------------------

void VNK::setCamera(double x, double y) {
    camera->x = x;
    camera->y = y;
}

void VNK::resetCamera() {
    camera->x = 0;
    camera->y = 0;
}

// ---- Bitmap cache -------------------------------------------------------------

std::shared_ptr<platform::BitmapData> VNK::getBitmap(const std::string& source) {
    auto it = _bitmap.find(source);
    if (it != _bitmap.end()) {
        // A bitmap disposed behind the cache's back is not handed out again:
        // the entry is dropped and the asset loaded afresh.
        if (it->second && !it->second->disposed()) return it->second;
        _bitmap.erase(it);
    }
    auto data = platform::Assets::getBitmapData(source, false);
    if (data) _bitmap[source] = data;
    return data;
}

std::shared_ptr<platform::BitmapData> VNK::createBitmap(int w, int h, bool transparent, uint32_t color) {
    return std::make_shared<platform::BitmapData>(w, h, transparent, color);
}

bool VNK::removeBitmap(const std::string& source) {
    auto it = _bitmap.find(source);
    if (it == _bitmap.end()) return false;
    if (it->second) it->second->dispose();
    _bitmap.erase(it);
    return true;
}

void VNK::overwriteBitmapCache(const std::string& source, std::shared_ptr<platform::BitmapData> data) {
    auto it = _bitmap.find(source);
    // Overwriting a name with the very bitmap it holds keeps that bitmap intact.
    if (it != _bitmap.end() && it->second == data) return;
    removeBitmap(source);
    // No bitmap means no entry: the next getBitmap asks the asset store again.
    if (data) _bitmap[source] = std::move(data);
}

// ---- Random numbers (Park-Miller minimal standard generator) ------------------

int VNK::set_randomSeed(int value) {
    double v = value;
    if (v < 1) v = 1;
    else if (v > 2147483646) v = 2147483646;
    _seed = randomSeed = toInt(v);
    return randomSeed;
}

void VNK::randomizeSeed() { set_randomSeed(toInt(platform::System::random() * 2147483647.0)); }

namespace {
void advance(int& seed) { seed = toInt(std::fmod(double(seed) * 16807.0, 2147483647.0)); }
}  // namespace

double VNK::get_random() {
    advance(_seed);
    return _seed / 2147483647.0;
}

int VNK::rand(int amount) {
    advance(_seed);
    return toInt((_seed / 2147483647.0) * amount);
}

// ---- Volume and pan -------------------------------------------------------------

double VNK::set_volume(double value) {
    double v = value < 0 ? 0 : value;
    if (v == _volume) return v;
    _volume = v;
    _soundTransform.volume = v;
    return _volume;
}

double VNK::set_pan(double value) {
    double v = value < -1 ? -1 : (value > 1 ? 1 : value);
    if (v == _pan) return v;
    _pan = v;
    _soundTransform.pan = v;
    return _pan;
}

// ---- Time -----------------------------------------------------------------------

// timeFlag and the engine's constructor both read the application clock in
// seconds, so the first flag after start-up measures from the engine's birth.
double VNK::timeFlag() {
    double t = platform::Lib::getTimer() / 1000.0;
    double r = t - _time;
    _time = t;
    return r;
}

double VNK::set_time(double value) {
    _time = value;
    return value;
}

// ---- Console --------------------------------------------------------------------

debug::Console& VNK::get_console() {
    if (!_console) _console = std::make_unique<debug::Console>();
    return *_console;
}

bool VNK::consoleEnabled() { return _console != nullptr; }

void VNK::logValues(const std::vector<MemberValue>& values) {
    if (_console) _console->log(values);
}

void VNK::watchValues(const std::vector<MemberValue>& values) {
    if (_console) _console->watch(values);
}

// ---- Shortcuts --------------------------------------------------------------------

std::shared_ptr<tweens::misc::MultiVarTween> VNK::tween(std::shared_ptr<Reflectable> object,
                                                        const Reflectable* values, double duration,
                                                        TweenOptions* options) {
    if (options && options->delay) {
        double delay = *options->delay;
        options->delay.reset();
        // The delayed call gets its own copy of the targets and options.
        std::shared_ptr<tweens::misc::Record> targets;
        if (values) {
            targets = std::make_shared<tweens::misc::Record>();
            std::vector<std::string> names;
            values->memberNames(names);
            for (const std::string& n : names) {
                MemberValue v;
                if (values->getMember(n, v)) targets->set(n, v);
            }
        }
        TweenOptions later = *options;
        alarm(delay, [object, targets, duration, later](platform::Event&) mutable {
            tween(object, targets.get(), duration, &later);
        });
        return nullptr;
    }

    TweenType type = TweenType::OneShot;
    platform::Listener complete;
    utils::EaseFunction ease;
    std::shared_ptr<Tweener> target = tweener;
    if (auto asTweener = std::dynamic_pointer_cast<Tweener>(object)) target = asTweener;
    if (options) {
        if (options->type) type = *options->type;
        if (options->complete) complete = options->complete;
        if (options->ease) ease = options->ease;
        if (options->tweener) target = options->tweener;
    }
    auto t = std::make_shared<tweens::misc::MultiVarTween>(complete, type);
    t->tween(object, values, duration, ease);
    target->addTween(t);
    return t;
}

std::shared_ptr<tweens::misc::Alarm> VNK::alarm(double delay, platform::Listener complete,
                                                std::optional<TweenType> type, std::shared_ptr<Tweener> to) {
    auto a = std::make_shared<tweens::misc::Alarm>(delay, std::move(complete), type.value_or(TweenType::OneShot));
    (to ? to : tweener)->addTween(a, true);
    return a;
}

std::vector<int> VNK::frames(int from, int to, int skip) {
    std::vector<int> out;
    // A step below 1 would never reach the end: give just the first frame.
    int64_t step = int64_t(skip) + 1;
    if (step < 1) {
        out.push_back(from);
        return out;
    }
    if (from < to) {
        for (int64_t v = from; v <= to; v += step) out.push_back(int(v));
    } else {
        for (int64_t v = from; v >= to; v -= step) out.push_back(int(v));
    }
    return out;
}

// ---- Numbers ----------------------------------------------------------------------

int VNK::sign(double value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

double VNK::approach(double value, double target, double amount) {
    if (value < target - amount) return value + amount;
    if (value > target + amount) return value - amount;
    return target;
}

double VNK::lerp(double a, double b, double t) { return a + t * (b - a); }

double VNK::clamp(double value, double min, double max) {
    if (max > min) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    if (value < max) return max;
    if (value > min) return min;
    return value;
}

double VNK::scale(double value, double min, double max, double min2, double max2) {
    return min2 + ((value - min) / (max - min)) * (max2 - min2);
}

double VNK::scaleClamp(double value, double min, double max, double min2, double max2) {
    double r = min2 + ((value - min) / (max - min)) * (max2 - min2);
    if (max2 > min2) {
        if (!(max2 > r)) r = max2;
        return r > min2 ? r : min2;
    }
    if (!(min2 > r)) r = min2;
    return r > max2 ? r : max2;
}

double VNK::round(double num, int precision) {
    double p = std::pow(10.0, precision);
    return toInt(std::floor(num * p + 0.5)) / p;
}

// ---- Angles and positions -----------------------------------------------------------

double VNK::Position::get_x() const {
    if (point_) return point_->x;
    MemberValue v;
    if (!object_ || !object_->getMember("x", v, true) || std::holds_alternative<std::monostate>(v)) return 0;
    return memberNumber(v);
}

double VNK::Position::get_y() const {
    if (point_) return point_->y;
    MemberValue v;
    if (!object_ || !object_->getMember("y", v, true) || std::holds_alternative<std::monostate>(v)) return 0;
    return memberNumber(v);
}

double VNK::Position::set_x(double value) {
    if (point_) return point_->x = value;
    if (object_) object_->setMember("x", value, true);
    return value;
}

double VNK::Position::set_y(double value) {
    if (point_) return point_->y = value;
    if (object_) object_->setMember("y", value, true);
    return value;
}

double VNK::angle(double x1, double y1, double x2, double y2) {
    double a = std::atan2(y2 - y1, x2 - x1) * DEG;
    return a < 0 ? a + 360 : a;
}

double VNK::angleDifference(double angle1, double angle2) {
    double d = angle2 - angle1;
    if (!std::isfinite(d)) return d;
    while (d < -180) d += 360;
    while (d > 180) d -= 360;
    return d;
}

void VNK::angleXY(Position object, double angle, double length, double x, double y) {
    object.set_x(std::cos(angle * RAD) * length + x);
    object.set_y(std::sin(angle * RAD) * length + y);
}

void VNK::rotateAround(Position object, Position anchor, double angle, bool relative) {
    if (relative) angle += VNK::angle(anchor.get_x(), anchor.get_y(), object.get_x(), object.get_y());
    double dx = object.get_x() - anchor.get_x();
    double dy = object.get_y() - anchor.get_y();
    double d = std::sqrt(dx * dx + dy * dy);
    object.set_x(anchor.get_x() + std::cos(angle * RAD) * d);
    object.set_y(anchor.get_y() + std::sin(angle * RAD) * d);
}

void VNK::stepTowards(Position object, double x, double y, double distance) {
    point.x = x - object.get_x();
    point.y = y - object.get_y();
    if (point.length() <= distance) {
        object.set_x(x);
        object.set_y(y);
        return;
    }
    point.normalize(distance);
    object.set_x(object.get_x() + point.x);
    object.set_y(object.get_y() + point.y);
}

void VNK::anchorTo(Position object, Position anchor, double distance) {
    point.x = object.get_x() - anchor.get_x();
    point.y = object.get_y() - anchor.get_y();
    if (point.length() > distance) point.normalize(distance);
    object.set_x(anchor.get_x() + point.x);
    object.set_y(anchor.get_y() + point.y);
}

void VNK::clampInRect(Position object, double x, double y, double width, double height, double padding) {
    object.set_x(clamp(object.get_x(), x + padding, x + width - padding));
    object.set_y(clamp(object.get_y(), y + padding, y + height - padding));
}

// ---- Distances ------------------------------------------------------------------------

double VNK::distance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double VNK::distanceSquared(double x1, double y1, double x2, double y2) {
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

double VNK::distanceRects(double x1, double y1, double w1, double h1, double x2, double y2, double w2, double h2) {
    // The gap on each axis, 0 where the extents meet or overlap; a rectangle of
    // no size on or inside the other is at distance 0, never below.
    const double gapX = std::max({0.0, x2 - (x1 + w1), x1 - (x2 + w2)});
    const double gapY = std::max({0.0, y2 - (y1 + h1), y1 - (y2 + h2)});
    if (gapX == 0) return gapY;
    if (gapY == 0) return gapX;
    return distance(0, 0, gapX, gapY);
}

double VNK::distanceRectPoint(double px, double py, double rx, double ry, double rw, double rh) {
    if (px >= rx && px <= rx + rw) {
        if (py >= ry && py <= ry + rh) return 0;
        if (py > ry) return py - (ry + rh);
        return ry - py;
    }
    if (py >= ry && py <= ry + rh) {
        if (px > rx) return px - (rx + rw);
        return rx - px;
    }
    if (px > rx) {
        if (py > ry) return distance(px, py, rx + rw, ry + rh);
        return distance(px, py, rx + rw, ry);
    }
    if (py > ry) return distance(px, py, rx, ry + rh);
    return distance(px, py, rx, ry);
}

// ---- Colours ------------------------------------------------------------------------

namespace {
int shiftLeft(int v, int n) { return int(uint32_t(v) << n); }
}  // namespace

int VNK::getColorRGB(int r, int g, int b) { return shiftLeft(r, 16) | shiftLeft(g, 8) | b; }

int VNK::getColorHSV(double h, double s, double v) {
    int hd = toInt(h * 360);
    double a = hd / 60.0;
    int i = toInt(std::floor(a));
    double f = a - i;
    int sector = i % 6;
    double p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    double r = 0, g = 0, b = 0;
    switch (sector) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        case 5: r = v, g = p, b = q; break;
        default: break;
    }
    return shiftLeft(toInt(r * 255), 16) | shiftLeft(toInt(g * 255), 8) | toInt(b * 255);
}

double VNK::getColorHue(int color) {
    int r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
    int max = std::max(r, std::max(g, b)), min = std::min(r, std::min(g, b));
    if (max == min) return 0;
    double range = max - min;
    if (r == max) return std::fmod(60 * (g - b) / range + 360, 360.0) / 360;
    if (g == max) return (60 * (b - r) / range + 120) / 360;
    return (60 * (r - g) / range + 240) / 360;
}

double VNK::getColorSaturation(int color) {
    int r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
    int max = std::max(r, std::max(g, b)), min = std::min(r, std::min(g, b));
    return max == 0 ? 0 : double(max - min) / max;
}

double VNK::getColorValue(int color) {
    int r = (color >> 16) & 0xFF, g = (color >> 8) & 0xFF, b = color & 0xFF;
    return std::max(r, std::max(g, b)) / 255.0;
}

uint32_t VNK::colorLerp(uint32_t fromColor, uint32_t toColor, double t) {
    if (t <= 0) return fromColor;
    if (t >= 1) return toColor;
    uint32_t out = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        int a = int((fromColor >> shift) & 0xFF), b = int((toColor >> shift) & 0xFF);
        int c = a + toInt((b - a) * t);
        out |= uint32_t(c & 0xFF) << shift;
    }
    return out;
}

void VNK::choose() { throw std::runtime_error(CHOOSE_EMPTY); }

// ---- Members by name ----------------------------------------------------------------

namespace {

constexpr const char* CONSOLE_PATH = "com.vornik.debug.Console";

class VNKMembers final : public Reflectable {
public:
    std::string classPath() const override { return "VNK"; }

    const MemberTable& members() const override {
        using M = Members<VNKMembers>;
        static const MemberTable table({
            M::constant("VERSION", &VNK::VERSION),
            M::constant("INT_MIN_VALUE", &VNK::INT_MIN_VALUE),
            M::constant("INT_MAX_VALUE", &VNK::INT_MAX_VALUE),
            M::constant("blackColor", &VNK::blackColor),
            M::field("width", &VNK::width),
            M::field("height", &VNK::height),
            M::field("windowWidth", &VNK::windowWidth),
            M::field("windowHeight", &VNK::windowHeight),
            M::field("fixed", &VNK::fixed),
            M::field("frameRate", &VNK::frameRate),
            M::field("assignedFrameRate", &VNK::assignedFrameRate),
            M::field("elapsed", &VNK::elapsed),
            M::field("rate", &VNK::rate),
            M::constant("screen", &VNK::screen),
            M::object("buffer", &VNK::buffer),
            M::object("bounds", &VNK::bounds),
            M::field("defaultFont", &VNK::defaultFont),
            M::object("camera", &VNK::camera),
            M::constant("tweener", &VNK::tweener),
            M::field("focused", &VNK::focused),
            M::field("halfWidth", &VNK::halfWidth),
            M::field("halfHeight", &VNK::halfHeight),
            M::object("orientations", &VNK::orientations),
            M::custom("renderMode", [](const VNKMembers&, bool) -> MemberValue {
                return VNK::renderMode ? MemberValue(toString(*VNK::renderMode)) : MemberValue();
            }),
            M::object("choose", static_cast<void (*)()>(&VNK::choose)),
            M::property("randomSeed", [] { return VNK::randomSeed; }, &VNK::set_randomSeed, &VNK::randomSeed),
            M::object("log", &VNK::logValues),
            M::object("watch", &VNK::watchValues),
            M::custom("_console", [](const VNKMembers&, bool) {
                return VNK::_console ? MemberValue(std::string(CONSOLE_PATH)) : MemberValue();
            }),
            M::property("_time", [] { return VNK::_time; }, &VNK::set_time),
            M::field("_updateTime", &VNK::_updateTime),
            M::field("_renderTime", &VNK::_renderTime),
            M::field("_gameTime", &VNK::_gameTime),
            M::field("_systemTime", &VNK::_systemTime),
            M::object("_bitmap", &VNK::_bitmap),
            M::field("_seed", &VNK::_seed),
            M::field("_volume", &VNK::_volume),
            M::field("_pan", &VNK::_pan),
            M::object("_soundTransform", &VNK::_soundTransform),
            M::object("stage", &VNK::stage),
            M::constant("engine", &VNK::engine),
            M::object("point", &VNK::point),
            M::object("point2", &VNK::point2),
            M::object("zero", &VNK::zero),
            M::object("rect", &VNK::rect),
            M::object("matrix", &VNK::matrix),
            M::object("sprite", &VNK::sprite),
            M::constant("entity", &VNK::entity),
            M::property("scene", &VNK::get_scene),
            M::property("world", &VNK::get_world),
            M::custom("console", [](const VNKMembers&, bool) {
                VNK::get_console();
                return MemberValue(std::string(CONSOLE_PATH));
            }),
            M::property("fullscreen", &VNK::get_fullscreen, &VNK::set_fullscreen),
            M::property("volume", &VNK::get_volume, &VNK::set_volume),
            M::property("pan", &VNK::get_pan, &VNK::set_pan),
            // Every property read advances the generator; a plain read gives a number nothing uses.
            M::custom("random", [](const VNKMembers&, bool property) -> MemberValue {
                return property ? VNK::get_random() : 0.0;
            }),
            M::custom(
                "time", [](const VNKMembers&, bool) { return MemberValue(); },  // write only
                [](VNKMembers&, const MemberValue& v, bool) {
                    double t = 0;
                    return vornik::member::fromValue(v, t) && (VNK::set_time(t), true);
                }),
            M::constant("DEG", &VNK::DEG),
            M::constant("RAD", &VNK::RAD),
            M::constant("NUMBER_MAX_VALUE", &VNK::NUMBER_MAX_VALUE),
        });
        return table;
    }
};

}  // namespace

const std::shared_ptr<Reflectable>& VNK::members() {
    static const std::shared_ptr<Reflectable> members = std::make_shared<VNKMembers>();
    return members;
}

}  // namespace vornik
