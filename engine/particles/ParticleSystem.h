#pragma once

#include "engine/base/RefPtr.h"
#include "engine/image/Texture.h"
#include "engine/particles/ParticleEmitterConfig.h"
#include "engine/scene/Node.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A particle emitter loaded from a ".plist" (see ParticleEmitterConfig). It emits as soon as it is made and
/// moves on its own every-frame timer while it runs in the scene, so it follows the frame clock.
/// Particles are free: each keeps the place, turn and scale the emitter had in the world when it was emitted,
/// so moving, turning or scaling the system later moves only particles emitted after that.
/// "Active" means still emitting: false after stopSystem or once the duration has passed, while particles
/// already out live their lives on. The system is never removed by itself, even when its last particle dies.
/// Random draws come from the system's own generator, so a run is the same every time and the game's
/// random sequence is left alone.
class ParticleSystem : public Node {
public:
    /// One particle. `position` is in the emitter's space as it was at emission (`emitterToWorld`).
    struct Particle {
        Vec2 position;
        /// Where it was emitted (position variance), in the same space; the centre it circles in radius mode.
        Vec2 origin;
        Color4F color;
        Color4F colorPerSecond;
        float size = 0;
        float sizePerSecond = 0;
        /// Degrees, clockwise.
        float rotation = 0;
        float rotationPerSecond = 0;
        /// Seconds left.
        float timeToLive = 0;
        // Gravity mode.
        Vec2 velocity;
        float radialAccel = 0;
        float tangentialAccel = 0;
        // Radius mode, angle in degrees counter-clockwise.
        float angle = 0;
        float anglePerSecond = 0;
        float radius = 0;
        float radiusPerSecond = 0;
        AffineTransform emitterToWorld;
    };

    /// A system from a plist file found through FileUtils; its picture is looked up next to the plist first,
    /// then under the asset root. Null with one "PARTICLE:" log line when the file is missing or malformed.
    /// A picture that cannot be found leaves a system that emits but draws nothing (one log line).
    static ParticleSystem* create(const std::string& plistFile);
    /// As create, from the plist's bytes in memory; `plistFile` names them in the log line and is where the
    /// picture is looked for first.
    static ParticleSystem* createWithData(const uint8_t* data, std::size_t size, const std::string& plistFile);
    /// A system from settings at hand; the texture may be null (draws nothing). Autoreleased.
    static ParticleSystem* createWithConfig(const ParticleEmitterConfig& config, Texture* texture);

    /// Starts afresh: particles gone, duration and emission counted from now, active.
    void resetSystem();
    /// Stops emitting; particles out live on.
    void stopSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    const std::vector<Particle>& getParticles() const { return particles_; }

    /// Of particles emitted from now on, in points of the system's space.
    float getStartSize() const { return config_.startSize; }
    void setStartSize(float size) { config_.startSize = size; }
    float getStartSizeVar() const { return config_.startSizeVar; }
    void setStartSizeVar(float variance) { config_.startSizeVar = variance; }

    const ParticleEmitterConfig& getConfig() const { return config_; }
    Texture* getTexture() const { return texture_.get(); }
    /// The plist it came from ("" for one made from settings).
    const std::string& getFileName() const { return fileName_; }
    /// Restarts the random sequence; two systems with the same seed and the same frames emit the same particles.
    void setRandomSeed(uint64_t seed) { randomState_ = seed; }

    /// Advances particles, then emits, then counts the duration; called by the system's own timer.
    void update(float dt);

    void onEnter() override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystem();
    bool initWithConfig(const ParticleEmitterConfig& config, Texture* texture);

private:
    void advance(Particle& particle, float dt) const;
    void emit(const AffineTransform& emitterToWorld);
    /// Uniform in [-1, 1).
    float randomMinus1To1();

    ParticleEmitterConfig config_;
    RefPtr<Texture> texture_;
    std::string fileName_;
    std::vector<Particle> particles_;
    bool active_ = true;
    /// Seconds since the start, and the time owed to emission, in double so whole frames stay whole.
    double elapsed_ = 0;
    double emitCounter_ = 0;
    uint64_t randomState_ = 0;
};

} // namespace engine
