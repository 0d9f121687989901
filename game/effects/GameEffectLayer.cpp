/*
 * Keeps a list of particle systems, each paired with an owner node, and finds them again by
 * searching that list from the front. Adding builds, places and restarts a system before it is
 * recorded; moving and removing work on the records alone. The instance pointer is shared static
 * state, filled by getInstance and cleared by the destructor.
 */
#include "game/effects/GameEffectLayer.h"

#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "game/framework/GameOther.h"

#include <algorithm>

GameEffectLayer* GameEffectLayer::_s_instance = nullptr;

GameEffectLayer* GameEffectLayer::create()
{
    auto* layer = new GameEffectLayer();
    return engine::autoreleaseIfInitialised(layer, layer->init());
}

GameEffectLayer* GameEffectLayer::getInstance()
{
    if (!_s_instance) {
        _s_instance = create();
    }
    return _s_instance;
}

GameEffectLayer::~GameEffectLayer()
{
    // A layer that has already been replaced as the instance must not wipe out its successor's
    // pointer when it dies.
    if (_s_instance == this) {
        _s_instance = nullptr;
    }
}

void GameEffectLayer::addParticleSystemQuad(const std::string& file, engine::Node* owner, const engine::Vec2& position,
    engine::Node* parent, bool mirrored, float rotation)
{
    engine::log("22 add par");
    engine::ParticleSystem* system = engine::ParticleSystem::create(file);
    if (!system) {
        return;
    }
    if (parent) {
        parent->addChild(system);
    } else {
        addChild(system, -1);
    }
    system->setPosition(position);
    system->setRotation(rotation);
    const float scale = GameOther::getWindowSmallScale();
    system->setScale(scale);
    if (mirrored) {
        // Comes after setScale, so the value negated is the window scale: 0.5 becomes -0.5.
        system->setScaleX(-system->getScaleX());
    }
    // The emitter's placement and motion follow the window; the particles keep the size their file gives.
    system->setStartSize(system->getStartSize() / scale);
    // At a window scale of 0.5, a variance of 4 is stored as 8 and shows as 4 again.
    system->setStartSizeVar(system->getStartSizeVar() / scale);
    system->resetSystem();
    effects_.push_back({ owner, system });
}

void GameEffectLayer::moveParticleSystemQuad(engine::Node* owner, const engine::Vec2& position)
{
    const auto found
        = std::find_if(effects_.begin(), effects_.end(), [owner](const auto& effect) { return effect.owner == owner; });
    if (found != effects_.end()) {
        found->system->setPosition(position);
    }
}

void GameEffectLayer::removeParticleSystemQuad(engine::Node* owner)
{
    for (auto effect = effects_.begin(); effect != effects_.end(); ++effect) {
        engine::log("parSize: %d", int(effects_.size()));
        const bool active = effect->system->isActive();
        engine::log(active ? "60 true" : "63 false");
        // A record that has stopped emitting is passed over, so a later one of the same owner can
        // still be found.
        if (active && effect->owner == owner) {
            engine::log("59");
            effect->system->stopSystem();
            // Erasing invalidates the iterator, so the loop must end here.
            effects_.erase(effect);
            return;
        }
    }
}
