#pragma once

#include "hosts/common/ScriptEvent.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// The name a script gives a touch phase: "begin", "move", "end" or "cancel".
const char* touchPhaseName(engine::TouchPhase phase);

/// Why a script cannot be played: the line (from 1) and what is wrong with it.
struct ScriptError {
    size_t line = 0;
    std::string message;
};

/// A script: JSON Lines, one event an object, in order of time. Blank lines are skipped.
/// Every line is checked when the script is read, before anything plays; node paths and pictures are
/// looked up only when their event plays.
class Script {
public:
    /// The latest "at" and the longest drag a script may ask for (a day), so a typo cannot run forever.
    static constexpr double kMaxSeconds = 86400;
    /// The highest finger id, as a phone numbers its pointers.
    static constexpr int kMaxTouchId = 31;
    /// The most a script and one line of it may hold, so a file without end cannot take all memory. A
    /// ten-hour monkey run's script is some 60 MB.
    static constexpr size_t kMaxBytes = size_t(256) << 20;
    static constexpr size_t kMaxLineBytes = size_t(1) << 20;

    /// The events, or nothing with `error` describing the first malformed line.
    static std::optional<Script> parse(std::string_view text, ScriptError& error);
    /// The same for a file; a file that cannot be read is an error at line 0.
    static std::optional<Script> load(const std::string& path, ScriptError& error);

    const std::vector<ScriptEvent>& getEvents() const { return events_; }
    /// When the last event is over: its "at", or the end of its drag. 0 for an empty script.
    double getLastEventTime() const;

private:
    std::vector<ScriptEvent> events_;
};

} // namespace host
