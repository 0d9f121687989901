#pragma once

#include "engine/base/Vec2.h"

#include <optional>
#include <string>
#include <vector>

namespace host {

/// The command line both hosts share.
struct HostOptions {
    /// Window size in points (one point a pixel), `--size WxH`.
    engine::Size windowSize { 576, 768 };
    /// `--assets DIR`; empty: the host finds the built asset folder itself.
    std::string assetDir;
    /// `--seed N` fixes the clock's start time in whole seconds; unset: the real time.
    std::optional<long> seed;
    /// `--pictures DIR`: where the Java-side stand-in keeps the screenshots it is asked to save.
    std::string picturesDir;
    /// `--record FILE` (desktop): write the player's input as a script.
    std::string recordPath;
    /// `--script FILE` (headless): the script to play.
    std::string scriptPath;
    /// `--demo NAME`: run a built-in demo instead of the game ("table": the table view demo, "hop": touch and drag);
    /// empty: the game.
    std::string demo;
    /// `--headless` as the first argument: the desktop binary runs the headless host instead.
    bool headless = false;
    /// `--help`: print the usage and do nothing else.
    bool help = false;
};

/// Reads the arguments after the program name. Nothing, with `error` set, for an unknown option, a missing
/// value or a malformed one (sizes are 1..8192 points a side).
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string& error);

/// One line per option, for `--help` and errors.
std::string hostUsage(const std::string& program);

} // namespace host
