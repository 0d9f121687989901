#pragma once

#include "game/lists/ListIconMediator.h"

#include <string>

namespace engine {
class Sprite;
}
class ButtonMediator;

/// The list icon the rooms use: a copy of the item's list picture (child tag 111, z-order 3) standing on an
/// optional plate (z-order 1) centred on the picture's bottom edge. A tap calls the owning room's
/// `onListClick` with the icon's own copy of the picture and its item number.
class GameListIconMediator : public ListIconMediator {
public:
    static constexpr int kPictureTag = 111;
    static constexpr int kPictureZOrder = 3;
    static constexpr int kPlateZOrder = 1;
    /// Points added below the picture's height, so that cells sized from icons keep a gap.
    static constexpr float kCellSpacing = 30;

    /// An autoreleased icon for item `num` built from `picture` (not kept: copied) on `plateFile` ("" for no
    /// plate), carrying one extra reference for the list it is handed to, which gives it up when it leaves
    /// the scene. A null picture (a missing file) gives an icon without a picture that ignores taps.
    static GameListIconMediator* initSprite(int num, engine::Sprite* picture, const std::string& plateFile);

    /// Builds the children and the size: content width = the copy's width, height = its scaled height + 30.
    void addFileName(engine::Sprite* picture, const std::string& plateFile);
    /// Calls the room's `onListClick` (picture copy, num) and logs "scale: %f" with the copy's scale.
    void onClick() override;

    /// The item number: the icon's index in its list.
    virtual int getnum() { return num; }
    virtual void setnum(int value) { num = value; }
    /// Set by the rooms; not otherwise consulted.
    virtual bool getisvertical() { return isvertical; }
    virtual void setisvertical(bool value) { isvertical = value; }
    /// The room controller that hears of taps. Not owned; the icon lives inside that room's tree.
    virtual ButtonMediator* getparentNode() { return parentNode; }
    virtual void setparentNode(ButtonMediator* room) { parentNode = room; }

    /// The picture copy (child 111), or null.
    engine::Sprite* getPicture() const;

protected:
    GameListIconMediator() = default;
    ~GameListIconMediator() override = default;

private:
    int num = 0;
    bool isvertical = false;
    ButtonMediator* parentNode = nullptr;
};
