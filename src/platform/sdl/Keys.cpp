/*
 * Maps an SDL key to the engine's key code, typed character and key location. Letters and function
 * keys are computed by arithmetic; other keys are looked up in two tables, US character keys with
 * a plain and a shifted character, and fixed keys with a set character and location. When the
 * layout's key is in none of these, translateKey retries with the US key at the same scancode, so
 * a key at a given position still gets a code.
 */
#include "platform/sdl/Keys.h"

namespace platform::sdl {

namespace {

// Keys of a US keyboard that type a character: code, plain and shifted character.
struct CharKey {
    SDL_Keycode sym;
    unsigned keyCode;
    char plain;
    char shifted;
};

// Searched linearly and the first match wins, so row order does not matter.
constexpr CharKey kCharKeys[] = {
    {SDLK_0, 48, '0', ')'},           {SDLK_1, 49, '1', '!'},
    {SDLK_2, 50, '2', '@'},           {SDLK_3, 51, '3', '#'},
    {SDLK_4, 52, '4', '$'},           {SDLK_5, 53, '5', '%'},
    {SDLK_6, 54, '6', '^'},           {SDLK_7, 55, '7', '&'},
    {SDLK_8, 56, '8', '*'},           {SDLK_9, 57, '9', '('},
    {SDLK_SEMICOLON, 186, ';', ':'},  {SDLK_EQUALS, 187, '=', '+'},
    {SDLK_COMMA, 188, ',', '<'},      {SDLK_MINUS, 189, '-', '_'},
    {SDLK_PERIOD, 190, '.', '>'},     {SDLK_SLASH, 191, '/', '?'},
    {SDLK_BACKQUOTE, 192, '`', '~'},  {SDLK_LEFTBRACKET, 219, '[', '{'},
    {SDLK_BACKSLASH, 220, '\\', '|'}, {SDLK_RIGHTBRACKET, 221, ']', '}'},
    {SDLK_QUOTE, 222, '\'', '"'},     {SDLK_SPACE, 32, ' ', ' '},
};

// Keys with a fixed code and character (0 when they type none).
struct FixedKey {
    SDL_Keycode sym;
    unsigned keyCode;
    unsigned charCode;
    int location;
};

// Left and right modifiers share one key code and differ only by location, e.g. both shifts give
// 16, with location 1 and 2. Numpad Enter types 13 like Return but has its own code.
constexpr FixedKey kFixedKeys[] = {
    {SDLK_RETURN, 13, 13, 0},        {SDLK_TAB, 9, 9, 0},           {SDLK_BACKSPACE, 8, 8, 0},
    {SDLK_ESCAPE, 27, 27, 0},        {SDLK_DELETE, 46, 127, 0},     {SDLK_INSERT, 45, 0, 0},
    {SDLK_HOME, 36, 0, 0},           {SDLK_END, 35, 0, 0},          {SDLK_PAGEUP, 33, 0, 0},
    {SDLK_PAGEDOWN, 34, 0, 0},       {SDLK_LEFT, 37, 0, 0},         {SDLK_UP, 38, 0, 0},
    {SDLK_RIGHT, 39, 0, 0},          {SDLK_DOWN, 40, 0, 0},         {SDLK_LSHIFT, 16, 0, 1},
    {SDLK_RSHIFT, 16, 0, 2},         {SDLK_LCTRL, 17, 0, 1},        {SDLK_RCTRL, 17, 0, 2},
    {SDLK_LALT, 18, 0, 1},           {SDLK_RALT, 18, 0, 2},         {SDLK_LGUI, 15, 0, 1},
    {SDLK_RGUI, 15, 0, 2},           {SDLK_CAPSLOCK, 20, 0, 0},     {SDLK_PAUSE, 19, 0, 0},
    {SDLK_NUMLOCKCLEAR, 144, 0, 3},  {SDLK_SCROLLLOCK, 145, 0, 0},  {SDLK_KP_0, 96, '0', 3},
    {SDLK_KP_1, 97, '1', 3},         {SDLK_KP_2, 98, '2', 3},       {SDLK_KP_3, 99, '3', 3},
    {SDLK_KP_4, 100, '4', 3},        {SDLK_KP_5, 101, '5', 3},      {SDLK_KP_6, 102, '6', 3},
    {SDLK_KP_7, 103, '7', 3},        {SDLK_KP_8, 104, '8', 3},      {SDLK_KP_9, 105, '9', 3},
    {SDLK_KP_MULTIPLY, 106, '*', 3}, {SDLK_KP_PLUS, 107, '+', 3},   {SDLK_KP_ENTER, 108, 13, 3},
    {SDLK_KP_MINUS, 109, '-', 3},    {SDLK_KP_PERIOD, 110, '.', 3}, {SDLK_KP_DIVIDE, 111, '/', 3},
};

// The key of a US layout at a position, for layouts whose keys SDL names
// with characters outside the tables above.
SDL_Keycode usKeyAt(SDL_Scancode sc) {
    // Scancodes A to Z run in alphabet order, so an offset maps them: SDL_SCANCODE_C gives SDLK_c.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return SDLK_a + (sc - SDL_SCANCODE_A);
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return SDLK_1 + (sc - SDL_SCANCODE_1);
    switch (sc) {
        // Among scancodes, 0 follows 9, which is why it has its own case instead of being part of
        // the 1 to 9 range.
        case SDL_SCANCODE_0: return SDLK_0;
        case SDL_SCANCODE_MINUS: return SDLK_MINUS;
        case SDL_SCANCODE_EQUALS: return SDLK_EQUALS;
        case SDL_SCANCODE_LEFTBRACKET: return SDLK_LEFTBRACKET;
        case SDL_SCANCODE_RIGHTBRACKET: return SDLK_RIGHTBRACKET;
        case SDL_SCANCODE_BACKSLASH:
        // Both backslash positions give the US backslash key.
        case SDL_SCANCODE_NONUSBACKSLASH: return SDLK_BACKSLASH;
        case SDL_SCANCODE_SEMICOLON: return SDLK_SEMICOLON;
        case SDL_SCANCODE_APOSTROPHE: return SDLK_QUOTE;
        case SDL_SCANCODE_GRAVE: return SDLK_BACKQUOTE;
        case SDL_SCANCODE_COMMA: return SDLK_COMMA;
        case SDL_SCANCODE_PERIOD: return SDLK_PERIOD;
        case SDL_SCANCODE_SLASH: return SDLK_SLASH;
        default: return SDLK_UNKNOWN;
    }
}

std::optional<KeyInfo> translateSym(SDL_Keycode sym, uint16_t mod) {
    // KMOD_SHIFT covers either shift key.
    const bool shift = (mod & KMOD_SHIFT) != 0;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        const unsigned offset = unsigned(sym - SDLK_a);
        // Caps Lock inverts Shift for letters: Shift with Caps Lock types lowercase.
        const bool upper = shift != ((mod & KMOD_CAPS) != 0);
        // For example, sym 'c' has offset 2, which gives key code 67 and 'c' or 'C'.
        return KeyInfo{65 + offset, (upper ? 'A' : 'a') + offset, 0};
    }
    // F1 gives 112 and F12 gives 123. F13 to F15 continue at 124.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return KeyInfo{112 + unsigned(sym - SDLK_F1), 0, 0};
    if (sym >= SDLK_F13 && sym <= SDLK_F15) return KeyInfo{124 + unsigned(sym - SDLK_F13), 0, 0};
    for (const CharKey& k : kCharKeys)
        if (k.sym == sym) return KeyInfo{k.keyCode, unsigned(uint8_t(shift ? k.shifted : k.plain)), 0};
    for (const FixedKey& k : kFixedKeys)
        if (k.sym == sym) return KeyInfo{k.keyCode, k.charCode, k.location};
    return std::nullopt;
}

}  // namespace

std::optional<KeyInfo> translateKey(SDL_Keycode sym, SDL_Scancode scancode, uint16_t mod) {
    if (auto info = translateSym(sym, mod)) return info;
    // Modifiers still apply to the fallback key, so Shift on the US '2' position types '@'.
    if (SDL_Keycode us = usKeyAt(scancode); us != SDLK_UNKNOWN) return translateSym(us, mod);
    return std::nullopt;
}

}  // namespace platform::sdl
