#include "game/rooms/makeup/MakeUpShelf.h"

#include "game/rooms/makeup/MakeUpMediator.h"

ShelfDescription MakeUpShelf::description()
{
    ShelfDescription shelf;
    shelf.passThrough = { "noclick" };
    shelf.containers = { "browbrushtong", "eye_shadow_box", "blush_box", "browbrush_1" };
    shelf.listBoxes = { "earringbox_makeup", "necklacebox_makeup", "eyebox_makeup", "hairbox_makeup" };
    // The eye and hair boxes open their list even while the room keeps its tools in.
    shelf.keptWhenRefused = { "hairbox_makeup", "eyebox_makeup" };
    shelf.notDraggable = { "eye_shadow_box", "browbrushtong", "blush_box", "browbrush_1", "eyebox_makeup",
        "eyeliner_bottle", "hairbox_makeup", "earringbox_makeup", "necklacebox_makeup" };
    shelf.shadowBlinkers = { "browbrush_1" };
    shelf.shadowBlinkExceptions = { "eyebox_makeup", "eyeliner_bottle", "hairbox_makeup", "earringbox_makeup",
        "necklacebox_makeup", "eye_shadow_box", "browbrushtong", "blush_box" };
    shelf.iconAnchors = {
        { "browbrush", false, { 0.5f, 0.28f } },
        { "eye_shadow_brush", false, { 0.45f, 0.24f } },
        { "blush_brush", false, { 0.5f, 0.2f } },
        { "lipstick", false, { 0.5f, 0.2f } },
    };
    // Every tool leans as if held in the hand but the gem.
    shelf.iconTilts = { { "baoshi4_mask", std::nullopt }, { "", -30.0f } };
    shelf.touchPrelude = [](engine::Touch* touch) {
        if (MakeUpMediator::makeupMediatorInstance) {
            MakeUpMediator::makeupMediatorInstance->decodeJiaziMove(touch);
        }
    };
    return shelf;
}
