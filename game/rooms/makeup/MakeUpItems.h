#pragma once

#include <string>
#include <string_view>

class GameData;

/// One of the makeup room's item lists and what choosing an item does: the picture put on a node of the girl, and
/// the choice written to the game state for the later rooms. Items count from 0 in the list; their pictures are
/// numbered from 1 (eye looks, hair: item i is picture i + 1) or, for jewels, item i is picture i and item 0 takes
/// the jewel off.
struct MakeUpItemList {
    enum class Record { None, Hair, Earrings, Necklace };

    /// The list type (`DropMediator::_curListType`): 0 eye looks, 2 hair, 3 earrings, 4 necklaces.
    int type;
    int count;
    /// The girl's node that shows the item; a child of the face for eye looks, of the girl otherwise.
    std::string_view node;
    bool onFace;
    /// Patterns with "%d" for the picture number (the game state's index of hair and jewels).
    std::string_view iconPattern;
    std::string_view wornPattern;
    /// Pictures of item 0 in a list whose first item takes the jewel off; empty otherwise.
    std::string_view noneIcon;
    std::string_view noneWorn;
    Record record;
    /// The tool bar box whose tap opens the list: a name equal to it or, for the eye box, containing it.
    std::string_view box;
    bool boxNamesContain;

    /// The list picture and the worn picture of item i.
    std::string iconPicture(int item) const;
    std::string wornPicture(int item) const;
    /// Writes item i to the game state: both the dress-up and the makeup index of hair, earrings or necklace.
    void writeRecord(GameData& data, int item) const;
};

/// The four item lists of the makeup room.
class MakeUpItems {
public:
    /// The list of that type, or null.
    static const MakeUpItemList* find(int type);
    /// The list the box of that name opens, or null.
    static const MakeUpItemList* openedBy(const std::string& boxName);
};
