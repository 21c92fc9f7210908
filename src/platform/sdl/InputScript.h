#pragma once
// Scripted runs of the real program, for end-to-end tests: input timed by
// frame number, fed through SDL as a person's would arrive (key events on
// SDL's queue, gamepads as SDL virtual game controllers), and pictures of
// the window written after chosen frames.
//
// One command a line; blank lines and lines starting with '#' are ignored.
// A command numbered N acts just before frame N (for input) or just after it
// (for pictures); frames count from 1.
//
//     N key down|up <SDL key name>           "Return", "Space", "Up", "W"
//     N pad add <slot>                       plugs in a virtual game controller
//     N pad down|up <slot> <button name>     SDL's names: "a", "start", "dpup"
//     N pad axis <slot> <axis name> <value>  "leftx", "lefty"; value -1 to 1
//     N shot <file.png>                      relative to the starting directory
//
// Pads are numbered by the script in the order it plugs them in; give the
// game a frame to see a new pad before pressing its buttons.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Application.h"

namespace platform::sdl {

/// A key event as SDL's keyboard would queue it (type SDL_KEYDOWN or SDL_KEYUP).
SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod = KMOD_NONE);

/// Plugs in a virtual game controller with every button and axis of SDL's
/// layout, named `name`, and opens it. nullptr (SDL_GetError tells why)
/// when SDL cannot.
SDL_Joystick* plugVirtualGamepad(const char* name);

class InputScript {
public:
    enum class Kind { KeyDown, KeyUp, PadAdd, PadDown, PadUp, PadAxis, Shot };

    struct Command {
        long frame = 0;
        Kind kind = Kind::KeyDown;
        SDL_Keycode key = SDLK_UNKNOWN;
        int pad = 0;
        /// A game-controller button or axis.
        int control = 0;
        double value = 0;
        std::string path;
    };

    /// Reads a script. Throws std::runtime_error naming the line of the first
    /// command it cannot read.
    static InputScript parse(const std::string& text);
    /// parse() of a file; throws when it cannot be read.
    static InputScript load(const std::string& path);

    InputScript() = default;
    InputScript(InputScript&& other) noexcept;
    InputScript& operator=(InputScript&&) = delete;
    InputScript(const InputScript&) = delete;
    ~InputScript();

    const std::vector<Command>& commands() const { return commands_; }

    /// Feeds SDL the input due before `frame` (commands of earlier frames not
    /// fed yet included). Needs SDL's event and joystick subsystems.
    void feed(long frame);
    /// Writes the window pictures due after `frame`.
    void shoot(long frame, Application& app);

private:
    void pressKey(SDL_Keycode key, bool down);
    SDL_Joystick* pad(int slot) const;

    /// Sorted by frame, in script order within one frame.
    std::vector<Command> commands_;
    size_t nextInput_ = 0;
    size_t nextShot_ = 0;
    /// The virtual pads by script slot (null where none was plugged in).
    std::vector<SDL_Joystick*> pads_;
};

}  // namespace platform::sdl
