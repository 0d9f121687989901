/*
 * Adds reverberation to one channel, sample by sample. The input feeds six combs side by side,
 * their outputs are summed, and the sum passes through three all-passes one after another. The
 * delay lines carry over between calls, so samples must arrive in order.
 */
#include "Reverb.h"

namespace {
// Delay lengths in samples at 44.1 kHz, mutually prime-ish so the echoes do not pile up.
constexpr int kCombLengths[] = { 1116, 1188, 1277, 1356, 1422, 1491 };
constexpr int kAllpassLengths[] = { 556, 441, 341 };
} // namespace

// The feedback runs from 0.7 for room 0 to 0.97 for room 1; it must stay below 1 for the tail to
// die away.
Reverb::Reverb(int sampleRate, double room, int offset)
    : feedback_(static_cast<float>(0.7 + 0.27 * room))
{
    // Keeps echo times the same at other rates: 1116 samples become 558 at 22050.
    const double scale = sampleRate / 44100.0;
    for (int length : kCombLengths)
        combs_.push_back({ std::vector<float>(static_cast<std::size_t>((length + offset) * scale)), 0, 0 });
    for (int length : kAllpassLengths)
        allpasses_.push_back({ std::vector<float>(static_cast<std::size_t>((length + offset) * scale)), 0 });
}

float Reverb::process(float input)
{
    float sum = 0;
    for (Comb& comb : combs_) {
        const float delayed = comb.line[comb.index];
        // Smoothing inside the loop dulls each echo a little more than the last.
        comb.state = delayed * (1 - damp_) + comb.state * damp_;
        comb.line[comb.index] = input + comb.state * feedback_;
        comb.index = (comb.index + 1) % comb.line.size();
        sum += delayed;
    }
    for (Allpass& pass : allpasses_) {
        const float delayed = pass.line[pass.index];
        pass.line[pass.index] = sum + delayed * 0.5f;
        pass.index = (pass.index + 1) % pass.line.size();
        sum = delayed - sum;
    }
    return sum * 0.25f;
}
