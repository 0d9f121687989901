#pragma once

#include "hosts/common/HostOptions.h"

#include <memory>
#include <optional>
#include <string>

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

/// The desktop program's command line: the shared options, `--record FILE` and the window checks above.
/// `glimmerade --headless ...` is the headless host's command line instead (see main).
std::unique_ptr<CLI::App> makeDesktopCommandLine(HostOptions& options, DesktopOptions& desktop);

} // namespace host
