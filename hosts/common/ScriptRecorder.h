#pragma once

#include "engine/base/Vec2.h"
#include "engine/input/EventDispatcher.h"

#include <fstream>
#include <string>
#include <string_view>

namespace host {

/// Writes the player's input as a script the headless host plays back (`--record FILE`). One line per call,
/// flushed at once so a crash keeps what came before. Times are seconds of game time, in order.
class ScriptRecorder {
public:
    /// Creates or truncates the file; on failure one log line and every call does nothing.
    explicit ScriptRecorder(const std::string& path);

    bool isOpen() const { return file_.is_open() && file_.good(); }

    /// A touch of a finger at a world point.
    void touch(engine::TouchPhase phase, double at, engine::Vec2 point, int touchId);
    /// A key by its script name; only "back" exists.
    void key(double at, std::string_view name);
    void background(double at);
    void foreground(double at);
    /// The Java side reported a shown banner.
    void banner(double at);
    /// The end of the session, so a replay stops where the player did.
    void quit(double at);

private:
    void writeLine(const std::string& line);

    std::ofstream file_;
};

} // namespace host
