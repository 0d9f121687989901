#pragma once

#include "engine/scene/Sprite.h"
#include "game/core/GameReaderManager.h"
#include "game/rooms/DressUpWardrobe.h"
#include "tests/game/FlowFixture.h"

#include <string>

/// A room that shows the girl in her wardrobe's choices (dress-up, show) on a 768 x 1024 window, started
/// straight in the room. `prepare` runs just before the room is built, to set the game state it starts from.
class WardrobeRoomFixture : public FlowFixture {
protected:
    host::GameStarter startGame() const override
    {
        host::GameStarter game = FlowFixture::startGame();
        game.launch = [this, launch = game.launch](long seconds) {
            prepare();
            launch(seconds);
        };
        return game;
    }
    virtual void prepare() const { }

    /// The root of the girl's nodes in the room.
    virtual engine::Node* girl() const = 0;
    engine::Sprite* girlNode(const char* name) const { return GameReaderManager::getSpriteFromParent(girl(), name); }
    /// The picture the girl wears for the category, "" when its node shows none.
    std::string worn(DressUpWardrobe::Category category) const
    {
        engine::Sprite* node = girlNode(DressUpWardrobe::nodeName(category));
        return node && node->getTexture() ? node->getTexture()->getFileName() : "";
    }
};
