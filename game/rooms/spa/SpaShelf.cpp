/*
 * Fills one description of the tool shelf and returns it by value, keeping nothing between calls.
 * The entries are keyed by node name and one tool may stand in several lists, so renaming a node
 * means changing each list that names it: "brush2_mask" has both an anchor of (0.44, 0.25) and a
 * tilt of -30.
 */
#include "game/rooms/spa/SpaShelf.h"

ShelfDescription SpaShelf::description()
{
    ShelfDescription shelf;
    shelf.passThrough = { "noclick", "yingzi", "dish3_mask", "pouch_pan4_mask" };
    shelf.flashOnly = { "pingzi" };
    shelf.containers = { "bottle1_mask", "qudouye3_mask", "bottle2_mask", "bottle5_mask", "puffbox5_mask" };
    // Copies the list as it stands at this moment, so the containers must be filled first; a jar
    // added to them below this line would be missing here.
    shelf.notDraggable = shelf.containers;
    // The plaster.
    shelf.leaveAnyWay = { "chuangketieon" };
    shelf.lids = { { "baoshi4_gai_mask", "baoshi4_mask" } };
    shelf.landWithoutFlight = { "kuang_xguang_gongju" };
    shelf.iconPictures = {
        { "shower1_mask", "brivane/mask/page1/_shower1_mask.png" },
        { "lemon1_mask", "brivane/mask/global/_lemon3_mask.png" },
        { "lemon2_mask", "brivane/mask/global/_lemon3_mask.png" },
        { "pouch4_mask", "brivane/mask/global/g_pouch4_mask.png" },
        { "pouch_4_mask", "brivane/mask/global/g_pouch_4_mask.png" },
    };
    shelf.iconAnchors = {
        { "shower1_mask", true, { 0.6f, 0.24f } },
        { "mianmo_chongxi", false, { 0.85f, 0.4f } },
        { "brush2_mask", false, { 0.44f, 0.25f } },
        { "zameijia", true, { 0.72f, 0.47f } },
        { "zhenglianqi", true, { 0.5f, 0.28f } },
        { "puff5_mask", false, { 0.8f, 0.44f } },
        { "mianqian3_mask", false, { 0.8f, 0.5f } },
        { "acne_needle3_mask", false, { 0.8f, 0.5f } },
        { "browclipper3_mask", false, { 0.8f, 0.5f } },
    };
    // The brush leans as if held in the hand; the pointed tools and the puff lean towards the face.
    shelf.iconTilts = {
        { "brush2_mask", -30.0f },
        { "browclipper3_mask", 45.0f },
        { "acne_needle3_mask", 45.0f },
        { "mianqian3_mask", 45.0f },
        { "puff5_mask", -45.0f },
    };
    return shelf;
}
