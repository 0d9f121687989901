/*
 * Builds particle systems from plist data or ready settings, moves their particles each frame and
 * draws them as textured quads. Creation parses the list into a config, resolves the picture and
 * stores both; entering the scene then starts the timer that calls update. Each update moves the
 * particles, drops the dead ones, emits new ones and finally checks the duration. A particle keeps
 * rates per second worked out once at emission, so moving it needs no more random draws. Drawing
 * takes each particle from its emission space through the world into the space of the current
 * pass.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/base/FileUtils.h"
#include "engine/base/FrameTime.h"
#include "engine/base/Log.h"
#include "engine/image/TextureCache.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace engine {
namespace {

constexpr const char* kUpdateKey = "particle_system_update";
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// Each system gets its own seed in order of creation, so a run gives the same particles every time.
uint64_t nextSeed = 0x9E3779B97F4A7C15ull;

Color4F clampedColor(const Color4F& color)
{
    return { std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f), std::clamp(color.b, 0.0f, 1.0f),
        std::clamp(color.a, 0.0f, 1.0f) };
}

// Life must be above zero, which emit ensures before calling. Alpha going from 1 to 0 over 2
// seconds gives -0.5 a second.
Color4F perSecond(const Color4F& from, const Color4F& to, float life)
{
    return { (to.r - from.r) / life, (to.g - from.g) / life, (to.b - from.b) / life, (to.a - from.a) / life };
}

// The picture of a plist: next to it first, then as named from the asset root; "" when neither exists.
std::string findPicture(const std::string& plistFile, const std::string& picture)
{
    // A plist path without a directory has an empty parent, so this is then just the picture's own
    // name.
    const std::string besidePlist = (std::filesystem::path(plistFile).parent_path() / picture).string();
    if (FileUtils::getInstance().isFileExist(besidePlist)) {
        return besidePlist;
    }
    return FileUtils::getInstance().isFileExist(picture) ? picture : std::string();
}

} // namespace

ParticleSystem::ParticleSystem()
{
    setAnchorPoint({ 0.5f, 0.5f });
    // The generator needs a state other than zero: xorshift maps zero to itself, and every draw
    // would then be -1.
    randomState_ = nextSeed;
    nextSeed += 0x9E3779B97F4A7C15ull;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    const auto bytes = FileUtils::getInstance().readFile(plistFile);
    if (!bytes) {
        warn("PARTICLE: cannot load %s (missing)", plistFile.c_str());
        return nullptr;
    }
    return createWithData(bytes->data(), bytes->size(), plistFile);
}

ParticleSystem* ParticleSystem::createWithData(const uint8_t* data, std::size_t size, const std::string& plistFile)
{
    const auto reject = [&plistFile](const std::string& why) -> ParticleSystem* {
        warn("PARTICLE: cannot load %s (%s)", plistFile.c_str(), why.c_str());
        return nullptr;
    };
    std::string error;
    const auto list = PropertyList::parse(data, size, error);
    if (!list) {
        return reject(error);
    }
    const auto config = ParticleEmitterConfig::fromPropertyList(*list, error);
    if (!config) {
        return reject(error);
    }

    // Stays null when the picture is missing or embedded; that is logged but does not fail the
    // load. A file name takes precedence over an embedded picture.
    Texture* texture = nullptr;
    if (!config->textureFileName.empty()) {
        const std::string picture = findPicture(plistFile, config->textureFileName);
        if (picture.empty()) {
            warn("PARTICLE: %s names the missing picture %s", plistFile.c_str(), config->textureFileName.c_str());
        } else {
            texture = TextureCache::getInstance().addImage(picture);
        }
    } else if (config->hasEmbeddedTexture) {
        warn("PARTICLE: %s has an embedded picture, which is not supported", plistFile.c_str());
    }
    ParticleSystem* system = createWithConfig(*config, texture);
    system->fileName_ = plistFile;
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleEmitterConfig& config, Texture* texture)
{
    auto* system = new ParticleSystem;
    return autoreleaseIfInitialised(system, system->initWithConfig(config, texture));
}

bool ParticleSystem::initWithConfig(const ParticleEmitterConfig& config, Texture* texture)
{
    config_ = config;
    texture_ = texture;
    // Update never lets the count pass maxParticles, so this one reservation spares the vector
    // from growing mid-run. The max matters for settings built by hand: a negative count cast to
    // size_t would ask for an enormous block.
    particles_.reserve(static_cast<size_t>(std::max(0, config.maxParticles)));
    return true;
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    // Leaving the tree with cleanup drops every timer, so the timer is set again on each entry.
    if (!isScheduled(kUpdateKey)) {
        schedule([this](float dt) { update(dt); }, kUpdateKey);
    }
}

// The random state is not rewound, so a restarted system goes on with new draws; call
// setRandomSeed as well to repeat the same particles.
void ParticleSystem::resetSystem()
{
    particles_.clear();
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
}

void ParticleSystem::stopSystem()
{
    active_ = false;
    emitCounter_ = 0;
}

float ParticleSystem::randomMinus1To1()
{
    // xorshift64*: small, fast and the same on every platform.
    randomState_ ^= randomState_ >> 12;
    randomState_ ^= randomState_ << 25;
    randomState_ ^= randomState_ >> 27;
    // Keeps the top 24 bits, 0 to 16777215. Divided by 2^23 they span 0 up to but not including 2,
    // and less 1 give [-1, 1); 12582912 gives 1.5 - 1 = 0.5. A float holds 24 bits exactly, so
    // nothing rounds up to 1.
    const uint64_t bits = (randomState_ * 0x2545F4914F6CDD1Dull) >> 40;
    return static_cast<float>(bits) / float(1u << 23) - 1.0f;
}

void ParticleSystem::update(float dt)
{
    for (Particle& particle : particles_) {
        advance(particle, dt);
    }
    // Erasing comes before emitting so that the slots of the dead can be filled in the same frame.
    // The order of the survivors is kept, so older particles stay beneath newer ones.
    std::erase_if(particles_, [](const Particle& particle) { return particle.timeToLive <= kTimeEpsilon; });

    if (!active_) {
        return;
    }
    // While the system is full no time is added to the counter, so a long full spell does not
    // build up a burst for when slots free up.
    if (config_.emissionRate > 0 && particles_.size() < size_t(config_.maxParticles)) {
        const double interval = 1.0 / config_.emissionRate;
        emitCounter_ += dt;
        // Read once per frame and shared by all particles of that frame; draw relies on such runs
        // of equal transforms to save work.
        const AffineTransform emitterToWorld = getNodeToWorldTransform();
        // Time left over carries to the next frame. At 10 a second and a step of 0.25, two
        // particles are emitted and 0.05 stays owed.
        while (particles_.size() < size_t(config_.maxParticles) && emitCounter_ + kTimeEpsilon >= interval) {
            emit(emitterToWorld);
            emitCounter_ -= interval;
        }
    }
    elapsed_ += dt;
    // Checked after emission, so the frame in which the duration runs out still emits. A negative
    // duration never ends.
    if (config_.duration >= 0 && elapsed_ + kTimeEpsilon >= config_.duration) {
        stopSystem();
    }
}

// The order of the random draws is part of the result: adding, removing or moving one changes
// every later value for a given seed. Draws are made even where the variance is 0.
void ParticleSystem::emit(const AffineTransform& emitterToWorld)
{
    const ParticleEmitterConfig& c = config_;
    Particle p;
    p.emitterToWorld = emitterToWorld;
    p.timeToLive = std::max(0.0f, c.life + c.lifeVar * randomMinus1To1());
    // A large variance can bring the life down to 0, so the rates below divide by at least
    // kTimeEpsilon. The particle itself keeps its 0 and goes at the next update.
    const float life = std::max(p.timeToLive, float(kTimeEpsilon));
    p.origin = { c.positionVar.x * randomMinus1To1(), c.positionVar.y * randomMinus1To1() };
    p.position = p.origin;

    const auto vary = [this](const Color4F& base, const Color4F& variance) {
        // Values in braces are evaluated left to right, which fixes the draw order as r, g, b, a;
        // plain function arguments would not promise that.
        return clampedColor({ base.r + variance.r * randomMinus1To1(), base.g + variance.g * randomMinus1To1(),
            base.b + variance.b * randomMinus1To1(), base.a + variance.a * randomMinus1To1() });
    };
    p.color = vary(c.startColor, c.startColorVar);
    p.colorPerSecond = perSecond(p.color, vary(c.endColor, c.endColorVar), life);

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * randomMinus1To1());
    if (c.endSize != ParticleEmitterConfig::kSameAsStartSize) {
        const float endSize = std::max(0.0f, c.endSize + c.endSizeVar * randomMinus1To1());
        p.sizePerSecond = (endSize - p.size) / life;
    }
    p.rotation = c.startSpin + c.startSpinVar * randomMinus1To1();
    p.rotationPerSecond = (c.endSpin + c.endSpinVar * randomMinus1To1() - p.rotation) / life;

    const float angle = c.angle + c.angleVar * randomMinus1To1();
    if (c.mode == EmitterMode::Gravity) {
        const float speed = c.speed + c.speedVar * randomMinus1To1();
        p.velocity = Vec2(std::cos(angle * kRadiansPerDegree), std::sin(angle * kRadiansPerDegree)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * randomMinus1To1();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * randomMinus1To1();
    } else {
        p.angle = angle;
        p.anglePerSecond = c.rotatePerSecond + c.rotatePerSecondVar * randomMinus1To1();
        p.radius = c.startRadius + c.startRadiusVar * randomMinus1To1();
        const float endRadius = c.endRadius + c.endRadiusVar * randomMinus1To1();
        // From radius 100 to 0 over 2 seconds this is -50 points a second.
        p.radiusPerSecond = (endRadius - p.radius) / life;
        p.position
            = p.origin + Vec2(std::cos(p.angle * kRadiansPerDegree), std::sin(p.angle * kRadiansPerDegree)) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const
{
    p.timeToLive -= dt;
    if (config_.mode == EmitterMode::Gravity) {
        // Radial and tangential pulls act about the point the particle was emitted from.
        const Vec2 offset = p.position - p.origin;
        const float distance = offset.length();
        // A particle still exactly at its origin has no outward direction, so radial and
        // tangential pulls are zero there and only gravity acts; this also avoids dividing by
        // zero.
        const Vec2 radial = distance > 0 ? offset / distance : Vec2();
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        // Velocity changes before position, so a step already moves with its own acceleration.
        // From rest, a pull of -100 over 0.1 s gives velocity -10 and a move of -1; swapping the
        // lines would alter every path.
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
    } else {
        p.angle += p.anglePerSecond * dt;
        p.radius += p.radiusPerSecond * dt;
        p.position
            = p.origin + Vec2(std::cos(p.angle * kRadiansPerDegree), std::sin(p.angle * kRadiansPerDegree)) * p.radius;
    }
    p.color = { p.color.r + p.colorPerSecond.r * dt, p.color.g + p.colorPerSecond.g * dt,
        p.color.b + p.colorPerSecond.b * dt, p.color.a + p.colorPerSecond.a * dt };
    p.size = std::max(0.0f, p.size + p.sizePerSecond * dt);
    p.rotation += p.rotationPerSecond * dt;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!texture_ || particles_.empty()) {
        return;
    }
    const Rect textureRect(0, 0, float(texture_->getPixelsWide()), float(texture_->getPixelsHigh()));
    // Particles live in the world of their emission; the pass may draw into another target (a render
    // texture), so they are brought through this node's current space into the pass's own.
    const AffineTransform worldToPass = getWorldToNodeTransform().concat(nodeToWorld);
    const Color3B& nodeColor = getDisplayedColor();
    const float nodeOpacity = getDisplayedOpacity() / 255.0f;
    // Particles emitted in one frame lie next to each other with the same transform, so the
    // combined one is rebuilt only when it changes. Taking front() relies on the empty check
    // above.
    AffineTransform lastEmitter = particles_.front().emitterToWorld;
    AffineTransform emitterToPass = lastEmitter.concat(worldToPass);
    for (const Particle& p : particles_) {
        if (p.size <= 0) {
            continue;
        }
        if (!(p.emitterToWorld == lastEmitter)) {
            lastEmitter = p.emitterToWorld;
            emitterToPass = lastEmitter.concat(worldToPass);
        }
        const float radians = p.rotation * kRadiansPerDegree;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        // Width and height are scaled separately, so a picture that is not square is squeezed into
        // the particle's square: 64 x 32 pixels at size 32 gives 0.5 and 1.
        const float sx = p.size / textureRect.size.width;
        const float sy = p.size / textureRect.size.height;
        // Scale the picture to the particle's size about its centre, turn it clockwise, put it in place.
        AffineTransform quad { cosine * sx, -sine * sx, sine * sy, cosine * sy, 0, 0 };
        const float halfWidth = textureRect.size.width / 2;
        const float halfHeight = textureRect.size.height / 2;
        // Solves for the offset that puts the picture's centre on the particle's position.
        // Unturned, a 64 x 64 picture at size 32 has a = 0.5 and half width 32, so tx is x - 16.
        quad.tx = p.position.x - (quad.a * halfWidth + quad.c * halfHeight);
        quad.ty = p.position.y - (quad.b * halfWidth + quad.d * halfHeight);

        // Advance lets colours drift past 0..1 on a last long step; without the clamp the casts to
        // bytes below could go out of range.
        const Color4F color = clampedColor(p.color);
        QuadStyle style;
        style.opacity = static_cast<uint8_t>(std::lround(color.a * nodeOpacity * 255));
        style.tint = { static_cast<uint8_t>(std::lround(color.r * nodeColor.r)),
            static_cast<uint8_t>(std::lround(color.g * nodeColor.g)),
            static_cast<uint8_t>(std::lround(color.b * nodeColor.b)) };
        style.blend = config_.blend;
        renderer.drawTexture(*texture_, textureRect, quad.concat(emitterToPass), style);
    }
}

} // namespace engine
