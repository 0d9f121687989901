#pragma once

#include "engine/base/Vec2.h"
#include "engine/input/EventDispatcher.h"

#include <cstddef>
#include <string>
#include <vector>

namespace host {

/// Where a touch lands: a world point, the centre of a node found by its path of names, or the centre of
/// the first visible node showing a picture. `None` (move, end, cancel only) stays where its finger last was.
struct TouchTarget {
    enum class Kind { None, Point, NodePath, Texture };
    Kind kind = Kind::None;
    engine::Vec2 point;
    std::vector<std::string> path;
    std::string texture;

    static TouchTarget at(engine::Vec2 point) { return { Kind::Point, point, {}, {} }; }
    static TouchTarget node(std::vector<std::string> path) { return { Kind::NodePath, {}, std::move(path), {} }; }
    static TouchTarget showing(std::string texture) { return { Kind::Texture, {}, {}, std::move(texture) }; }
};

/// The target as a script writes it, for messages: [384,100], ["page1","x"] or {"texture":"a.png"}.
std::string describeTarget(const TouchTarget& target);

/// One line of a script. Times are seconds of game time.
struct ScriptEvent {
    enum class Kind { Touch, Drag, Key, Background, Foreground, Banner, Shot, Dump, Quit };

    Kind kind = Kind::Quit;
    /// The line of the script it came from, counting from 1.
    size_t line = 0;
    double at = 0;

    /// Touch: its phase and target; Drag: `target` is where it starts, `to` where it ends.
    engine::TouchPhase phase = engine::TouchPhase::Began;
    /// Touch and Drag: the finger, numbered as a phone numbers its pointers.
    int touchId = 0;
    TouchTarget target;
    TouchTarget to;
    /// Drag: how long the finger takes from start to end.
    double seconds = 0;
    /// Key: pressed and released in the same frame.
    engine::KeyCode key = engine::KeyCode::None;
    /// Shot and Dump: the file to write.
    std::string file;
};

} // namespace host
