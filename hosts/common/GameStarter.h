#pragma once

#include <functional>
#include <string>

namespace host {

/// What a host needs of the game: the app's launch, background and foreground steps, the Java side's banner
/// report and the game's part of a state dump. The hosts call these on the engine thread, between frames;
/// an empty hook does nothing.
struct GameStarter {
    /// Starts the game once the host has set the window size and the asset folder. `startSeconds` is the
    /// clock's start time (HostClock), which the game seeds its random numbers from.
    std::function<void(long startSeconds)> launch;
    std::function<void()> enterBackground;
    std::function<void()> enterForeground;
    /// The Java side reports that a banner is on screen.
    std::function<void()> bannerShown;
    /// The dump's "game" value: one complete JSON value ("{}" when empty).
    std::function<std::string()> gameState;
};

/// The game the hosts run; the built-in demo scene until the game shell is wired in here.
GameStarter makeGameStarter();
/// The built-in demo `--demo` names ("table"), or makeGameStarter() for an empty name.
GameStarter makeGameStarter(const std::string& demo);

} // namespace host
