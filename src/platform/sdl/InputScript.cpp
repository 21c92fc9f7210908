/*
 * Turns an input script into commands sorted by frame and plays them into SDL. feed() pushes key
 * events and drives virtual game controllers for the commands due by a frame, and shoot() saves
 * window pictures for the commands due by a frame. The two keep separate cursors into the one
 * sorted list, and each cursor only moves forward, so the caller runs feed before a frame and
 * shoot after it, with rising frame numbers. Virtual pads opened by feed belong to the script
 * until its destructor detaches and closes them.
 */
#include "platform/sdl/InputScript.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/Png.h"

namespace platform::sdl {

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
    SDL_Event e;
    // Zeroing leaves every field not set below at 0, such as the window id and the repeat flag.
    SDL_zero(e);
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Joystick* plugVirtualGamepad(const char* name) {
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit per button and per axis, all set, so every control of SDL's layout exists on the
    // device.
    d.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    d.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    d.name = name;
    // SDL gives the new device's index, or a negative value on failure, which this turns into
    // nullptr.
    const int index = SDL_JoystickAttachVirtualEx(&d);
    return index >= 0 ? SDL_JoystickOpen(index) : nullptr;
}

namespace {

/// The most pads a script may plug in.
constexpr int kMaxPads = 16;

[[noreturn]] void fail(int line, const std::string& what) {
    throw std::runtime_error("Input script line " + std::to_string(line) + ": " + what);
}

// Reads the next number on the line; a missing number or one outside 0 to kMaxPads − 1 ends
// parsing with the line's number.
int padSlot(std::istringstream& in, int line) {
    int slot = -1;
    if (!(in >> slot) || slot < 0 || slot >= kMaxPads) fail(line, "a pad number 0 to 15 expected");
    return slot;
}

}  // namespace

InputScript InputScript::parse(const std::string& text) {
    InputScript script;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        std::istringstream in(raw);
        std::string first;
        // Blank lines fail the extraction and are skipped. Any token read is non-empty, so
        // first[0] always exists.
        if (!(in >> first) || first[0] == '#') continue;

        Command c;
        char* end = nullptr;
        // The whole first token must be a number: "12x" stops at 'x' and fails, and "0" fails the
        // lower bound.
        c.frame = std::strtol(first.c_str(), &end, 10);
        if (*end != '\0' || c.frame < 1) fail(lineNo, "a frame number (1 or more) expected");

        std::string what, verb;
        in >> what;
        if (what == "key") {
            std::string name;
            in >> verb >> name;
            // A missing verb or name reads as empty and fails here or at the name lookup.
            if (verb != "down" && verb != "up") fail(lineNo, "\"down\" or \"up\" expected");
            c.kind = verb == "down" ? Kind::KeyDown : Kind::KeyUp;
            c.key = SDL_GetKeyFromName(name.c_str());
            if (c.key == SDLK_UNKNOWN) fail(lineNo, "unknown key \"" + name + "\"");
        } else if (what == "pad") {
            in >> verb;
            if (verb == "add") {
                c.kind = Kind::PadAdd;
                c.pad = padSlot(in, lineNo);
            } else if (verb == "down" || verb == "up") {
                c.kind = verb == "down" ? Kind::PadDown : Kind::PadUp;
                c.pad = padSlot(in, lineNo);
                std::string name;
                in >> name;
                c.control = SDL_GameControllerGetButtonFromString(name.c_str());
                if (c.control == SDL_CONTROLLER_BUTTON_INVALID) fail(lineNo, "unknown button \"" + name + "\"");
            } else if (verb == "axis") {
                c.kind = Kind::PadAxis;
                c.pad = padSlot(in, lineNo);
                std::string name;
                in >> name;
                c.control = SDL_GameControllerGetAxisFromString(name.c_str());
                if (c.control == SDL_CONTROLLER_AXIS_INVALID) fail(lineNo, "unknown axis \"" + name + "\"");
                // The negated comparison also rejects a value that compares false with 1, such as
                // NaN.
                if (!(in >> c.value) || !(std::abs(c.value) <= 1)) fail(lineNo, "an axis value -1 to 1 expected");
            } else {
                fail(lineNo, "\"add\", \"down\", \"up\" or \"axis\" expected");
            }
        } else if (what == "shot") {
            c.kind = Kind::Shot;
            // The rest of the line, spaces included, is the path. This is why the trailing-token
            // check below skips Shot.
            std::getline(in >> std::ws, c.path);
            if (c.path.empty()) fail(lineNo, "a file name expected");
            // Before start-up moves the working directory.
            c.path = std::filesystem::absolute(c.path).string();
        } else {
            fail(lineNo, "\"key\", \"pad\" or \"shot\" expected");
        }
        std::string rest;
        // Any leftover token is an error, e.g. "5 key down Return x".
        if (c.kind != Kind::Shot && in >> rest) fail(lineNo, "unexpected \"" + rest + "\"");
        script.commands_.push_back(std::move(c));
    }
    // The sort is stable, so "5 key down A" written before "5 key up A" is still fed first.
    std::stable_sort(script.commands_.begin(), script.commands_.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("Cannot read the input script " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str());
}

InputScript::InputScript(InputScript&& other) noexcept
    : commands_(std::move(other.commands_)),
      nextInput_(other.nextInput_),
      nextShot_(other.nextShot_),
      pads_(std::move(other.pads_)) {
    // Emptying the source makes its destructor find no pads, so the moved pads are detached only
    // once.
    other.pads_.clear();
}

InputScript::~InputScript() {
    for (SDL_Joystick* js : pads_) {
        if (!js) continue;
        const SDL_JoystickID id = SDL_JoystickInstanceID(js);
        // Detaching takes a device index, not an instance id, so the index whose instance matches
        // this pad is searched for.
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        SDL_JoystickClose(js);
    }
}

void InputScript::feed(long frame) {
    // Every command due by `frame` advances the cursor, Shot included. Calling feed(1) and then
    // feed(5) feeds frames 2 to 5 in the second call.
    for (; nextInput_ < commands_.size() && commands_[nextInput_].frame <= frame; ++nextInput_) {
        const Command& c = commands_[nextInput_];
        switch (c.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp: pressKey(c.key, c.kind == Kind::KeyDown); break;
            case Kind::PadAdd: {
                // A slot that is already plugged in is kept, so a second "pad add" for it does
                // nothing.
                if (pad(c.pad)) break;
                SDL_Joystick* js = plugVirtualGamepad("Scripted pad");
                if (!js) throw std::runtime_error(std::string("Cannot plug in a scripted pad: ") + SDL_GetError());
                // Slots plugged out of order leave null gaps: adding slot 3 first gives four
                // entries, with 0 to 2 null.
                if (int(pads_.size()) <= c.pad) pads_.resize(c.pad + 1, nullptr);
                pads_[c.pad] = js;
                break;
            }
            case Kind::PadDown:
            case Kind::PadUp:
                // A press for a slot never plugged in is dropped without an error.
                if (SDL_Joystick* js = pad(c.pad))
                    SDL_JoystickSetVirtualButton(js, c.control, c.kind == Kind::PadDown ? SDL_PRESSED : SDL_RELEASED);
                break;
            case Kind::PadAxis:
                if (SDL_Joystick* js = pad(c.pad))
                    SDL_JoystickSetVirtualAxis(js, c.control, Sint16(std::lround(c.value * SDL_JOYSTICK_AXIS_MAX)));
                break;
            case Kind::Shot: break;
        }
    }
}

void InputScript::shoot(long frame, Application& app) {
    for (; nextShot_ < commands_.size(); ++nextShot_) {
        const Command& c = commands_[nextShot_];
        // The list is sorted, so the first later frame ends the walk and leaves the cursor there
        // for the next call.
        if (c.frame > frame) break;
        if (c.kind == Kind::Shot) savePng(app.windowBitmap(), c.path);
    }
}

void InputScript::pressKey(SDL_Keycode key, bool down) {
    // The scancode is derived from the key, and no modifiers are set.
    SDL_Event e = keyEvent(down ? SDL_KEYDOWN : SDL_KEYUP, key, SDL_GetScancodeFromKey(key));
    SDL_PushEvent(&e);
}

SDL_Joystick* InputScript::pad(int slot) const { return slot >= 0 && slot < int(pads_.size()) ? pads_[slot] : nullptr; }

}  // namespace platform::sdl
