#pragma once
// The engine's debug console: keeps the log and the watch list, pauses the
// engine and steps single frames.

#include <string>
#include <vector>

#include "vornik/Reflect.h"

namespace vornik::debug {

class Console {
public:
    /// Creates the console, not yet enabled. Defines the input control
    /// "_ARROWS" (key codes 39, 37, 40, 38).
    Console();
    virtual ~Console() = default;

    /// Per-frame work; the engine calls it once per logic step while the console exists.
    virtual void update();
    /// Joins the texts of the values with " " ("null" for no value) and
    /// appends the text to the log, one line per "\n"-separated piece.
    void log(const std::vector<MemberValue>& data);
    /// Adds member names to the watch list: the first element when fewer than
    /// two are given ("null" for none), otherwise each in order.
    void watch(const std::vector<MemberValue>& names);

    /// Whether the engine is paused; setting it pauses or resumes VNK::engine.
    bool get_paused() const;
    bool set_paused(bool value);
    /// Runs one frame of a paused engine: its update, then its render.
    void stepFrame();

    bool get_enabled() const { return enabled_; }
    /// The log, oldest line first.
    const std::vector<std::string>& get_logLines() const { return logLines_; }
    /// The watched member names, in the order they were added.
    const std::vector<std::string>& get_watchList() const { return watchList_; }

private:
    bool enabled_ = false;
    bool paused_ = false;
    std::vector<std::string> logLines_;
    std::vector<std::string> watchList_;
};

}  // namespace vornik::debug
