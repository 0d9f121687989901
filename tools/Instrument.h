#pragma once

#include "SoundRecipe.h"
#include "SynthRandom.h"

#include <vector>

/// The instruments a recipe can name, each turning one hit into mono samples that start at the hit's time.
namespace Instrument {

/// Mono samples at sampleRate, the note's own ring-out included; throws std::runtime_error for an unknown name.
std::vector<float> render(const SoundHit& hit, int sampleRate, SynthRandom& random);

} // namespace Instrument
