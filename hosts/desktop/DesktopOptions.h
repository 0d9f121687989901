#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

/// Options only the desktop host knows, for checking the window without a person in front of it.
struct DesktopOptions {
    /// `--screenshot-after SECONDS FILE`: after the first frame at or past SECONDS of game time, the window's
    /// contents as read back from SDL are written to FILE as PNG.
    std::optional<double> screenshotAfter;
    std::string screenshotPath;
    /// `--dump-after SECONDS FILE`: after the first frame at or past SECONDS, the state dump the headless host
    /// writes (scene tree and game state; no audio, Java or log sections) goes to FILE.
    std::optional<double> dumpAfter;
    std::string dumpPath;
    /// `--quit-after SECONDS`: closes the window after the first frame at or past SECONDS.
    std::optional<double> quitAfter;
};

/// Takes the desktop's own options out of `args`, leaving the shared ones for parseHostOptions. Nothing, with
/// `error` set, for a missing or malformed value.
std::optional<DesktopOptions> takeDesktopOptions(std::vector<std::string>& args, std::string& error);

/// Usage lines of the desktop's own options.
std::string desktopUsage();

} // namespace host
