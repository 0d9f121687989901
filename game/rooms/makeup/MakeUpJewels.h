#pragma once

#include <string>

namespace engine {
class Node;
class Sprite;
} // namespace engine

/// What the makeup room's item lists put on the girl: an eye look on her face, hair, earrings or a necklace on her
/// (MakeUpItems), written to the game state for the later rooms.
class MakeUpJewels {
public:
    /// Puts item `index` of the open list (`DropMediator::_curListType`) on the girl or, for an eye look, on her
    /// face; records it and flashes both the worn node and the list icon's picture `icon`. Nothing for an index
    /// outside the list.
    static void choose(engine::Node* girl, engine::Node* face, engine::Sprite* icon, int index);
    /// Dresses the girl in the game state's hair, earrings and necklace.
    static void wearKept(engine::Node* girl);
    /// Shows picture number `index` of `pattern` on the girl's direct child `nodeName`.
    static void dressUp(
        engine::Node* girl, const std::string& nodeName, const std::string& pattern, int index, bool withSound);
};
