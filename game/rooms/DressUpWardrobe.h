#pragma once

#include <string>

namespace engine {
class Node;
}
class DropMediator;

/// The wardrobe rules the dress-up and show rooms share: which girl node wears which category, how a worn
/// picture goes on, and how the girl is dressed again from the choices kept in the game state.
/// Every girl node shows one picture; 0 in the game state means nothing of that category is worn.
class DressUpWardrobe {
public:
    enum Category { Hair, Earring, Necklace, Shangyi, Kuzi, Dress, Shoes, Shouchi };

    /// The girl's child that wears the category ("hair_dressup", ...).
    static const char* nodeName(Category category);
    /// The worn picture's file pattern, filled with the item number from 1 (printf, one integer).
    static const char* picturePattern(Category category);
    /// A picture pattern filled with a number, printf-style (the game's patterns hold one %d).
    static std::string fillPattern(const std::string& pattern, int number);
    /// The fully transparent picture that takes an item off.
    static constexpr const char* kNothingWorn = "touming.png";

    /// Puts picture `number` of `pattern` on the girl's child `nodeName` and flashes it, with "liftbutton.mp3"
    /// when `withSound`. While the dress list is open (list type 8), a worn item with sound also gets the
    /// firework, placed in `room`. A missing node or picture leaves the step undone.
    static void dressUp(DropMediator& room, engine::Node* girl, const std::string& nodeName, const std::string& pattern,
        int number, bool withSound);
    /// The same, always followed by the firework.
    static void dressUp_dress(DropMediator& room, engine::Node* girl, const std::string& nodeName,
        const std::string& pattern, int number, bool withSound);
    /// Takes the category's item off: its node shows "touming.png".
    static void takeOff(engine::Node* girl, Category category);

    /// The girl blinks for ever: her closed eyes "biyan_dressup" hidden for 2 s, shown for 0.1 s.
    static void blink(engine::Node* girl);
    /// Shows the face painted in the makeup room (the game state's render texture) in the girl's face node,
    /// stretched to fill it; without one the node keeps its own picture.
    static void addFace(engine::Node* girl);
    /// Dresses the girl from the game state: hair always (without sound), then necklace, dress (with its
    /// firework), shoes, top, earrings, trousers or skirt and the held item when their index is above 0.
    /// The necklace and the shoes make their sound only when `necklaceAndShoesWithSound`.
    static void addJewel(DropMediator& room, engine::Node* girl, bool necklaceAndShoesWithSound);

private:
    static void wear(DropMediator& room, engine::Node* girl, Category category, int number, bool withSound);
};
