#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

/// One sounding event: an instrument struck at a time, with its settings ("freq", "dur", "gain", ...).
struct SoundHit {
    std::string instrument;
    /// Seconds from the start of the sound.
    double time = 0;
    /// Seconds the note is held (instruments with a natural decay ring on past it).
    double duration = 0.2;
    /// Hertz; 0 for unpitched instruments.
    double frequency = 440;
    double gain = 1;
    /// -1 left .. 1 right.
    double pan = 0;
    /// Every other setting of the line or voice, by name (numbers only; note names are already Hertz).
    std::map<std::string, double> settings;

    double get(const std::string& name, double fallback) const;
};

/// A sound recipe: global settings, free events in seconds and score voices in beats.
/// Voices are written bar by bar ("| C5 E5 G5 - |": each bar splits evenly among its tokens;
/// "." rests, "-" holds the previous note, "C4+E4" is a chord, "x"/"X"/"o" strike a drum normal/loud/soft)
/// and repeat their bars until the piece ends.
struct SoundRecipe {
    double length = 0;
    double tempo = 120;
    int bars = 0;
    int beatsPerBar = 4;
    /// Tails wrap around to the start so the file loops without a seam.
    bool loop = false;
    bool stereo = false;
    uint32_t seed = 1;
    double reverbMix = 0;
    double reverbRoom = 0.5;
    /// The loudest sample after normalising.
    double peak = 0.85;
    std::vector<SoundHit> hits;

    /// Seconds: the explicit length, else the length of the score.
    double totalSeconds() const;
};

/// Reads a recipe; throws std::runtime_error with the file and line on bad input.
SoundRecipe parseSoundRecipe(const std::filesystem::path& file);

/// Hertz of a note name such as "C5", "F#4" or "Bb3" (A4 = 440); throws on a bad name.
double noteFrequency(const std::string& name);
