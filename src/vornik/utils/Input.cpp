#include "vornik/utils/Input.h"

#include <algorithm>
#include <array>

#include "platform/Display.h"
#include "platform/Event.h"
#include "vornik/VNK.h"

namespace vornik::utils {

namespace {

struct State {
    std::array<bool, Input::KEY_COUNT> down{};
    int downCount = 0;
    std::vector<int> pressed;
    std::vector<int> released;
    std::unordered_map<std::string, std::vector<int>> controls;
    platform::Stage* stage = nullptr;
};

State& state() {
    static State s;
    return s;
}

bool validKey(int key) { return key >= 0 && key < Input::KEY_COUNT; }

}  // namespace

int Input::lastKey = 0;
bool Input::mouseDown = false, Input::mouseUp = true, Input::mousePressed = false, Input::mouseReleased = false;
bool Input::rightMouseDown = false, Input::rightMouseUp = true, Input::rightMousePressed = false,
     Input::rightMouseReleased = false;
bool Input::middleMouseDown = false, Input::middleMouseUp = true, Input::middleMousePressed = false,
     Input::middleMouseReleased = false;
int Input::mouseWheelDelta = 0;

void Input::enable() {
    platform::Stage* s = VNK::stage;
    State& st = state();
    // Once per stage (a stage at a recycled address has no listeners yet).
    if (!s || (st.stage == s && s->hasEventListener(platform::KeyboardEvent::KEY_DOWN))) return;
    st.stage = s;
    using platform::KeyboardEvent;
    using platform::MouseEvent;
    s->addEventListener(KeyboardEvent::KEY_DOWN, [](platform::Event& e) {
        if (auto* k = dynamic_cast<KeyboardEvent*>(&e)) onKeyDown(int(k->keyCode));
    });
    s->addEventListener(KeyboardEvent::KEY_UP, [](platform::Event& e) {
        if (auto* k = dynamic_cast<KeyboardEvent*>(&e)) onKeyUp(int(k->keyCode));
    });
    auto button = [](bool& down, bool& up, bool& pressed, bool& released, bool isDown) {
        if (isDown) {
            if (!down) pressed = true;
            down = true;
            up = false;
        } else {
            if (down) released = true;
            down = false;
            up = true;
        }
    };
    s->addEventListener(MouseEvent::MOUSE_DOWN, [button](platform::Event&) {
        button(mouseDown, mouseUp, mousePressed, mouseReleased, true);
    });
    s->addEventListener(MouseEvent::MOUSE_UP, [button](platform::Event&) {
        button(mouseDown, mouseUp, mousePressed, mouseReleased, false);
    });
    s->addEventListener(MouseEvent::RIGHT_MOUSE_DOWN, [button](platform::Event&) {
        button(rightMouseDown, rightMouseUp, rightMousePressed, rightMouseReleased, true);
    });
    s->addEventListener(MouseEvent::RIGHT_MOUSE_UP, [button](platform::Event&) {
        button(rightMouseDown, rightMouseUp, rightMousePressed, rightMouseReleased, false);
    });
    s->addEventListener(MouseEvent::MIDDLE_MOUSE_DOWN, [button](platform::Event&) {
        button(middleMouseDown, middleMouseUp, middleMousePressed, middleMouseReleased, true);
    });
    s->addEventListener(MouseEvent::MIDDLE_MOUSE_UP, [button](platform::Event&) {
        button(middleMouseDown, middleMouseUp, middleMousePressed, middleMouseReleased, false);
    });
    s->addEventListener(MouseEvent::MOUSE_WHEEL, [](platform::Event& e) {
        if (auto* m = dynamic_cast<MouseEvent*>(&e)) mouseWheelDelta += m->delta;
    });
}

void Input::onKeyDown(int code) {
    if (!validKey(code)) return;
    State& st = state();
    lastKey = code;
    if (st.down[size_t(code)]) return;  // auto-repeat
    st.down[size_t(code)] = true;
    ++st.downCount;
    st.pressed.push_back(code);
}

void Input::onKeyUp(int code) {
    if (!validKey(code)) return;
    State& st = state();
    if (!st.down[size_t(code)]) return;
    st.down[size_t(code)] = false;
    --st.downCount;
    st.released.push_back(code);
}

void Input::update() {
    State& st = state();
    st.pressed.clear();
    st.released.clear();
    mousePressed = mouseReleased = false;
    rightMousePressed = rightMouseReleased = false;
    middleMousePressed = middleMouseReleased = false;
    mouseWheelDelta = 0;
}

void Input::define(const std::string& name, const std::vector<int>& keys) {
    auto& list = state().controls[name];
    for (int k : keys)
        if (std::find(list.begin(), list.end(), k) == list.end()) list.push_back(k);
}

bool Input::check(int key) {
    const State& st = state();
    if (key == ANY) return st.downCount > 0;
    return validKey(key) && st.down[size_t(key)];
}

bool Input::pressed(int key) {
    const State& st = state();
    if (key == ANY) return !st.pressed.empty();
    return std::find(st.pressed.begin(), st.pressed.end(), key) != st.pressed.end();
}

bool Input::released(int key) {
    const State& st = state();
    if (key == ANY) return !st.released.empty();
    return std::find(st.released.begin(), st.released.end(), key) != st.released.end();
}

namespace {
template <class F>
bool anyOf(const std::string& name, F test) {
    const State& st = state();
    auto it = st.controls.find(name);
    if (it == st.controls.end()) return false;
    for (int k : it->second)
        if (test(k)) return true;
    return false;
}
}  // namespace

bool Input::check(const std::string& name) { return anyOf(name, [](int k) { return check(k); }); }
bool Input::pressed(const std::string& name) { return anyOf(name, [](int k) { return pressed(k); }); }
bool Input::released(const std::string& name) { return anyOf(name, [](int k) { return released(k); }); }

double Input::get_mouseX() { return VNK::stage ? VNK::stage->mouseX : 0; }
double Input::get_mouseY() { return VNK::stage ? VNK::stage->mouseY : 0; }

void Input::reset() {
    state() = State{};
    lastKey = 0;
    mouseDown = mousePressed = mouseReleased = false;
    rightMouseDown = rightMousePressed = rightMouseReleased = false;
    middleMouseDown = middleMousePressed = middleMouseReleased = false;
    mouseUp = rightMouseUp = middleMouseUp = true;
    mouseWheelDelta = 0;
}

}  // namespace vornik::utils
