/*
 * Turns a recipe into normalised samples. Cloud lines are first expanded into single notes; each
 * note is then rendered in mono and added to a left and a right buffer, which the optional reverb,
 * the scaling and the final fade work on. Both buffers are filled even for mono output, which
 * averages them at the end. One generator, seeded from the recipe, serves the cloud expansion and
 * is then handed to the instruments, so an added or reordered draw changes the random values that
 * follow.
 */
#include "Synthesizer.h"

#include "Instrument.h"
#include "Reverb.h"
#include "SynthRandom.h"

#include <algorithm>
#include <cmath>

namespace {

// Pentatonic steps keep random sparkles consonant with any major-key music around them.
double snapToPentatonic(double hertz)
{
    static const int steps[] = { 0, 2, 4, 7, 9 };
    // Semitones on the MIDI scale, where 69 is 440 Hz; hertz must be above zero. For example, 2300
    // Hz gives about 97.6, the nearest step is 98, and the result is about 2349 Hz.
    const double midi = 69 + 12 * std::log2(hertz / 440.0);
    const int octave = static_cast<int>(std::floor(midi / 12));
    double best = 0, bestDistance = 1e9;
    // The nearest step can lie in the next octave: 95.3 falls in octave 7, whose highest step is
    // 93, but 96 in octave 8 is closer.
    for (int o = octave - 1; o <= octave + 1; ++o) {
        for (int step : steps) {
            const double candidate = 12 * o + step;
            if (std::abs(candidate - midi) < bestDistance)
                best = candidate, bestDistance = std::abs(candidate - midi);
        }
    }
    return 440.0 * std::pow(2.0, (best - 69) / 12.0);
}

// "sparkle" and "bubbles" lines stand for a shower of small notes spread over their duration.
std::vector<SoundHit> expandClouds(const std::vector<SoundHit>& hits, SynthRandom& random)
{
    std::vector<SoundHit> out;
    for (const SoundHit& hit : hits) {
        const bool sparkle = hit.instrument == "sparkle";
        if (!sparkle && hit.instrument != "bubbles") {
            out.push_back(hit);
            continue;
        }
        // The fraction is cut off, and a count below 1 makes the line vanish without a note.
        const int count = static_cast<int>(hit.get("count", 10));
        const double low = hit.get("low", sparkle ? 2000 : 300), high = hit.get("high", sparkle ? 5000 : 1200);
        const double spread = hit.get("spread", 0.6);
        for (int i = 0; i < count; ++i) {
            SoundHit note;
            note.instrument = sparkle ? "bell" : "bubble";
            note.time = hit.time + random.range(0, hit.duration);
            // Spreads the notes evenly by pitch rather than by Hertz: between 2000 and 5000, a
            // draw of 0.5 gives about 3162, not 3500. Both limits must be above zero.
            note.frequency = low * std::pow(high / low, random.uniform());
            if (sparkle)
                note.frequency = snapToPentatonic(note.frequency);
            note.gain = hit.gain * random.range(0.45, 1.0);
            note.pan = std::clamp(hit.pan + spread * random.noise(), -1.0, 1.0);
            note.duration = sparkle ? 0.1 : random.range(0.03, hit.get("length", 0.08));
            // The notes start with empty settings, so of the line's other settings just these two
            // reach the instrument.
            note.settings["decay"] = hit.get("decay", 0.25);
            note.settings["rise"] = hit.get("rise", 1.8);
            out.push_back(note);
        }
    }
    return out;
}

} // namespace

SynthesizedSound Synthesizer::render(const SoundRecipe& recipe) const
{
    SynthRandom random(recipe.seed);
    const size_t frames = static_cast<size_t>(std::lround(recipe.totalSeconds() * sampleRate_));
    std::vector<float> left(frames), right(frames);

    for (const SoundHit& hit : expandClouds(recipe.hits, random)) {
        const std::vector<float> mono = Instrument::render(hit, sampleRate_, random);
        // Equal-power pan.
        const double angle = (std::clamp(hit.pan, -1.0, 1.0) + 1) * M_PI / 4;
        // The factor of root two gives a centred hit a gain of 1 on both sides; hard left gives
        // about 1.41 and 0.
        const float gainLeft = static_cast<float>(std::cos(angle) * M_SQRT2);
        const float gainRight = static_cast<float>(std::sin(angle) * M_SQRT2);
        const size_t start = static_cast<size_t>(std::lround(hit.time * sampleRate_));
        for (size_t i = 0; i < mono.size(); ++i) {
            size_t at = start + i;
            if (at >= frames) {
                if (!recipe.loop)
                    break;
                // The modulo is taken for each sample, so a tail longer than the whole loop wraps
                // as often as it needs to.
                at %= frames;
            }
            left[at] += mono[i] * gainLeft;
            right[at] += mono[i] * gainRight;
        }
    }

    if (recipe.reverbMix > 0) {
        Reverb roomLeft(sampleRate_, recipe.reverbRoom, 0), roomRight(sampleRate_, recipe.reverbRoom, 23);
        std::vector<float> wetLeft(frames), wetRight(frames);
        // A loop runs the room twice and keeps the second pass, so the tail of the end rings into the start.
        const int passes = recipe.loop ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            for (size_t i = 0; i < frames; ++i) {
                // Both rooms hear the same mono sum, so a hit's pan survives in the dry part of
                // the mix.
                const float input = (left[i] + right[i]) * 0.5f;
                wetLeft[i] = roomLeft.process(input);
                wetRight[i] = roomRight.process(input);
            }
        }
        const float mix = static_cast<float>(recipe.reverbMix);
        for (size_t i = 0; i < frames; ++i) {
            // The dry sound drops by half the mix at most: a mix of 0.4 keeps 0.8 dry plus 0.4
            // wet, and a mix of 1 still keeps 0.5 dry.
            left[i] = left[i] * (1 - mix * 0.5f) + wetLeft[i] * mix;
            right[i] = right[i] * (1 - mix * 0.5f) + wetRight[i] * mix;
        }
    }

    // The tiny floor avoids a division by zero for a silent sound, which then stays silent.
    // Measuring comes after the reverb because the room changes the levels.
    float loudest = 1e-9f;
    for (size_t i = 0; i < frames; ++i)
        loudest = std::max({ loudest, std::abs(left[i]), std::abs(right[i]) });
    const float scale = static_cast<float>(recipe.peak) / loudest;
    // A one-shot sound ends on a short fade so the last sample is silent.
    const size_t fade = recipe.loop ? 0 : std::min<size_t>(frames, sampleRate_ / 100);

    SynthesizedSound sound;
    sound.sampleRate = sampleRate_;
    sound.channels = recipe.stereo ? 2 : 1;
    sound.samples.reserve(frames * sound.channels);
    for (size_t i = 0; i < frames; ++i) {
        float level = scale;
        // At 44100 Hz the fade covers 441 frames, and its factor falls from 440/441 to 0 on the
        // last one. Shorter sounds fade over their whole length, and loops skip this.
        if (i + fade >= frames && fade > 0)
            level *= float(frames - 1 - i) / fade;
        if (recipe.stereo) {
            sound.samples.push_back(left[i] * level);
            sound.samples.push_back(right[i] * level);
        } else {
            sound.samples.push_back((left[i] + right[i]) * 0.5f * level);
        }
    }
    return sound;
}
