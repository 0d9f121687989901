#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/particles/PropertyList.h"
#include "engine/render/BlendMode.h"

#include <optional>
#include <string>

namespace engine {

/// How particles move: flung out and pulled (gravity, plist emitterType 0) or circling the emitter (1).
enum class EmitterMode { Gravity = 0, Radius = 1 };

/// An emitter's settings as a ".plist" gives them, under the usual key names (in brackets). Distances are points
/// in the system's space, angles degrees (direction counter-clockwise from +x, spin clockwise), times seconds,
/// colours 0..1. Every "Var" is a variance: the value drawn is base + variance x uniform(-1, 1).
/// Keys that are absent read as 0, except duration (forever) and the blend function (normal).
struct ParticleEmitterConfig {
    /// Particles alive at once at most [maxParticles]; required, 1..kMaxParticles.
    static constexpr int kMaxParticles = 10000;

    EmitterMode mode = EmitterMode::Gravity; // [emitterType]
    int maxParticles = 0;
    /// Seconds of emission; negative (the usual -1) emits forever [duration].
    float duration = -1;
    /// Particles a second [emissionRate]; absent: maxParticles / life.
    float emissionRate = 0;
    /// Required and above 0 [particleLifespan, particleLifespanVariance].
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0; // [angle, angleVariance]
    /// Side of the square a particle covers [startParticleSize, startParticleSizeVariance].
    float startSize = 0, startSizeVar = 0;
    /// kSameAsStartSize keeps the start size [finishParticleSize, finishParticleSizeVariance].
    float endSize = 0, endSizeVar = 0;
    static constexpr float kSameAsStartSize = -1;
    float startSpin = 0, startSpinVar = 0; // [rotationStart, rotationStartVariance]
    float endSpin = 0, endSpinVar = 0; // [rotationEnd, rotationEndVariance]
    /// [startColorRed .. startColorAlpha], [startColorVarianceRed ..], [finishColorRed ..], [finishColorVarianceRed ..]
    Color4F startColor { 0, 0, 0, 0 }, startColorVar { 0, 0, 0, 0 };
    Color4F endColor { 0, 0, 0, 0 }, endColorVar { 0, 0, 0, 0 };
    /// Emission points spread around the emitter [sourcePositionVariancex, sourcePositionVariancey].
    Vec2 positionVar;

    // Gravity mode.
    Vec2 gravity; // [gravityx, gravityy], points / s^2
    float speed = 0, speedVar = 0; // [speed, speedVariance], points / s
    float radialAccel = 0, radialAccelVar = 0; // [radialAcceleration, radialAccelVariance]
    float tangentialAccel = 0, tangentialAccelVar = 0; // [tangentialAcceleration, tangentialAccelVariance]

    // Radius mode: a particle starts at startRadius and reaches endRadius as it dies.
    float startRadius = 0, startRadiusVar = 0; // [maxRadius, maxRadiusVariance]
    float endRadius = 0, endRadiusVar = 0; // [minRadius, minRadiusVariance]
    float rotatePerSecond = 0, rotatePerSecondVar = 0; // [rotatePerSecond, rotatePerSecondVariance], degrees / s

    /// From the GL blend factors [blendFuncSource, blendFuncDestination]: a destination factor of 1 (GL_ONE)
    /// adds (1/1, 770/1), anything else is drawn over (770/771, 1/771).
    BlendMode blend = BlendMode::Normal;
    /// A picture file named by the plist [textureFileName]; "" when none. Embedded pictures
    /// [textureImageData] are not supported: `hasEmbeddedTexture` says one was given.
    std::string textureFileName;
    bool hasEmbeddedTexture = false;

    /// The settings of a parsed plist, or nothing with `error` saying why: a required key missing, a value of the
    /// wrong kind, an unknown emitter type, or a count, life or rate out of range.
    static std::optional<ParticleEmitterConfig> fromPropertyList(const PropertyList& list, std::string& error);
};

} // namespace engine
