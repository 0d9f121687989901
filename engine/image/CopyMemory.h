#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Zeroed memory for a texture's scaled copy of `words` pixels. A full-window copy's 8 to 12 MB are new memory,
/// which the system provides page by page as it is first written, most of the copy's time; so memory for the next two
/// large copies is prepared between frames (prepareCopyMemory) and given here to any large copy it holds (on Linux
/// and Android, whose system takes back the pages a smaller copy leaves unused; elsewhere to copies close in size).
std::vector<uint32_t> takeCopyMemory(std::size_t words);

/// Prepares memory for two copies as large as the largest made or expected so far, if it was a large one, until
/// `deadline`; goes on where it stopped in the next call. The frame loop calls it with what is left of a frame after
/// decoding ahead.
void prepareCopyMemory(std::chrono::steady_clock::time_point deadline);

/// Copies of `words` pixels are to come (a window's backdrop at its scale), so memory for them is prepared before
/// the first one is made, while the logo or a loading picture shows.
void expectLargeCopies(std::size_t words);

} // namespace engine
