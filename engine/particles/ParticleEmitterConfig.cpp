/*
 * Turns a parsed property list into emitter settings, or gives nothing and an error text. Plain
 * numbers are copied through a table of key names and fields, then the required keys, the whole
 * numbers and the ranges are checked. After that the values that depend on others, such as the
 * emission rate and the blend mode, are worked out. The settings are built in a local object, so a
 * caller never sees them half filled.
 */
#include "engine/particles/ParticleEmitterConfig.h"

#include <cmath>
#include <functional>

namespace engine {
namespace {

using Config = ParticleEmitterConfig;

// Ties a key name to the field it fills. The accessor returns a reference, so one function serves
// both to read the default and to store the value. It can also reach a part of a member, such as
// startColor.r, which a plain pointer to member cannot.
struct NumberKey {
    const char* name;
    std::function<float&(Config&)> field;
};

// Every plain number of the file; the counts, modes and blend factors are read on their own below.
const NumberKey kNumberKeys[] = {
    { "duration", [](Config& c) -> float& { return c.duration; } },
    { "particleLifespan", [](Config& c) -> float& { return c.life; } },
    { "particleLifespanVariance", [](Config& c) -> float& { return c.lifeVar; } },
    { "angle", [](Config& c) -> float& { return c.angle; } },
    { "angleVariance", [](Config& c) -> float& { return c.angleVar; } },
    { "startParticleSize", [](Config& c) -> float& { return c.startSize; } },
    { "startParticleSizeVariance", [](Config& c) -> float& { return c.startSizeVar; } },
    { "finishParticleSize", [](Config& c) -> float& { return c.endSize; } },
    { "finishParticleSizeVariance", [](Config& c) -> float& { return c.endSizeVar; } },
    { "rotationStart", [](Config& c) -> float& { return c.startSpin; } },
    { "rotationStartVariance", [](Config& c) -> float& { return c.startSpinVar; } },
    { "rotationEnd", [](Config& c) -> float& { return c.endSpin; } },
    { "rotationEndVariance", [](Config& c) -> float& { return c.endSpinVar; } },
    { "startColorRed", [](Config& c) -> float& { return c.startColor.r; } },
    { "startColorGreen", [](Config& c) -> float& { return c.startColor.g; } },
    { "startColorBlue", [](Config& c) -> float& { return c.startColor.b; } },
    { "startColorAlpha", [](Config& c) -> float& { return c.startColor.a; } },
    { "startColorVarianceRed", [](Config& c) -> float& { return c.startColorVar.r; } },
    { "startColorVarianceGreen", [](Config& c) -> float& { return c.startColorVar.g; } },
    { "startColorVarianceBlue", [](Config& c) -> float& { return c.startColorVar.b; } },
    { "startColorVarianceAlpha", [](Config& c) -> float& { return c.startColorVar.a; } },
    { "finishColorRed", [](Config& c) -> float& { return c.endColor.r; } },
    { "finishColorGreen", [](Config& c) -> float& { return c.endColor.g; } },
    { "finishColorBlue", [](Config& c) -> float& { return c.endColor.b; } },
    { "finishColorAlpha", [](Config& c) -> float& { return c.endColor.a; } },
    { "finishColorVarianceRed", [](Config& c) -> float& { return c.endColorVar.r; } },
    { "finishColorVarianceGreen", [](Config& c) -> float& { return c.endColorVar.g; } },
    { "finishColorVarianceBlue", [](Config& c) -> float& { return c.endColorVar.b; } },
    { "finishColorVarianceAlpha", [](Config& c) -> float& { return c.endColorVar.a; } },
    { "sourcePositionVariancex", [](Config& c) -> float& { return c.positionVar.x; } },
    { "sourcePositionVariancey", [](Config& c) -> float& { return c.positionVar.y; } },
    { "gravityx", [](Config& c) -> float& { return c.gravity.x; } },
    { "gravityy", [](Config& c) -> float& { return c.gravity.y; } },
    { "speed", [](Config& c) -> float& { return c.speed; } },
    { "speedVariance", [](Config& c) -> float& { return c.speedVar; } },
    { "radialAcceleration", [](Config& c) -> float& { return c.radialAccel; } },
    { "radialAccelVariance", [](Config& c) -> float& { return c.radialAccelVar; } },
    { "tangentialAcceleration", [](Config& c) -> float& { return c.tangentialAccel; } },
    { "tangentialAccelVariance", [](Config& c) -> float& { return c.tangentialAccelVar; } },
    { "maxRadius", [](Config& c) -> float& { return c.startRadius; } },
    { "maxRadiusVariance", [](Config& c) -> float& { return c.startRadiusVar; } },
    { "minRadius", [](Config& c) -> float& { return c.endRadius; } },
    { "minRadiusVariance", [](Config& c) -> float& { return c.endRadiusVar; } },
    { "rotatePerSecond", [](Config& c) -> float& { return c.rotatePerSecond; } },
    { "rotatePerSecondVariance", [](Config& c) -> float& { return c.rotatePerSecondVar; } },
    { "emissionRate", [](Config& c) -> float& { return c.emissionRate; } },
};

// The value of a number key; absent gives `fallback`, a value of another kind an error.
std::optional<double> numberOf(const PropertyList& list, const char* key, double fallback, std::string& error)
{
    const PropertyList::Value* value = list.find(key);
    if (!value) {
        // An absent key is no error, and the error text is left untouched.
        return fallback;
    }
    if (const double* number = std::get_if<double>(value)) {
        return *number;
    }
    error = std::string("key \"") + key + "\" is not a number";
    return std::nullopt;
}

// A count or enum value: a whole number that fits an int.
std::optional<int> wholeNumberOf(const PropertyList& list, const char* key, int fallback, std::string& error)
{
    // The int fallback passes through double without loss, so an absent key gives it back exactly.
    const auto number = numberOf(list, key, fallback, error);
    if (!number) {
        return std::nullopt;
    }
    // The limit of 1e9 is below the largest 32-bit int (2147483647), so the cast cannot overflow.
    // 2.5 fails because its floor is 2, and infinity fails the limit. Negative numbers pass; the
    // caller checks the range it needs.
    if (*number != std::floor(*number) || std::fabs(*number) > 1e9) {
        error = std::string("key \"") + key + "\" is not a whole number";
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

} // namespace

std::optional<ParticleEmitterConfig> ParticleEmitterConfig::fromPropertyList(
    const PropertyList& list, std::string& error)
{
    Config config;
    for (const NumberKey& key : kNumberKeys) {
        float& field = key.field(config);
        // The field's own initial value is the fallback, so defaults live in the struct alone:
        // without a "duration" key the field stays at -1.
        const auto number = numberOf(list, key.name, field, error);
        if (!number) {
            return std::nullopt;
        }
        // Range checks below; a finite double beyond float range is no sane setting either.
        if (std::fabs(*number) > 1e30) {
            error = std::string("key \"") + key.name + "\" is out of range";
            return std::nullopt;
        }
        field = static_cast<float>(*number);
    }

    // Checked by presence, since an absent key would otherwise read as 0 and be reported as a bad
    // value instead of a missing one.
    if (!list.contains("maxParticles") || !list.contains("particleLifespan")) {
        error = "maxParticles and particleLifespan are required";
        return std::nullopt;
    }
    // All four are read before any is tested. Each failure overwrites the error text, so with
    // several bad keys the last one is reported.
    const auto maxParticles = wholeNumberOf(list, "maxParticles", 0, error);
    const auto emitterType = wholeNumberOf(list, "emitterType", 0, error);
    // The source factor only has to be a whole number; the choice of blend mode below does not
    // look at it.
    const auto blendSource = wholeNumberOf(list, "blendFuncSource", 1, error);
    const auto blendDestination = wholeNumberOf(list, "blendFuncDestination", 771, error);
    if (!maxParticles || !emitterType || !blendSource || !blendDestination) {
        return std::nullopt;
    }
    if (*maxParticles < 1 || *maxParticles > kMaxParticles) {
        error = "maxParticles " + std::to_string(*maxParticles) + " is not in 1.." + std::to_string(kMaxParticles);
        return std::nullopt;
    }
    if (*emitterType != 0 && *emitterType != 1) {
        error = "unknown emitterType " + std::to_string(*emitterType);
        return std::nullopt;
    }
    // Written as "not above 0" so that NaN is refused too. It has to come before the division by
    // life below.
    if (!(config.life > 0)) {
        error = "particleLifespan must be above 0";
        return std::nullopt;
    }
    // Presence decides, not the value, so a rate of 0 given in the file is kept. When absent, the
    // rate is what keeps the emitter full: 100 particles living 2 seconds give 50 a second. Both
    // numbers have passed their range checks by now.
    if (!list.contains("emissionRate")) {
        config.emissionRate = float(*maxParticles) / config.life;
    } else if (config.emissionRate < 0) {
        error = "emissionRate is negative";
        return std::nullopt;
    }
    config.maxParticles = *maxParticles;
    // The check for 0 or 1 above makes this cast land on a named mode.
    config.mode = static_cast<EmitterMode>(*emitterType);
    // Only a destination factor of 1 adds: 770/1 is additive, while the defaults 1/771 give the
    // normal mode.
    config.blend = *blendDestination == 1 ? BlendMode::Additive : BlendMode::Normal;

    // The name is optional and stays empty when the key is absent, but a value of another kind
    // fails the whole configuration.
    if (const PropertyList::Value* texture = list.find("textureFileName")) {
        const std::string* name = std::get_if<std::string>(texture);
        if (!name) {
            error = "key \"textureFileName\" is not a text";
            return std::nullopt;
        }
        config.textureFileName = *name;
    }
    // Only the presence of the key is noted; its value is not read, whatever its kind.
    config.hasEmbeddedTexture = list.contains("textureImageData");
    return config;
}

} // namespace engine
