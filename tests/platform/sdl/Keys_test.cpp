/*
 * Checks translateKey, which turns an SDL keycode, scancode and modifier mask into an engine key
 * code, character code and location, or into no value for keys it does not map. A case table pins
 * individual keys, including Shift and Caps Lock interplay, keypad keys and the fallback to key
 * position for non-ASCII layouts. A sweep over every ASCII keycode and every scancode, under nine
 * modifier sets, checks properties that hold for all results.
 */
#include "platform/sdl/Keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using platform::sdl::translateKey;

namespace {

// In the table, location is 0 for ordinary keys, 1 for the left Shift, 2 for the right Control and
// 3 for keypad keys.
struct KeyCase {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    uint16_t mod;
    unsigned keyCode;
    unsigned charCode;
    int location;
};

}  // namespace

TEST(Keys, TranslatesToEngineCodes) {
    // Shift or Caps Lock alone gives the upper-case character, both together give lower case, and
    // Control or Alt leave the character unchanged.
    const KeyCase cases[] = {
        {SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 65, 'a', 0},
        {SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, 65, 'A', 0},
        {SDLK_a, SDL_SCANCODE_A, KMOD_CAPS, 65, 'A', 0},
        {SDLK_a, SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT, 65, 'a', 0},
        {SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL, 90, 'z', 0},
        {SDLK_q, SDL_SCANCODE_Q, KMOD_LALT | KMOD_LCTRL, 81, 'q', 0},
        {SDLK_0, SDL_SCANCODE_0, KMOD_NONE, 48, '0', 0},
        {SDLK_1, SDL_SCANCODE_1, KMOD_SHIFT, 49, '!', 0},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KMOD_NONE, 192, '`', 0},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, KMOD_LSHIFT, 192, '~', 0},
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_LSHIFT, 219, '{', 0},
        {SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, KMOD_NONE, 221, ']', 0},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_NONE, 186, ';', 0},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, KMOD_SHIFT, 222, '"', 0},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, 32, ' ', 0},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 13, 13, 0},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, 8, 8, 0},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 27, 27, 0},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, 37, 0, 0},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_SHIFT, 40, 0, 0},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, 33, 0, 0},
        {SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, 112, 0, 0},
        {SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, 123, 0, 0},
        {SDLK_F15, SDL_SCANCODE_F15, KMOD_NONE, 126, 0, 0},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NONE, 96, '0', 3},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_SHIFT, 103, '7', 3},
        {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, KMOD_NONE, 106, '*', 3},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, 108, 13, 3},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, 110, '.', 3},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, KMOD_NONE, 111, '/', 3},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 16, 0, 1},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, 17, 0, 2},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KMOD_NONE, 20, 0, 0},
        // Layouts whose keys SDL names by characters outside ASCII fall back to the key's position.
        {0x0444 /* Cyrillic ef */, SDL_SCANCODE_A, KMOD_NONE, 65, 'a', 0},
        {0x00E9 /* e acute */, SDL_SCANCODE_2, KMOD_NONE, 50, '2', 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE("sym " + std::to_string(c.sym) + " mod " + std::to_string(c.mod));
        auto info = translateKey(c.sym, c.scancode, c.mod);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->keyCode, c.keyCode);
        EXPECT_EQ(info->charCode, c.charCode);
        EXPECT_EQ(info->location, c.location);
    }
    // The result is optional: an unknown key and a media key such as volume up give no value.
    EXPECT_FALSE(translateKey(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KMOD_NONE));
    EXPECT_FALSE(translateKey(SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, KMOD_NONE));
}

// The input state corrects a few (charCode, keyCode) pairs that other native
// layers report. No key of ours may ever produce one of them, and every key
// that types something must report its character, whatever the modifiers.
TEST(Keys, NeverProducesCorrectedPairsAndAlwaysReportsCharacters) {
    // Each entry is written as charCode_keyCode, matching the string built in check.
    const std::set<std::string> corrected = {
        "0_64",    "0_65",    "0_66",    "0_67",   "0_68",   "0_69",   "0_70",  "0_71",   "0_72",  "0_73",   "0_266",
        "123_222", "125_187", "126_233", "0_80",   "0_81",   "0_82",   "0_83",  "0_84",   "0_85",  "0_86",   "0_87",
        "0_88",    "0_89",    "0_90",    "48_224", "49_38",  "50_233", "51_34", "52_222", "53_40", "54_189", "55_232",
        "56_95",   "57_231",  "48_64",   "49_65",  "50_66",  "51_67",  "52_68", "53_69",  "54_70", "55_71",  "56_72",
        "57_73",   "42_268",  "43_270",  "45_269", "46_266", "44_266", "47_267"};
    const uint16_t mods[] = {
        KMOD_NONE, KMOD_LSHIFT, KMOD_CAPS, KMOD_CAPS | KMOD_RSHIFT, KMOD_LCTRL, KMOD_LALT, KMOD_LCTRL | KMOD_LSHIFT,
        KMOD_NUM,  KMOD_MODE};
    // The key codes that type a character: space, digits, letters, keypad 96 to 111 except 108,
    // and the punctuation ranges 186 to 192 and 219 to 222.
    auto isCharacterKey = [](unsigned code) {
        return code == 32 || (code >= 48 && code <= 57) || (code >= 65 && code <= 90) ||
               (code >= 96 && code <= 111 && code != 108) || (code >= 186 && code <= 192) ||
               (code >= 219 && code <= 222);
    };
    // Counts the successful translations so the final check can prove the sweep did not skip
    // nearly everything.
    int translated = 0;
    auto check = [&](SDL_Keycode sym, SDL_Scancode sc) {
        for (uint16_t mod : mods) {
            auto info = translateKey(sym, sc, mod);
            if (!info) continue;
            ++translated;
            EXPECT_NE(info->keyCode, 0u) << "sym " << sym;
            std::string pair = std::to_string(info->charCode) + "_" + std::to_string(info->keyCode);
            EXPECT_EQ(corrected.count(pair), 0u) << "sym " << sym << " mod " << mod << " gives " << pair;
            if (isCharacterKey(info->keyCode)) {
                EXPECT_NE(info->charCode, 0u) << "sym " << sym << " mod " << mod;
            }
        }
    };
    // Every ASCII keycode is checked with no scancode, so only the keycode decides the result.
    for (SDL_Keycode sym = 0; sym < 128; ++sym) check(sym, SDL_SCANCODE_UNKNOWN);
    for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
        // Each scancode is checked once through its default keycode, and once with keycode 0x10000
        // so the result must come from the scancode alone.
        check(SDL_SCANCODE_TO_KEYCODE(sc), SDL_SCANCODE_UNKNOWN);
        check(0x10000, SDL_Scancode(sc));  // a character no table knows: by position
    }
    // More than 900 translations means over 100 keys on average for each of the nine modifier
    // sets.
    EXPECT_GT(translated, 100 * 9);
}
