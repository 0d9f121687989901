/*
 * Renders one hit into mono samples. render() finds the instrument's function in a table; that
 * function sizes its own buffer, walks it with t = i / rate, and multiplies an oscillator or noise
 * by a level curve and the hit's gain. hit.get() lets the recipe override a default. The hit's
 * time and pan are not applied here and are left to the caller. The random generator is the
 * caller's and moves on with each noise sample, so the order in which hits are rendered changes
 * their noise.
 */
#include "Instrument.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace Instrument {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Each sample moves the state a fixed share of the way towards the input. The default share of 1
// passes the input unchanged.
struct OnePoleLowpass {
    double coefficient = 1, state = 0;
    // 1000 Hz at a rate of 44100 gives about 0.133. The state is left alone, so the cutoff can
    // change in mid-sound without a jump.
    void setCutoff(double hertz, int rate) { coefficient = 1.0 - std::exp(-kTwoPi * hertz / rate); }
    double process(double x) { return state += coefficient * (x - state); }
};

// What the low-pass keeps is taken away from the input, which leaves the fast part.
struct OnePoleHighpass {
    OnePoleLowpass low;
    void setCutoff(double hertz, int rate) { low.setCutoff(hertz, rate); }
    double process(double x) { return x - low.process(x); }
};

// Band-pass biquad (constant peak gain), after the well-known audio-EQ cookbook.
struct Bandpass {
    // There is no b1 because it is zero for this filter. With all coefficients at zero the output
    // is silence until set() is called.
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void set(double hertz, double q, int rate)
    {
        // A higher q makes alpha smaller and the band narrower. Dividing by a0 lets process() use
        // y without a factor.
        const double w = kTwoPi * hertz / rate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    double process(double x)
    {
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value of each pair must be overwritten first, or x1 and y1 would be lost
        // before they are handed on.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// Rises over `attack`, holds until `hold`, then falls over `release` (raised-cosine edges: no clicks).
double envelope(double t, double attack, double hold, double release)
{
    // With attack 0.01, hold 0.1 and release 0.05, the level is 0.5 at 0.005 s, 1 at 0.05 s, 0.5
    // at 0.125 s and 0 from 0.15 s. `hold` is measured from the start, not from the end of the
    // attack. A zero attack or release skips its branch, so neither divides by zero.
    if (t < 0)
        return 0;
    if (t < attack)
        return 0.5 - 0.5 * std::cos(M_PI * t / attack);
    if (t < hold)
        return 1;
    if (t < hold + release)
        return 0.5 + 0.5 * std::cos(M_PI * (t - hold) / release);
    return 0;
}

// A negative length counts as zero, and the extra sample keeps the buffer from being empty: 0.5 s
// at 44100 gives 22051.
size_t samplesFor(double seconds, int rate) { return static_cast<size_t>(std::max(0.0, seconds) * rate) + 1; }

using Renderer = std::function<std::vector<float>(const SoundHit&, int, SynthRandom&)>;

// Harmonic amplitudes (1-based) of the periodic waves, band-limited below Nyquist.
double periodicWave(const std::string& name, double phase, double frequency, int rate)
{
    if (name == "sine")
        return std::sin(phase);
    if (name == "triangle")
        return (2.0 / M_PI) * std::asin(std::sin(phase));
    // At most 16 harmonics, fewer for high notes: at 44100 and 4000 Hz the limit is 5. Higher ones
    // would fold back as false tones. The inner max guards against a zero frequency.
    const int limit = std::min(16, static_cast<int>(rate / 2.2 / std::max(frequency, 1.0)));
    double sum = 0;
    for (int k = 1; k <= limit; ++k) {
        if (name == "square" && k % 2 == 0)
            continue;
        sum += std::sin(k * phase) / k;
    }
    // The odd harmonics of sin(kx)/k add up to about pi/4, so 4/pi brings the square to unit
    // height before it is turned down. Names other than the three tested get the saw.
    return name == "square" ? sum * (4.0 / M_PI) * 0.7 : sum * 0.6;
}

std::vector<float> tone(const SoundHit& hit, int rate, SynthRandom&)
{
    const double attack = hit.get("attack", 0.005), release = hit.get("release", 0.05);
    // Without "to" the target is the hit's own frequency, the ratio is 1 and the pitch stays put.
    const double decay = hit.get("decay", 0), target = hit.get("to", hit.frequency);
    const double vibrato = hit.get("vibrato", 0), vibratoDepth = hit.get("vibdepth", 0.004);
    std::vector<float> out(samplesFor(hit.duration + release, rate));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double progress = std::min(1.0, t / std::max(hit.duration, 1e-4));
        // The glide is geometric, so equal times cover equal musical intervals: 220 to 880 passes
        // 440 half way, not 550. Once the duration is over the pitch holds at the target during
        // the release.
        double frequency = hit.frequency * std::pow(target / hit.frequency, progress);
        // The vibrato grows to full depth over the first 0.15 s; the default depth is 0.4 percent
        // of the frequency.
        if (vibrato > 0)
            frequency *= 1 + vibratoDepth * std::sin(kTwoPi * vibrato * t) * std::min(1.0, t / 0.15);
        // The phase is added up step by step, since working it out as frequency times t would make
        // it jump whenever the frequency changes.
        phase += kTwoPi * frequency / rate;
        double level = envelope(t, attack, hit.duration, release);
        if (decay > 0)
            level *= std::exp(-t / decay);
        out[i] = static_cast<float>(hit.gain * level * periodicWave(hit.instrument, phase, frequency, rate));
    }
    return out;
}

// Struck instruments: a sum of partials (ratio to the fundamental, level, decay as a share of the main decay).
struct Partial {
    double ratio, level, decayShare;
};

std::vector<float> struck(const SoundHit& hit, int rate, const std::vector<Partial>& partials, double defaultDecay)
{
    const double decay = hit.get("decay", defaultDecay);
    // Five decays bring the longest partial down to e^-5, under one percent. The hit's duration
    // plays no part, so these sounds ring equally long however short the note.
    std::vector<float> out(samplesFor(decay * 5, rate));
    for (const Partial& partial : partials) {
        const double frequency = hit.frequency * partial.ratio;
        // A partial too near half the sample rate would alias: at 44100 the limit is about 20045
        // Hz, so a ratio of 9.2 over 3000 Hz is left out.
        if (frequency > rate / 2.2)
            continue;
        const double tau = decay * partial.decayShare;
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = double(i) / rate;
            // The 2 ms ramp softens the start. The frequency is constant here, so the phase can
            // come straight from t.
            out[i] += static_cast<float>(hit.gain * partial.level * std::exp(-t / tau) * std::min(1.0, t / 0.002)
                * std::sin(kTwoPi * frequency * t));
        }
    }
    return out;
}

std::vector<float> bell(const SoundHit& hit, int rate, SynthRandom&)
{
    // Higher partials die sooner: the 4.17 one decays in 0.18 * 0.9 = 0.162 s against 0.9 s for
    // the fundamental, so a bright strike turns into a plain hum.
    return struck(hit, rate, { { 1, 1, 1 }, { 2, 0.3, 0.55 }, { 3, 0.1, 0.35 }, { 4.17, 0.07, 0.18 } }, 0.9);
}

std::vector<float> marimba(const SoundHit& hit, int rate, SynthRandom&)
{
    // The upper partials last 0.08 s and 0.024 s by default, which makes them a short knock on top
    // of the tone.
    return struck(hit, rate, { { 1, 1, 1 }, { 3.93, 0.22, 0.2 }, { 9.2, 0.05, 0.06 } }, 0.4);
}

// Karplus-Strong string: a noise burst circulating in a delay line through a gentle averaging filter.
std::vector<float> pluck(const SoundHit& hit, int rate, SynthRandom& random)
{
    const double decay = hit.get("decay", 1.2);
    // One cycle in whole samples: 440 Hz at 44100 gives 100. At least 2, so the line always has a
    // neighbour to average with.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(rate / hit.frequency));
    std::vector<double> line(period);
    OnePoleLowpass soften;
    soften.setCutoff(hit.get("brightness", 3000), rate);
    // The burst is filtered before it enters the line, so a lower "brightness" gives a duller
    // string from the first cycle.
    for (auto& sample : line)
        sample = soften.process(random.noise());
    // Loss per trip chosen so the level falls by e^-1 every `decay` seconds.
    const double loss = std::exp(-double(period) / (rate * decay));
    // Three decays after the note leave about five percent of the level.
    std::vector<float> out(samplesFor(hit.duration + decay * 3, rate));
    const double release = hit.get("release", 0.08);
    size_t index = 0;
    double previous = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double current = line[index];
        // Averaging with the sample before takes more from high harmonics than from low ones, so
        // the tone mellows as it rings. `previous` must take the value read, not the one written
        // back.
        line[index] = loss * 0.5 * (current + previous);
        previous = current;
        index = (index + 1) % period;
        // A "damp" above 0 stops the string when the note ends; otherwise it rings on to the end
        // of the buffer. The zero attack keeps the pluck sharp.
        const double damp = hit.get("damp", 0) > 0 ? envelope(t, 0, hit.duration, release) : 1.0;
        out[i] = static_cast<float>(hit.gain * current * damp);
    }
    return out;
}

// A soft flute-like lead: near-sine with two faint harmonics, a little breath and a late vibrato.
std::vector<float> soft(const SoundHit& hit, int rate, SynthRandom& random)
{
    const double attack = hit.get("attack", 0.03), release = hit.get("release", 0.12);
    std::vector<float> out(samplesFor(hit.duration + release, rate));
    OnePoleLowpass breath;
    breath.setCutoff(2500, rate);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        // The vibrato starts at 0.12 s and is full at 0.32 s, so short notes stay steady.
        const double frequency
            = hit.frequency * (1 + 0.004 * std::sin(kTwoPi * 5.2 * t) * std::clamp((t - 0.12) / 0.2, 0.0, 1.0));
        phase += kTwoPi * frequency / rate;
        const double body = std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase);
        // The breath shares the note's envelope below, so it starts and stops with it.
        const double air = 0.05 * breath.process(random.noise());
        out[i] = static_cast<float>(hit.gain * envelope(t, attack, hit.duration, release) * (body + air));
    }
    return out;
}

// A warm chord pad: three detuned triangles through a low-pass filter, slow in and out.
std::vector<float> pad(const SoundHit& hit, int rate, SynthRandom&)
{
    const double attack = hit.get("attack", 0.25), release = hit.get("release", 0.5);
    std::vector<float> out(samplesFor(hit.duration + release, rate));
    OnePoleLowpass filter;
    filter.setCutoff(hit.get("lowpass", 2200), rate);
    // At 440 Hz the three sound at 440, about 441.5 and about 438.6 and beat slowly against each
    // other. The staggered starting phases keep them from beginning as one wave.
    const double detune[] = { 1.0, 1.0035, 0.9968 };
    double phases[] = { 0, 2.1, 4.2 };
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        double sum = 0;
        for (int k = 0; k < 3; ++k) {
            phases[k] += kTwoPi * hit.frequency * detune[k] / rate;
            sum += (2.0 / M_PI) * std::asin(std::sin(phases[k]));
        }
        // Dividing by 3 keeps the sum within -1 to 1. The filter has memory, so it must run
        // exactly once per sample.
        out[i] = static_cast<float>(hit.gain * envelope(t, attack, hit.duration, release) * filter.process(sum / 3));
    }
    return out;
}

std::vector<float> bass(const SoundHit& hit, int rate, SynthRandom&)
{
    const double release = hit.get("release", 0.04), decay = hit.get("decay", 0.6);
    std::vector<float> out(samplesFor(hit.duration + release, rate));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        phase += kTwoPi * hit.frequency / rate;
        const double body = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase);
        // The level sinks from 1 towards 0.55 and not to silence, so a long note stays present
        // until its release.
        const double level = envelope(t, 0.006, hit.duration, release) * (0.55 + 0.45 * std::exp(-t / decay));
        out[i] = static_cast<float>(hit.gain * level * body);
    }
    return out;
}

std::vector<float> kick(const SoundHit& hit, int rate, SynthRandom&)
{
    std::vector<float> out(samplesFor(0.35, rate));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        // The pitch drops from 158 Hz towards 48 and is near 88 after 30 ms. The hit's own
        // frequency and duration are not used.
        phase += kTwoPi * (48 + 110 * std::exp(-t / 0.03)) / rate;
        out[i] = static_cast<float>(hit.gain * std::exp(-t / 0.11) * std::min(1.0, t / 0.001) * std::sin(phase));
    }
    return out;
}

// Filtered noise through a band-pass, with an optional body tone and several quick bursts (a clap).
std::vector<float> noiseHit(const SoundHit& hit, int rate, SynthRandom& random, double centre, double q, double decay,
    double bodyHertz, int bursts)
{
    // Room for six decays plus the later bursts; the hit's duration is not used.
    std::vector<float> out(samplesFor(decay * 6 + 0.03 * bursts, rate));
    Bandpass band;
    band.set(hit.get("tone", centre), q, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        double level = 0;
        for (int b = 0; b < bursts; ++b) {
            // Bursts start 11 ms apart: three of them at 0, 11 and 22 ms. All but the last fade
            // within a few milliseconds, and the last one takes the full decay. The loudest sets
            // the level, so overlapping tails do not add up.
            const double start = b * 0.011;
            const double length = b + 1 < bursts ? 0.006 : decay;
            if (t >= start)
                level = std::max(level, std::exp(-(t - start) / length));
        }
        double sample = band.process(random.noise()) * level * std::min(1.0, t / 0.0008);
        // The body tone has its own 50 ms decay and bypasses the band-pass, which would remove so
        // low a note.
        if (bodyHertz > 0)
            sample += 0.5 * std::exp(-t / 0.05) * std::sin(kTwoPi * bodyHertz * t);
        out[i] = static_cast<float>(hit.gain * sample);
    }
    return out;
}

std::vector<float> wood(const SoundHit& hit, int rate, SynthRandom&)
{
    // Pattern marks such as "x" give a frequency of 0, which here means the default pitch.
    const double frequency = hit.frequency > 0 ? hit.frequency : 880;
    std::vector<float> out(samplesFor(0.15, rate));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        out[i] = static_cast<float>(hit.gain * std::exp(-t / 0.025) * std::min(1.0, t / 0.0005)
            * (std::sin(kTwoPi * frequency * t) + 0.3 * std::sin(kTwoPi * 2.7 * frequency * t)));
    }
    return out;
}

// A water bubble: a quick upward sine chirp.
std::vector<float> bubble(const SoundHit& hit, int rate, SynthRandom&)
{
    const double rise = hit.get("rise", 1.8);
    std::vector<float> out(samplesFor(hit.duration, rate));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double progress = t / hit.duration;
        // "rise" is the ratio of end to start: 600 Hz with 1.8 ends at 1080.
        phase += kTwoPi * hit.frequency * std::pow(rise, progress) / rate;
        // The half sine and the falling root bring the level to zero at both ends, so no separate
        // envelope is needed.
        out[i]
            = static_cast<float>(hit.gain * std::sin(M_PI * progress) * std::pow(1 - progress, 0.5) * std::sin(phase));
    }
    return out;
}

// Shaped noise: low-pass cutoff gliding from "lowpass" to "lowpass_to", a high-pass, and a wobble in level.
std::vector<float> noise(const SoundHit& hit, int rate, SynthRandom& random)
{
    const double attack = hit.get("attack", 0.01), release = hit.get("release", 0.05);
    const double lowFrom = hit.get("lowpass", 8000), lowTo = hit.get("lowpass_to", lowFrom);
    const double wobble = hit.get("wobble", 0), wobbleDepth = hit.get("wobble_depth", 0.5);
    const double bandCentre = hit.get("band", 0);
    std::vector<float> out(samplesFor(hit.duration + release, rate));
    // Two equal low-passes in a row cut twice as steeply as one.
    OnePoleLowpass low1, low2;
    OnePoleHighpass high;
    high.setCutoff(hit.get("highpass", 20), rate);
    Bandpass band;
    // An unset band-pass gives silence, so the loop makes the same test before using it.
    if (bandCentre > 0)
        band.set(bandCentre, hit.get("q", 2), rate);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / rate;
        const double progress = std::min(1.0, t / std::max(hit.duration, 1e-4));
        // Geometric like a pitch glide: 8000 to 2000 passes 4000 half way. Both cutoffs are set
        // again for each sample.
        const double cutoff = lowFrom * std::pow(lowTo / lowFrom, progress);
        low1.setCutoff(cutoff, rate);
        low2.setCutoff(cutoff, rate);
        double sample = high.process(low2.process(low1.process(random.noise())));
        if (bandCentre > 0)
            sample = band.process(sample) * 2;
        double level = envelope(t, attack, hit.duration, release);
        // The level swings between 1 - wobble_depth and 1, so the default depth halves it at the
        // lowest point.
        if (wobble > 0)
            level *= 1 - wobbleDepth * (0.5 + 0.5 * std::sin(kTwoPi * wobble * t));
        out[i] = static_cast<float>(hit.gain * level * sample);
    }
    return out;
}

const std::map<std::string, Renderer>& renderers()
{
    using namespace std::placeholders;
    // Built once, on the first call. The keys are the words a recipe may use. Four of them share
    // tone(), which picks its wave from the hit's instrument name. The numbers for noiseHit are
    // centre, q, decay, body pitch and bursts.
    static const std::map<std::string, Renderer> table = {
        { "sine", tone },
        { "triangle", tone },
        { "square", tone },
        { "saw", tone },
        { "bell", bell },
        { "marimba", marimba },
        { "pluck", pluck },
        { "soft", soft },
        { "pad", pad },
        { "bass", bass },
        { "kick", kick },
        { "snare",
            [](const SoundHit& h, int r, SynthRandom& g) { return noiseHit(h, r, g, 3000, 0.7, 0.06, 190, 1); } },
        { "clap", [](const SoundHit& h, int r, SynthRandom& g) { return noiseHit(h, r, g, 1300, 1.2, 0.07, 0, 3); } },
        { "hat", [](const SoundHit& h, int r, SynthRandom& g) { return noiseHit(h, r, g, 9000, 1.0, 0.018, 0, 1); } },
        { "shaker", [](const SoundHit& h, int r, SynthRandom& g) { return noiseHit(h, r, g, 6500, 1.5, 0.03, 0, 1); } },
        { "tamb", [](const SoundHit& h, int r, SynthRandom& g) { return noiseHit(h, r, g, 7800, 3.0, 0.09, 0, 1); } },
        { "wood", wood },
        { "bubble", bubble },
        { "noise", noise },
    };
    return table;
}

} // namespace

std::vector<float> render(const SoundHit& hit, int sampleRate, SynthRandom& random)
{
    // This is where a misspelt instrument comes to light, since the recipe parser accepts any word
    // as a name.
    auto found = renderers().find(hit.instrument);
    if (found == renderers().end())
        throw std::runtime_error("unknown instrument '" + hit.instrument + "'");
    return found->second(hit, sampleRate, random);
}

} // namespace Instrument
