#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fuzz {

/// One reader of outside bytes, fed whatever the fuzzer makes, and then what it made used the way the game uses it
/// (timelines played, particles run, both drawn). `run` returns "" when the reader kept its promises (a rejected
/// input gives an empty result and exactly one tagged log line, an accepted one a sane result), else the promise it
/// broke. Crashes, leaks and sanitizer reports surface by themselves. Pictures are looked up through FileUtils, so
/// set its asset root to the built asset folder first to have the seeds' sprites and particles drawn.
struct FuzzTarget {
    /// The name of its fuzzer ("fuzz_<name>"), its corpus and its regression folder.
    const char* name;
    std::string (*run)(const uint8_t* data, std::size_t size);
};

/// Every target: "png", "scenefile", "particles" and "script".
std::span<const FuzzTarget> fuzzTargets();
/// The target of that name, or null.
const FuzzTarget* findFuzzTarget(std::string_view name);

} // namespace fuzz
