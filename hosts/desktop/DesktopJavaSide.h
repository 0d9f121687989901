#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class InProcessJavaBackend;
}

namespace host {

/// The app's Java side as the desktop plays it. "getSDPictures" names a new file (photoN.png, never one that
/// exists) in the user's pictures folder under "Glimmerade"; "savePrintScreen" tells where the photo is;
/// "sendEmailPrintScreen" opens the mail client with the photo attached (`xdg-email --attach FILE`), or tells
/// where the photo is when there is none; "showMessage" (the back key) asks whether to quit; the ad methods log.
/// Programs are run from an argument vector, never through a shell. Engine thread only.
class DesktopJavaSide {
public:
    /// What the Java side needs of the desktop; the real ones by default, stand-ins in tests.
    struct Desktop {
        /// Runs a program (looked up in PATH) and waits; its standard output when it ran and exited with 0.
        std::function<std::optional<std::string>(const std::vector<std::string>& argv)> runAndRead;
        /// Starts a program without waiting; false when it cannot start. `exited` later gets whether it exited
        /// with 0, on the engine thread.
        std::function<bool(const std::vector<std::string>& argv, std::function<void(bool succeeded)> exited)> start;
        /// Asks the player whether to quit the game; `answered` later gets true for Quit. Empty: nobody to ask, the
        /// game stays.
        std::function<void(std::function<void(bool quit)> answered)> askToQuit;
        /// The user's home folder; empty when unknown.
        std::string home;
    };

    /// The backend. `picturesDir` replaces the user's pictures folder when not empty; `clock` gives game time
    /// in seconds; `quit` ends the game's loop when the player chooses to quit.
    static std::unique_ptr<engine::InProcessJavaBackend> create(const std::string& picturesDir,
        std::function<double()> clock, std::function<void()> quit, Desktop desktop = systemDesktop());

    /// The desktop's own programs and home folder ($HOME); the window fills in askToQuit.
    static Desktop systemDesktop();

    /// Where photos go without `--pictures`: XDG_PICTURES_DIR (from `xdg-user-dir PICTURES`, unless it names
    /// only the home folder, as it does when unset) or else ~/Pictures, with "Glimmerade" appended.
    static std::filesystem::path picturesFolder(const Desktop& desktop);

    /// posix_spawnp with the vector as the program's arguments; see Desktop::runAndRead.
    static std::optional<std::string> runAndRead(const std::vector<std::string>& argv);
    /// posix_spawnp without waiting; a thread reaps the program and posts its outcome to the engine thread.
    static bool start(const std::vector<std::string>& argv, std::function<void(bool succeeded)> exited);
};

} // namespace host
