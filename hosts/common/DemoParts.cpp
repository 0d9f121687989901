/*
 * Small building blocks for demo scenes: plain coloured sprites, a backdrop, a scene around one
 * layer, and the starter that launches such a scene and pauses or resumes its animation.
 */
#include "hosts/common/DemoParts.h"

#include "engine/base/Random.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"

#include <vector>

namespace host {

engine::Sprite* makeSwatch(engine::Color4B color, engine::Size size)
{
    // Fractions are cut off, so a width of 10.9 gives 10 pixels.
    const int width = int(size.width);
    const int height = int(size.height);
    // Four bytes per pixel: a 2 by 3 swatch takes 24 bytes, filled in six steps.
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (size_t at = 0; at < rgba.size(); at += 4) {
        rgba[at] = color.r;
        rgba[at + 1] = color.g;
        rgba[at + 2] = color.b;
        rgba[at + 3] = color.a;
    }
    auto* image = engine::Image::create();
    image->initWithRawData(std::move(rgba), width, height);
    return engine::Sprite::createWithTexture(engine::Texture::createWithImage(*image));
}

void addBackdrop(engine::Node& layer, engine::Color4B color)
{
    // Takes the layer's size at this moment, so the size must be set beforehand and a later change
    // is not followed.
    engine::Sprite* backdrop = makeSwatch(color, layer.getContentSize());
    backdrop->setName(kDemoBackdropName);
    backdrop->setAnchorPoint({ 0, 0 });
    layer.addChild(backdrop, -1);
}

engine::Scene* sceneHolding(engine::Node* layer)
{
    auto* scene = engine::Scene::create();
    // A null layer gives an empty scene.
    if (layer) {
        scene->addChild(layer);
    }
    return scene;
}

GameStarter makeDemoStarter(std::function<engine::Scene*()> createScene, std::function<std::string()> gameState)
{
    GameStarter demo;
    demo.launch = [createScene = std::move(createScene)](long startSeconds) {
        // Seeded before the scene is created, so random draws made while building it already
        // depend on startSeconds.
        engine::seedRandom(startSeconds);
        auto& scenes = engine::SceneManager::getInstance();
        scenes.setDisplayStats(false);
        scenes.setAnimationInterval(1.0 / 60.0);
        scenes.replaceScene(createScene());
    };
    demo.enterBackground = [] { engine::SceneManager::getInstance().stopAnimation(); };
    demo.enterForeground = [] { engine::SceneManager::getInstance().startAnimation(); };
    demo.gameState = std::move(gameState);
    return demo;
}

} // namespace host
