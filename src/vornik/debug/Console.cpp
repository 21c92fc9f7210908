#include "vornik/debug/Console.h"

#include "vornik/Engine.h"
#include "vornik/VNK.h"
#include "vornik/utils/Input.h"

namespace vornik::debug {

Console::Console() { utils::Input::define("_ARROWS", {39, 37, 40, 38}); }

void Console::update() {}

void Console::log(const std::vector<MemberValue>& data) {
    std::string text;
    for (size_t i = 0; i < data.size(); ++i) {
        if (i) text += ' ';
        text += memberText(data[i]);
    }
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            logLines_.push_back(text.substr(start));
            break;
        }
        logLines_.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

void Console::watch(const std::vector<MemberValue>& names) {
    if (names.size() < 2) {
        watchList_.push_back(names.empty() ? "null" : memberText(names[0]));
        return;
    }
    for (const MemberValue& n : names) watchList_.push_back(memberText(n));
}

bool Console::get_paused() const { return paused_; }

bool Console::set_paused(bool value) {
    paused_ = value;
    if (VNK::engine) VNK::engine->paused = value;
    return value;
}

void Console::stepFrame() {
    if (!VNK::engine) return;
    VNK::engine->update();
    VNK::engine->render();
}

}  // namespace vornik::debug
