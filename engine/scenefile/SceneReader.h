#pragma once

#include "engine/scene/Node.h"
#include "engine/scenefile/Timeline.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// Loads ".csb" scene files (engine/scenefile/SceneFile.fbs), found through FileUtils. A file is used only
/// whole: it must carry the "GCSB" identifier, pass the flatbuffers verifier and hold sane content (finite
/// numbers, known enum values, at most kMaxNodeDepth levels of nodes, a frame rate above 0 and at most
/// kMaxFrameRate). Otherwise the result is null and one "SCENE: cannot load <file> (<why>)" log line is written.
class SceneReader {
public:
    /// Levels of nested nodes a file may hold, the root being the first.
    static constexpr int kMaxNodeDepth = 64;
    /// Frames a second a timeline may run at; a faster one would make each game frame step through millions.
    static constexpr float kMaxFrameRate = 1000;

    /// The file's node tree, autoreleased, not added to any parent. Nodes become Node, Layer or Sprite with
    /// every property of the file; a sprite with a picture takes the picture's size, other nodes (and a
    /// sprite whose picture is missing, which still becomes an empty sprite) the file's size.
    static Node* createNode(const std::string& fileName);
    /// The file's timeline, autoreleased and not running; a file without one gives an empty timeline
    /// (no frames). Run it on the root of a tree made from the same file.
    static Timeline* createTimeline(const std::string& fileName);
    /// Starts decoding the pictures of the file's sprites in the background (TextureCache::prefetch), so that a
    /// createNode soon after only takes them. Silent: a missing or broken file is reported when it is loaded.
    static void prefetchPictures(const std::string& fileName);

    /// The same from bytes in memory; `nameForLog` names them in the log line.
    static Node* createNodeFromData(const uint8_t* data, std::size_t size, const std::string& nameForLog);
    static Timeline* createTimelineFromData(const uint8_t* data, std::size_t size, const std::string& nameForLog);
};

} // namespace engine
