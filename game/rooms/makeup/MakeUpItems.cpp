/*
 * Holds the makeup room's item lists as a constant table and turns an item's place in its list
 * into picture files and game state numbers. A caller gets a list from find() or openedBy(), then
 * asks it for pictures or has it record the choice. Both lookups return pointers into the table,
 * which stay valid for the whole run.
 */
#include "game/rooms/makeup/MakeUpItems.h"

#include "game/core/GameData.h"

#include <array>
#include <cstdio>

namespace {

using Record = MakeUpItemList::Record;

// No row has type 1, so find(1) returns null.
constexpr std::array kLists {
    MakeUpItemList { 0, 8, "eye_makeup", true, "brivane/makeup/eye/eyebox/eye_box%d.png",
        "brivane/makeup/eye/eye%d.png", "", "", Record::None, "eyebox_makeup", true },
    MakeUpItemList { 2, 8, "hair_makeup", false, "brivane/makeup/hair/hairbutton/_hair%d.png",
        "brivane/makeup/hair/hair%d_makeup.png", "", "", Record::Hair, "hairbox_makeup", false },
    MakeUpItemList { 3, 9, "earring_makeup", false, "brivane/makeup/earring/earringbutton/_earring%d.png",
        "brivane/makeup/earring/earring%d_makeup.png", "brivane/_huangguan1.png", "touming.png", Record::Earrings,
        "earringbox_makeup", false },
    MakeUpItemList { 4, 9, "necklace_makeup", false, "brivane/makeup/necklace/necklacebutton/_necklace%d.png",
        "brivane/makeup/necklace/necklace%d_makeup.png", "brivane/_huangguan1.png", "touming.png", Record::Necklace,
        "necklacebox_makeup", false },
};

std::string numbered(std::string_view pattern, int n)
{
    // The pattern is copied into a string because snprintf needs a terminating zero, which a
    // string_view does not promise. A result longer than 127 characters would be cut.
    char file[128];
    std::snprintf(file, sizeof file, std::string(pattern).c_str(), n);
    return file;
}

} // namespace

std::string MakeUpItemList::iconPicture(int item) const
{
    // Hair item 0 gives "_hair1.png". Earring item 0 gives the fixed picture and item 1 gives
    // "_earring1.png", so a count of 9 there means eight numbered jewels.
    if (noneIcon.empty()) {
        return numbered(iconPattern, item + 1);
    }
    return item == 0 ? std::string(noneIcon) : numbered(iconPattern, item);
}

std::string MakeUpItemList::wornPicture(int item) const
{
    if (noneWorn.empty()) {
        return numbered(wornPattern, item + 1);
    }
    return item == 0 ? std::string(noneWorn) : numbered(wornPattern, item);
}

void MakeUpItemList::writeRecord(GameData& data, int item) const
{
    switch (record) {
    case Record::None:
        break;
    case Record::Hair:
        // The picture number is stored, not the item: hair item 2 is kept as 3. For jewels the two
        // are equal.
        data.setHairIndex(item + 1);
        data.setHairIndex_makeup(item + 1);
        break;
    case Record::Earrings:
        data.setearringIndex(item);
        data.setEarringIndex_makeup(item);
        break;
    case Record::Necklace:
        data.setNecklaceIndex(item);
        data.setNecklaceIndex_makeup(item);
        break;
    }
}

const MakeUpItemList* MakeUpItems::find(int type)
{
    for (const MakeUpItemList& list : kLists) {
        if (list.type == type) {
            return &list;
        }
    }
    return nullptr;
}

const MakeUpItemList* MakeUpItems::openedBy(const std::string& boxName)
{
    for (const MakeUpItemList& list : kLists) {
        if (list.boxNamesContain ? boxName.find(list.box) != std::string::npos : boxName == list.box) {
            return &list;
        }
    }
    return nullptr;
}
