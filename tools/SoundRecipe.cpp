/*
 * Turns a text recipe into a SoundRecipe: global values, single hits, and voices whose bars are
 * expanded into hits. The expansion waits until the whole file is read, because tempo, beats and
 * bars may stand below the voices that depend on them. Single hits and voices share parseSettings
 * and makeHit, and a value may be a number or a note name wherever parseValue reads it. Errors
 * gain the file name on the way out, and the line number too while lines are being read.
 */
#include "SoundRecipe.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// A pattern as written, kept only until addVoiceHits expands it. Each bar is a list of tokens, and
// the bars may differ in length.
struct Voice {
    std::string instrument;
    std::map<std::string, double> settings;
    std::vector<std::vector<std::string>> bars;
};

std::vector<std::string> splitWords(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Looks at the first letter alone, so a word that starts with a capital A to G is read as a note
// and never as a number.
bool isNoteName(const std::string& text) { return !text.empty() && text[0] >= 'A' && text[0] <= 'G'; }

double parseValue(const std::string& text)
{
    if (isNoteName(text))
        return noteFrequency(text);
    // std::stod stops quietly at the first character it cannot use, so the count is compared to
    // refuse words such as "12x".
    size_t used = 0;
    double value = std::stod(text, &used);
    if (used != text.size())
        throw std::runtime_error("bad number '" + text + "'");
    return value;
}

// NAME=VALUE words into settings; "instrument=" and other word values are returned separately.
std::map<std::string, double> parseSettings(
    const std::vector<std::string>& words, size_t first, std::string* instrument)
{
    std::map<std::string, double> settings;
    for (size_t i = first; i < words.size(); ++i) {
        size_t eq = words[i].find('=');
        if (eq == std::string::npos)
            throw std::runtime_error("expected NAME=VALUE, got '" + words[i] + "'");
        std::string key = words[i].substr(0, eq);
        std::string value = words[i].substr(eq + 1);
        // Single hits pass a null pointer, and then "instrument" is a setting like the others and
        // needs a number. A repeated key keeps its last value.
        if (key == "instrument" && instrument)
            *instrument = value;
        else
            settings[key] = parseValue(value);
    }
    return settings;
}

SoundHit makeHit(const std::string& instrument, std::map<std::string, double> settings)
{
    SoundHit hit;
    hit.instrument = instrument;
    // Moves a known key out of the map into its field. A key that is absent leaves the field's
    // default, and what remains becomes the settings that SoundHit::get reads.
    auto take = [&](const char* key, double& field) {
        if (auto found = settings.find(key); found != settings.end()) {
            field = found->second;
            settings.erase(found);
        }
    };
    take("at", hit.time);
    take("dur", hit.duration);
    take("freq", hit.frequency);
    take("gain", hit.gain);
    take("pan", hit.pan);
    hit.settings = std::move(settings);
    return hit;
}

void addVoiceHits(SoundRecipe& recipe, const Voice& voice)
{
    if (voice.bars.empty() || recipe.bars <= 0)
        throw std::runtime_error("a voice needs bars and the recipe a 'bars' count");
    const double beatSeconds = 60.0 / recipe.tempo;
    const double octave = voice.settings.count("octave") ? voice.settings.at("octave") : 0;
    const double legato = voice.settings.count("legato") ? voice.settings.at("legato") : 0.9;
    const int startBar = voice.settings.count("from_bar") ? static_cast<int>(voice.settings.at("from_bar")) : 0;
    for (int bar = startBar; bar < recipe.bars; ++bar) {
        // The written bars repeat until the recipe ends, counted from the voice's first bar: with
        // from_bar=2 and two bars, bars 2, 3 and 4 play the first, the second and the first again.
        const auto& tokens = voice.bars[(bar - startBar) % voice.bars.size()];
        // The tokens share the bar equally: 4 beats at tempo 120 last 2 s, so 8 tokens get 0.25 s
        // each. The parser stores no empty bar, so the divisor is not zero.
        const double slot = recipe.beatsPerBar * beatSeconds / tokens.size();
        const double barStart = bar * recipe.beatsPerBar * beatSeconds;
        for (size_t i = 0; i < tokens.size(); ++i) {
            const std::string& token = tokens[i];
            // A "." is a rest, and a "-" was already counted by the note it lengthens. Holds end
            // with the bar, so a "-" at its start adds nothing.
            if (token == "." || token == "-")
                continue;
            size_t held = 1;
            // "C4 - - ." gives held = 3.
            while (i + held < tokens.size() && tokens[i + held] == "-")
                ++held;
            double accent = 1;
            std::vector<double> pitches;
            if (token == "x")
                pitches.push_back(0);
            else if (token == "X")
                pitches.push_back(0), accent = 1.35;
            else if (token == "o")
                pitches.push_back(0), accent = 0.55;
            else {
                // "C4+E4+G4" makes three hits that start together. An octave of 1 doubles the
                // pitch and -1 halves it.
                std::istringstream notes(token);
                for (std::string note; std::getline(notes, note, '+');)
                    pitches.push_back(noteFrequency(note) * std::pow(2.0, octave));
            }
            for (double pitch : pitches) {
                // The pattern overrides any "at", "dur" and "freq" given to the voice, while its
                // gain is kept and multiplied by the accent.
                SoundHit hit = makeHit(voice.instrument, voice.settings);
                hit.time = barStart + i * slot;
                hit.duration = held * slot * legato;
                hit.frequency = pitch;
                hit.gain *= accent;
                recipe.hits.push_back(hit);
            }
        }
    }
}

} // namespace

double SoundHit::get(const std::string& name, double fallback) const
{
    auto found = settings.find(name);
    return found == settings.end() ? fallback : found->second;
}

double SoundRecipe::totalSeconds() const
{
    // A given length wins over the bars. Otherwise 4 bars of 4 beats at tempo 120 make 8 s.
    if (length > 0)
        return length;
    return bars * beatsPerBar * 60.0 / tempo;
}

double noteFrequency(const std::string& name)
{
    static const int semitones[] = { 9, 11, 0, 2, 4, 5, 7 }; // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        throw std::runtime_error("bad note '" + name + "'");
    // A sharp or flat may leave the range 0 to 11 and still comes out right: Cb4 gives -1 and so
    // the same pitch as B3.
    int semitone = semitones[name[0] - 'A'];
    size_t pos = 1;
    if (name[pos] == '#')
        ++semitone, ++pos;
    else if (name[pos] == 'b')
        --semitone, ++pos;
    const std::string octaveText = name.substr(pos);
    // Octaves may be negative, but a digit must follow the sign. This is checked first because
    // std::stoi would accept "4x" as 4.
    const size_t signLength = octaveText.rfind('-') == 0 ? 1 : 0;
    if (octaveText.size() <= signLength || octaveText.find_first_not_of("0123456789", signLength) != std::string::npos)
        throw std::runtime_error("bad note '" + name + "'");
    const int octave = std::stoi(octaveText);
    // A4 gives 12 * 5 + 9 = 69, the reference at 440 Hz; C4 gives 60, about 261.6 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

SoundRecipe parseSoundRecipe(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    SoundRecipe recipe;
    std::vector<Voice> voices;
    // Points into `voices`, whose elements may move when it grows, so it is taken afresh after
    // each new voice.
    Voice* voice = nullptr;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // A hash starts a comment only at the start of the line or after a space, which keeps the
        // sharp in "C#4".
        if (size_t hash = line.find('#'); hash != std::string::npos && (hash == 0 || line[hash - 1] == ' '))
            line.resize(hash);
        std::vector<std::string> words = splitWords(line);
        if (words.empty())
            continue;
        try {
            const std::string& key = words[0];
            if (key[0] == '|') {
                if (!voice)
                    throw std::runtime_error("bars outside a voice");
                std::vector<std::string> tokens;
                for (const auto& word : words) {
                    // Each bar sign closes the bar before it if that holds tokens, so "| C4 D4 |
                    // E4 |" gives two bars and the outer signs add none.
                    if (word == "|") {
                        if (!tokens.empty())
                            voice->bars.push_back(tokens);
                        tokens.clear();
                    } else {
                        tokens.push_back(word);
                    }
                }
                if (!tokens.empty())
                    voice->bars.push_back(tokens);
                continue;
            }
            // Any other line ends the voice, so its bars must follow it directly. Blank and
            // comment lines were skipped above and do not end it.
            voice = nullptr;
            if (key == "loop")
                recipe.loop = true;
            else if (key == "stereo")
                recipe.stereo = true;
            else if (key == "length" && words.size() == 2)
                recipe.length = parseValue(words[1]);
            else if (key == "tempo" && words.size() == 2)
                recipe.tempo = parseValue(words[1]);
            else if (key == "bars" && words.size() == 2)
                recipe.bars = std::stoi(words[1]);
            else if (key == "beats" && words.size() == 2)
                recipe.beatsPerBar = std::stoi(words[1]);
            else if (key == "seed" && words.size() == 2)
                recipe.seed = static_cast<uint32_t>(std::stoul(words[1]));
            else if (key == "peak" && words.size() == 2)
                recipe.peak = parseValue(words[1]);
            else if (key == "reverb" && words.size() == 3) {
                recipe.reverbMix = parseValue(words[1]);
                recipe.reverbRoom = parseValue(words[2]);
            } else if (key == "voice") {
                voices.emplace_back();
                voice = &voices.back();
                // Settings start at the third word; the second is a label that is not stored.
                voice->settings = parseSettings(words, 2, &voice->instrument);
                if (voice->instrument.empty())
                    throw std::runtime_error("a voice needs instrument=NAME");
            } else {
                // A first word that matches nothing above is taken as an instrument name and is
                // not checked here.
                recipe.hits.push_back(makeHit(key, parseSettings(words, 1, nullptr)));
            }
        } catch (const std::exception& failure) {
            throw std::runtime_error(file.string() + ":" + std::to_string(lineNumber) + ": " + failure.what());
        }
    }
    // The bars no longer know which line they came from, so these errors name the file alone.
    try {
        for (const auto& each : voices)
            addVoiceHits(recipe, each);
    } catch (const std::exception& failure) {
        throw std::runtime_error(file.string() + ": " + failure.what());
    }
    // Checked last, because length, bars, beats and tempo can stand anywhere in the file.
    if (recipe.totalSeconds() <= 0)
        throw std::runtime_error(file.string() + ": the recipe needs 'length' or 'bars'");
    return recipe;
}
