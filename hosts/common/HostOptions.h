#pragma once

#include "engine/base/Vec2.h"

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace host {

/// The command line both hosts share; each program adds its own options beside these.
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
    /// `--log all|TAG,...`: which log lines are printed besides warnings and errors (LogFilter).
    std::string log;
};

/// Adds the options both hosts take to a program's command line.
void addHostOptions(CLI::App& app, HostOptions& options);

/// Parses the arguments after the program's name into what `app` was given. The program's exit code when it should
/// stop here: 0 after printing the help, 2 after printing what was refused (an unknown option by name, a missing
/// or malformed value) and a pointer to --help; nothing when it should go on.
std::optional<int> parseCommandLine(CLI::App& app, const std::vector<std::string>& args);

/// From now on standard error shows the log lines `--log` asked for (LogFilter).
void printLogAsAsked(const HostOptions& options);

} // namespace host
