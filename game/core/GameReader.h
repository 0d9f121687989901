#pragma once

#include <string>

namespace engine {
class Node;
}

/// Loads a scene file as it was laid out, with no scale and no placement.
class GameReader {
public:
    static engine::Node* getNodeFile(const std::string& fileName);
};
