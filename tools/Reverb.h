#pragma once

#include <cstddef>
#include <vector>

/// A small Schroeder-style room (parallel damped combs into series all-passes), one per channel.
class Reverb {
public:
    /// room: 0 small .. 1 large; offset detunes the delay lengths (the right channel differs from the left).
    Reverb(int sampleRate, double room, int offset);

    /// The wet signal for one input sample.
    float process(float input);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t index = 0;
        float state = 0;
    };
    struct Allpass {
        std::vector<float> line;
        std::size_t index = 0;
    };
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
    float feedback_;
    float damp_ = 0.35f;
};
