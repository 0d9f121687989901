#pragma once

#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "game/framework/HouseType.h"

namespace engine {
class Scene;
}
class GameBGLayer;
class MenuLayer;

/// The room host: builds a room's layers (backdrop, girl, controller, menu, particles), starts its music and
/// asks for its ads, and switches to another room in place behind a short loading picture.
/// Its tagged children, in the order they are added: backdrop 1110, character layer 1112, menu 1113 (z 10),
/// particle layer 1114 (z 11), controller 1111 (last, so its tools draw over the girl).
class GameScene : public engine::Layer {
public:
    static constexpr int kBackdropTag = 1110;
    static constexpr int kControllerTag = 1111;
    static constexpr int kCharacterTag = 1112;
    static constexpr int kMenuTag = 1113;
    static constexpr int kParticleTag = 1114;
    static constexpr int kMenuZOrder = 10;
    static constexpr int kParticleZOrder = 11;

    /// The live room host, set once a room is built; null once it is destroyed.
    static GameScene* gameScene;
    /// The room shown, or being switched to.
    static houseType _houseIndex;
    /// How far the menu is moved down while a banner shows (0 until the first banner, then for good).
    static float menuOffY;
    /// Handed to the spa and makeup controllers as their refresh flag.
    static bool isrefresh;

    /// A new scene holding a new room host that has built `room`.
    static engine::Scene* scene(houseType room, bool refresh);
    static GameScene* create();

    /// Builds the room numbered `_houseIndex`.
    void initRoomContent();
    /// Adds the menu layer (z 10, tag 1113) and builds its buttons with the two arrows' flags.
    void createMenuLayer(bool showPrevious, bool showNext);
    /// Starts the switch of the live room host to `room`: after `delay` seconds the menu hides and the loading
    /// picture covers `parent` for 0.2 s, after which the tagged children are replaced. Touches offered to the
    /// menu are taken from now until the next room's controller enters the scene. Nothing without a host.
    static void setLoading(engine::Node* parent, houseType room, float delay);
    void delayUpdate(float dt);
    void replaceUpdate(float dt);
    void replaceLayer();
    /// Shows or hides the live room host's menu.
    static void setMenuButtonVisiable(bool visible);

    /// The menu layer of the room shown, or null.
    MenuLayer* getMenuLayer() const { return menuLayer_; }
    GameBGLayer* getBGLayer() const { return bgLayer_; }
    /// The arrows the room's menu shows; the controllers pass them to `MenuLayer::menuButton`.
    bool getShowPrevious() const { return showPrevious_; }
    bool getShowNext() const { return showNext_; }

    void onEnter() override;

protected:
    GameScene() = default;
    ~GameScene() override;
    bool init() override;

private:
    engine::Node* loadingParent_ = nullptr;
    GameBGLayer* bgLayer_ = nullptr;
    bool showPrevious_ = false;
    bool showNext_ = false;
    MenuLayer* menuLayer_ = nullptr;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
};
