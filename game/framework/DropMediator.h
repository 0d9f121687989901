#pragma once

#include "game/framework/GameMediator.h"
#include "game/framework/ShelfDescription.h"

#include <optional>
#include <string>
#include <utility>

namespace engine {
class Sprite;
class Texture;
} // namespace engine
class MenuLayer;

/// Carries a tool from its shelf to the girl. A drag hides the tool (the drop target) and puts a drag icon, a
/// copy with the picture, anchor and tilt the room's shelf description gives the tool, under the finger; at the end the
/// room acts on the drop and the icon flies back in 0.3 s, or the room ends the drag at once (`onEndCallBackManural`).
/// States: no drag (no drop target) -> dragging -> flying back (drop target still set) -> no drag.
class DropMediator : public GameMediator {
public:
    static DropMediator* create();

    /// The type of the item list open now; the rooms set and read it, the framework never does.
    static int _curListType;

    /// Sends the icon home: at once for a tool that lands without a flight, else a 0.3 s flight to the tool's place.
    virtual void onDropEndBegin();
    /// The drag icon, a child of the controller while it exists; rooms may change its look during the drag.
    virtual engine::Sprite* getDropIcon() { return DropIcon; }
    virtual void setDropIcon(engine::Sprite* icon) { DropIcon = icon; }
    /// The tool being dragged; set from the start of a drag until the icon is home or the room ends the drag.
    virtual engine::Node* getDropTargetNode() { return DropTargetNode; }
    virtual void setDropTargetNode(engine::Node* node) { DropTargetNode = node; }
    /// The room's hooks: the tool was picked up (icon made), the icon moved (only while visible), the finger
    /// lifted (before the icon flies back).
    virtual void onVirtualDropBegin(engine::Touch* touch);
    virtual void onVirtualDropMove(engine::Touch* touch);
    virtual void onVirtualDropEnd(engine::Touch* touch);

    /// Starts the drag of the drop target the caller has just set: hides it, makes the icon at the touch,
    /// then calls `onVirtualDropBegin`. A tool of which no icon can be made is put back at once.
    void onDropBegin(engine::Touch* touch);
    /// Moves the icon under the finger, then calls `onVirtualDropMove` while the icon is visible.
    void onDropMove(engine::Touch* touch);
    /// Calls `onVirtualDropEnd`, then `onDropEndBegin`.
    void onDropEnd(engine::Touch* touch);
    /// Finishes the drag once the icon is home: icon removed, tool and its shadow shown, drop target cleared.
    void onDropEndCallBack();
    /// Ends the drag at once: icon removed, drop target cleared; the tool (and its shadow) stay hidden.
    void onEndCallBackManural();
    /// Makes the drag icon for the drop target at a world point, replacing any older icon.
    void addDropIcon(engine::Texture* texture, const engine::Vec2& point);

    /// Offers the touch to the menu with close-first set (an open menu closes); true when the menu takes it.
    bool setMenuLayerTouch(MenuLayer* menuLayer, engine::Touch* touch);
    /// Sparkles from "cloth_stars.plist" at a point of `parent` (z-order 100), with "buttonclothes.mp3". The
    /// system leaves `parent` once it has stopped emitting and its last particle has died.
    void yanhuaParticleEffect(engine::Node* parent, const engine::Vec2& point);

    /// A tool's shadow: the sibling named "_" followed by the tool's name; null for none, for a null node and
    /// for the table top.
    static engine::Node* findYingZi(engine::Node* tool);

protected:
    DropMediator() = default;
    ~DropMediator() override = default;

    /// The room hands over what its shelf is made of when it is built.
    void describeShelf(ShelfDescription shelf) { shelf_ = std::move(shelf); }
    const ShelfDescription& getShelf() const { return shelf_; }

private:
    engine::Sprite* makeIconPicture(engine::Texture* texture) const;
    std::optional<float> iconTilt(const std::string& name) const;

    ShelfDescription shelf_;

    engine::Sprite* DropIcon = nullptr;
    engine::Node* DropTargetNode = nullptr;
};
