#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"

/// The bottom layer of every room: the room's backdrop scene file, chosen by the room number. It claims
/// every touch without swallowing, so the listeners below it still see the touch.
class GameBGLayer : public engine::Layer {
public:
    /// The room number the next layer is made for.
    static int _houseIndex;
    /// The most recently initialised backdrop layer; null once it is destroyed.
    static GameBGLayer* gameBGLayer;

    /// Sets `_houseIndex`, then makes the layer (null when initialisation fails). Rooms 1 to 4 have a
    /// backdrop; any other number leaves the layer empty.
    static GameBGLayer* create(int houseIndex);
    /// The backdrop scene file of a room, or null for a number outside 1 to 4.
    static const char* sceneFileOf(int houseIndex);

    /// Claims the touch and does nothing else.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    void onEnter() override;
    /// Writes "BGLayer 74".
    void onExit() override;

protected:
    GameBGLayer() = default;
    ~GameBGLayer() override;
    bool init() override;

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
