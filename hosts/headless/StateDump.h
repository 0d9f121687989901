#pragma once

#include "engine/base/Vec2.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class InProcessJavaBackend;
class JsonWriter;
class Node;
class RecordingAudioBackend;
} // namespace engine

namespace host {

class LogCapture;

/// What one state dump is made of; null sources leave their section out.
struct StateDumpSources {
    double time = 0;
    uint64_t frame = 0;
    engine::Size window;
    const engine::Node* scene = nullptr;
    const engine::RecordingAudioBackend* audio = nullptr;
    const engine::InProcessJavaBackend* java = nullptr;
    const LogCapture* log = nullptr;
    /// One complete JSON value for "game".
    std::function<std::string()> game;
};

/// The state dump: one JSON object {"time","frame","window","scene","audio","java","log","game"}.
std::string writeStateDump(const StateDumpSources& sources);

/// One node and its subtree: "type" (Scene, Layer, Sprite or Node), "class" (the C++ class), "name", "tag",
/// "z", "pos", "anchor", "size", "scale", "rot", "visible", "opacity", "color", "texture" (sprites only:
/// the file their texture came from, "" for one built from pixels), "user", "actions", "world"
/// ([x0,y0,x1,y1], the content rectangle in world space) and "children" in draw order.
void writeNodeJson(engine::JsonWriter& writer, const engine::Node& node);

} // namespace host
