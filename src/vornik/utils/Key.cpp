/*
 * Turns key codes into display names. Letters, function keys and numpad digits are derived from
 * contiguous code ranges, a switch names the other special keys, and any remaining code falls back
 * to its own character encoded as UTF-8 by the local helper.
 */
#include "vornik/utils/Key.h"

namespace vornik::utils {

namespace {

// The UTF-8 form of a Unicode scalar value; empty for anything else.
std::string character(int code) {
    // Negative values, values above the last code point and the surrogate range cannot be encoded
    // in UTF-8, so they give the empty text.
    if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    const auto c = unsigned(code);
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        // Two-byte form: code 233 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace

std::string Key::nameOfKey(int code) {
    if (code == ANY) return "";
    // The codes A to Z (65 to 90) equal the ASCII capitals, so the code itself is the letter.
    if (code >= A && code <= Z) return std::string(1, char(code));
    // F1 is 112, so subtracting 111 gives 1 to 15; for example, F12 (123) gives "F12".
    if (code >= F1 && code <= F15) return std::string("F").append(std::to_string(code - 111));
    // NUMPAD_0 is 96, so 103 gives "NUMPAD 7"; the numpad operator keys (106 to 111) lie outside
    // this range and fall through to the switch.
    if (code >= NUMPAD_0 && code <= NUMPAD_9) return std::string("NUMPAD ").append(std::to_string(code - 96));
    switch (code) {
        case BACKSPACE: return "BACKSPACE";
        case TAB: return "TAB";
        case ENTER: return "ENTER";
        case SHIFT: return "SHIFT";
        case CONTROL: return "CONTROL";
        case CAPS_LOCK: return "CAPS LOCK";
        case ESCAPE: return "ESCAPE";
        case SPACE: return "SPACE";
        case PAGE_UP: return "PAGE UP";
        case PAGE_DOWN: return "PAGE DOWN";
        case END: return "END";
        case HOME: return "HOME";
        case LEFT: return "LEFT";
        case UP: return "UP";
        case RIGHT: return "RIGHT";
        case DOWN: return "DOWN";
        case INSERT: return "INSERT";
        case DELETE: return "DELETE";
        case NUMPAD_MULTIPLY: return "NUMPAD MULTIPLY";
        case NUMPAD_ADD: return "NUMPAD ADD";
        case NUMPAD_ENTER: return "NUMPAD ENTER";
        case NUMPAD_SUBTRACT: return "NUMPAD SUBTRACT";
        case NUMPAD_DECIMAL: return "NUMPAD DECIMAL";
        case NUMPAD_DIVIDE: return "NUMPAD DIVIDE";
        // The characters these keys type with Shift held.
        case TILDE: return "~";
        case LEFT_SQUARE_BRACKET: return "{";
        case RIGHT_SQUARE_BRACKET: return "}";
        // Codes without a case use their own character; for example, DIGIT_5 (53) gives "5".
        default: return character(code);
    }
}

}  // namespace vornik::utils
