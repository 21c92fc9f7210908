#pragma once
// Translation of SDL key events into the engine's key codes and characters.
// Pure functions: usable without a window.

#include <SDL_keyboard.h>

#include <cstdint>
#include <optional>

namespace platform::sdl {

struct KeyInfo {
    unsigned keyCode;   ///< letters 65-90, digits 48-57, numpad 96-111, F1 112 ...
    unsigned charCode;  ///< the character typed; non-zero for every character key
    int location;       ///< 0 standard, 1 left, 2 right, 3 numpad
};

/// The key code and character of a key. `sym` is the layout's key, `scancode`
/// its position (used for keys the layout names with a character we do not
/// know, such as non-Latin letters). Shift and Caps Lock in `mod` choose the
/// character; no modifier removes it. Empty for keys without a key code.
std::optional<KeyInfo> translateKey(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod);

}  // namespace platform::sdl
