#pragma once

#include "engine/scene/Layer.h"
#include "game/framework/HouseType.h"

/// The character layer of a room: the girl of the room number current when it is made, loaded from her scene
/// file, with her eyes opened and closed for the spa room.
class GameMain : public engine::Layer {
public:
    /// The most recently built character layer; null once it is destroyed.
    static GameMain* gameMainInstance;

    /// A new character layer for `GameScene::_houseIndex`; null when initialisation fails.
    static GameMain* create();
    /// The girl's scene file in a room, or null for a room without a girl.
    static const char* sceneFileOf(houseType room);

    /// Hides the girl's closed-eye picture "biyan_mask": her eyes open.
    void Renwuzhengyan();
    /// Shows it: her eyes close.
    void RenwuBiyan();

    /// The root of the girl's scene file (owned by this layer), or null when the file could not be loaded.
    engine::Node* getCharacterNode() const { return characterNode_; }
    houseType getHouseType() const { return houseType_; }

protected:
    GameMain() = default;
    ~GameMain() override;
    bool init() override;

private:
    void setEyesClosed(bool closed);

    houseType houseType_ = HOUSE_NONE;
    engine::Node* characterNode_ = nullptr;
};
