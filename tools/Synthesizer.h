#pragma once

#include "SoundRecipe.h"

#include <vector>

/// Interleaved samples (mono or stereo as the recipe asks), -1 .. 1.
struct SynthesizedSound {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;
};

/// Plays a recipe into samples: every hit is rendered by its instrument and mixed at its time and pan,
/// "sparkle" and "bubbles" lines become many small random notes, then the room and normalising follow.
class Synthesizer {
public:
    explicit Synthesizer(int sampleRate = 44100)
        : sampleRate_(sampleRate)
    {
    }

    SynthesizedSound render(const SoundRecipe& recipe) const;

private:
    int sampleRate_;
};
