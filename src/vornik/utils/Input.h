#pragma once
// The input state: keys down, pressed and released by key code, named
// controls, and the mouse position and buttons, collected from the stage's
// events and rolled over once per logic step.

#include <string>
#include <unordered_map>
#include <vector>

namespace vornik::utils {

class Input {
public:
    /// Key codes are 0..255; ANY stands for "any key".
    static constexpr int ANY = -1;
    static constexpr int KEY_COUNT = 256;

    /// Registers the keyboard and mouse listeners on VNK::stage (once; does
    /// nothing when there is no stage).
    static void enable();
    /// Ends one input frame: forgets the keys pressed and released during it
    /// and the per-frame mouse button flags.
    static void update();

    /// Defines (or extends) a named control made of key codes.
    static void define(const std::string& name, const std::vector<int>& keys);
    /// Whether the key (or ANY key) is held down.
    static bool check(int key);
    /// Whether any key of the named control is held down; false for an unknown name.
    static bool check(const std::string& name);
    /// Whether the key went down during this frame.
    static bool pressed(int key);
    static bool pressed(const std::string& name);
    /// Whether the key went up during this frame.
    static bool released(int key);
    static bool released(const std::string& name);

    /// The key code of the last key pressed.
    static int lastKey;

    // Mouse, in stage pixels. Buttons: left, right, middle.
    static double get_mouseX();
    static double get_mouseY();
    static bool mouseDown, mouseUp, mousePressed, mouseReleased;
    static bool rightMouseDown, rightMouseUp, rightMousePressed, rightMouseReleased;
    static bool middleMouseDown, middleMouseUp, middleMousePressed, middleMouseReleased;
    /// Wheel steps received during this frame.
    static int mouseWheelDelta;

    /// Forgets everything (keys, controls, mouse) and the listeners' stage.
    static void reset();

private:
    static void onKeyDown(int code);
    static void onKeyUp(int code);
};

}  // namespace vornik::utils
