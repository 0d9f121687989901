#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Layer.h"

#include <string>
#include <vector>

namespace engine {
class ParticleSystem;
}

/// One effect of the particle layer: the node it belongs to (a room passes its drag icon) and its system.
/// Both are retained, so a record never names a later object that happens to sit at a freed one's address,
/// and a system whose parent went away stays safe to move.
struct EFFECTPARTICLE {
    engine::RefPtr<engine::Node> owner;
    engine::RefPtr<engine::ParticleSystem> system;
};

/// Particle effects started on behalf of the rooms and found again by their owner node, so that a room can
/// start an effect when a tool is picked up, move it with the drag icon and stop it when the tool is put down.
/// A record lives until its effect is removed while still emitting; one that stopped by itself stays (moving
/// it still works, removing skips it) until the layer goes with its room.
class GameEffectLayer : public engine::Layer {
public:
    /// The current instance; the room host sets it to null before it adds a room's particle layer, and it
    /// becomes null when that instance is destroyed.
    static GameEffectLayer* _s_instance;

    /// The current instance, made (autoreleased) when there is none.
    static GameEffectLayer* getInstance();

    /// Starts the particle file's system for `owner`: under `parent`, or under this layer at z-order -1 when
    /// parent is null; at `position` (parent's space), turned by `rotation` degrees, scaled by the small window
    /// scale (mirrored: negative x scale) with its particle sizes kept as the file gives them. Nothing when the
    /// file cannot be loaded.
    void addParticleSystemQuad(const std::string& file, engine::Node* owner, const engine::Vec2& position,
        engine::Node* parent, bool mirrored, float rotation);
    /// Moves the first effect of `owner`, emitting or not; nothing when it has none.
    void moveParticleSystemQuad(engine::Node* owner, const engine::Vec2& position);
    /// Stops the first still-emitting effect of `owner` (its particles live out their lives) and forgets it.
    void removeParticleSystemQuad(engine::Node* owner);

    /// The effects in the order they were added.
    const std::vector<EFFECTPARTICLE>& getEffects() const { return effects_; }

protected:
    GameEffectLayer() = default;
    ~GameEffectLayer() override;

private:
    static GameEffectLayer* create();

    std::vector<EFFECTPARTICLE> effects_;
};
