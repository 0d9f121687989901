/*
 * Builds a small scene whose listeners write down what reaches them, and gives the host a starter
 * that launches it. Touches, the back key and the host's hooks go into one list in the order they
 * arrive, each stamped with the current frame. The callbacks refer to the probe itself, so it must
 * outlive the scene and the starter made from it.
 */
#include "tests/headless/ProbeGame.h"

#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "hosts/common/Script.h"

namespace {

uint64_t currentFrame() { return engine::SceneManager::getInstance().getTotalFrames(); }

engine::Scene* makeProbeScene(ProbeGame& probe)
{
    auto* scene = engine::Scene::create();
    auto* layer = engine::Layer::create();
    layer->setName("probe");
    scene->addChild(layer);

    auto* button = engine::Node::create();
    button->setName("button");
    button->setContentSize({ 100, 100 });
    button->setPosition(100, 100);
    layer->addChild(button);

    auto* image = engine::Image::create();
    // 10 x 10 pixels of 4 bytes each, 400 bytes in all.
    image->initWithRawData(std::vector<uint8_t>(10 * 10 * 4, 200), 10, 10);
    // The texture carries the name kPicture, by which a script's "texture" target finds this
    // sprite.
    auto* picture = engine::Sprite::createWithTexture(engine::Texture::createWithImage(*image, ProbeGame::kPicture));
    picture->setName("picture");
    picture->setPosition(400, 400);
    layer->addChild(picture);

    // The listeners below copy this lambda, but the copies still write to the one probe.
    auto record = [&probe](engine::TouchPhase phase, engine::Touch* touch) {
        probe.received.push_back({ host::touchPhaseName(phase), currentFrame(), touch->getLocation(), touch->getId() });
    };
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [record, button](engine::Touch* touch, engine::Event*) {
        record(engine::TouchPhase::Began, touch);
        // The button covers (100, 100) to (200, 200). Moving it away lets a test see whether a
        // later event of the same touch looks the node up again or stays at its old point.
        if (button->isVisible() && button->getBoundingBox().containsPoint(touch->getLocation())) {
            button->setVisible(false);
            button->setPosition(600, 600);
        }
        // Claims the touch wherever it lands, so that its moves and its end are recorded as well.
        return true;
    };
    touches->onTouchMoved
        = [record](engine::Touch* touch, engine::Event*) { record(engine::TouchPhase::Moved, touch); };
    touches->onTouchEnded
        = [record](engine::Touch* touch, engine::Event*) { record(engine::TouchPhase::Ended, touch); };
    touches->onTouchCancelled
        = [record](engine::Touch* touch, engine::Event*) { record(engine::TouchPhase::Cancelled, touch); };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(touches, layer);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&probe](engine::KeyCode code, engine::Event*) {
        if (code == engine::KeyCode::Back) {
            probe.received.push_back({ "key", currentFrame(), {} });
        }
    };
    engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keys, layer);
    return scene;
}

} // namespace

host::GameStarter ProbeGame::starter()
{
    host::GameStarter game;
    // The argument is ignored, and the list is not cleared: a second launch adds to what was
    // received before.
    game.launch = [this](long) { engine::SceneManager::getInstance().replaceScene(makeProbeScene(*this)); };
    // The hook keeps the bare pointer, which is fine for the string literals passed below as they
    // live as long as the program.
    auto hook = [this](const char* what) { return [this, what] { received.push_back({ what, currentFrame(), {} }); }; };
    game.enterBackground = hook("background");
    game.enterForeground = hook("foreground");
    game.bannerShown = hook("banner");
    // Must be valid JSON, since a dump holds it as an object under "game".
    game.gameState = [this] { return "{\"received\":" + std::to_string(received.size()) + "}"; };
    return game;
}

// Returns copies in order of arrival, so indices into the result follow the order of play.
std::vector<ProbeGame::Received> ProbeGame::ofKind(const std::string& what) const
{
    std::vector<Received> found;
    for (const Received& item : received) {
        if (item.what == what) {
            found.push_back(item);
        }
    }
    return found;
}
