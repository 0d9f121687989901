// Synthesises one sound from its recipe; the output's extension picks the format (.wav or .mp3).
// Usage: glimmerade_synth RECIPE OUT.{wav,mp3}

#include "AudioFileWriter.h"
#include "SoundRecipe.h"
#include "Synthesizer.h"

#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RECIPE OUT.{wav,mp3}\n", argv[0]);
        return 2;
    }
    const std::filesystem::path output = argv[2];
    try {
        const SynthesizedSound sound = Synthesizer().render(parseSoundRecipe(argv[1]));
        if (output.extension() == ".wav")
            AudioFileWriter::writeWav(output, sound);
        else if (output.extension() == ".mp3")
            AudioFileWriter::writeMp3(output, sound);
        else
            throw std::runtime_error(output.string() + ": the name must end in .wav or .mp3");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "synth: %s\n", failure.what());
        return 1;
    }
    return 0;
}
