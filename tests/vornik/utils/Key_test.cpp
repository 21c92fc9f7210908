// Display names of key codes.

#include "vornik/utils/Key.h"

#include <gtest/gtest.h>

using vornik::utils::Key;

// Table-driven check of Key::nameOfKey, where each entry pairs a key code with the exact name it
// must produce, including the empty name expected for ANY.
TEST(Key, NameOfKey) {
    const struct {
        // Kept as a plain int so raw values such as 188, -5, 0xD800 and 0x110000 can be listed
        // next to the named constants.
        int code;
        const char* name;
    } cases[] = {
        {Key::ANY, ""},
        {Key::A, "A"},
        {Key::Q, "Q"},
        {Key::Z, "Z"},
        {Key::F1, "F1"},
        {Key::F12, "F12"},
        {Key::F15, "F15"},
        {Key::NUMPAD_0, "NUMPAD 0"},
        {Key::NUMPAD_7, "NUMPAD 7"},
        {Key::NUMPAD_MULTIPLY, "NUMPAD MULTIPLY"},
        {Key::NUMPAD_DIVIDE, "NUMPAD DIVIDE"},
        {Key::NUMPAD_ENTER, "NUMPAD ENTER"},
        {Key::DIGIT_0, "0"},
        {Key::DIGIT_5, "5"},
        {Key::CAPS_LOCK, "CAPS LOCK"},
        {Key::PAGE_UP, "PAGE UP"},
        {Key::SPACE, "SPACE"},
        {Key::LEFT, "LEFT"},
        {Key::DELETE, "DELETE"},
        {Key::TILDE, "~"},
        {Key::LEFT_SQUARE_BRACKET, "{"},
        {Key::RIGHT_SQUARE_BRACKET, "}"},
        // No name of its own: the character of the code.
        {Key::COMMAND, "\x0F"},
        {188, "\xC2\xBC"},
        // No character at all.
        {-5, ""},
        {0xD800, ""},
        {0x110000, ""},
    };
    // EXPECT_EQ lets every case run after a mismatch, and streaming the code into the message
    // shows which entry failed.
    for (const auto& c : cases) EXPECT_EQ(Key::nameOfKey(c.code), c.name) << c.code;
}
