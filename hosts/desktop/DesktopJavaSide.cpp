/*
 * Answers the game's calls to its Java helper class with lambdas registered on an in-process
 * backend. The lambdas share one JavaSideState: getSDPictures picks the path that savePrintScreen
 * and sendEmailPrintScreen then report or attach, so those two only warn until it has been called.
 * Outside programs are spawned in two ways. runAndRead blocks its caller until the program ends
 * and is used to find the pictures folder; start returns at once and leaves the waiting to a
 * detached thread, which posts the outcome back.
 */
#include "hosts/desktop/DesktopJavaSide.h"

#include "engine/base/Log.h"
#include "engine/java/InProcessJavaBackend.h"
#include "engine/java/JavaBridge.h"
#include "engine/scene/SceneManager.h"
#include "hosts/common/JavaSideStandIn.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

// POSIX has the program declare this itself; both spawn calls pass it on so that the child gets
// this process's environment.
extern char** environ;

namespace host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "Glimmerade";

// posix_spawnp wants mutable C strings that live as long as the call.
std::vector<char*> cArguments(const std::vector<std::string>& argv)
{
    std::vector<char*> arguments;
    for (const std::string& argument : argv) {
        // Only the pointer is stored, so argv must outlive the returned vector and must not change
        // meanwhile.
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    return arguments;
}

// Waits for the child and reaps it. A wait interrupted by a signal is retried, and a child killed
// by a signal counts as failed, since WIFEXITED is then false.
bool exitedWell(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string withoutTrailing(std::string text, const char* characters)
{
    // "/home/me/" becomes "/home/me". When every character is to go, find_last_not_of gives npos,
    // npos + 1 wraps to 0 and the whole text is erased, so "/" becomes empty.
    text.erase(text.find_last_not_of(characters) + 1);
    return text;
}

// What the Java methods share: the desktop, the folder (found at the first photo) and the last photo named.
struct JavaSideState {
    DesktopJavaSide::Desktop desktop;
    fs::path folder;
    // Only ever counts up, so one run does not name the same file twice, even if the first was
    // never written.
    int nextNumber = 1;
    // Empty until the first path is named; it is set on naming, not once the file exists.
    std::string photo;
    std::function<void()> quit;
};

std::string nextPhotoPath(JavaSideState& state)
{
    // A folder given to create is already in place here, which skips running xdg-user-dir;
    // otherwise the lookup happens once and is kept.
    if (state.folder.empty()) {
        state.folder = DesktopJavaSide::picturesFolder(state.desktop);
    }
    std::error_code error;
    fs::create_directories(state.folder, error);
    if (error) {
        engine::warn("DESKTOP: cannot make %s (%s)", state.folder.c_str(), error.message().c_str());
    }
    // Photos of earlier runs stay: the next number whose file does not exist yet.
    fs::path path;
    // With photo1.png and photo2.png on disk, the first call returns photo3.png and leaves
    // nextNumber at 4. If the check itself fails, exists returns false, which ends the loop
    // instead of throwing.
    do {
        path = state.folder / ("photo" + std::to_string(state.nextNumber++) + ".png");
    } while (fs::exists(path, error));
    state.photo = path.string();
    return state.photo;
}

void sendByEmail(const JavaSideState& state)
{
    if (state.photo.empty()) {
        engine::warn("DESKTOP: no photo to send");
        return;
    }
    // A copy, because the outcome arrives later and state.photo may name a newer photo by then.
    const std::string photo = state.photo;
    auto noMailClient = [photo] { engine::warn("DESKTOP: no mail client took the photo; it is in %s", photo.c_str()); };
    const bool started = state.desktop.start
        && state.desktop.start({ "xdg-email", "--attach", photo }, [noMailClient](bool succeeded) {
               if (!succeeded) {
                   noMailClient();
               }
           });
    if (!started) {
        noMailClient();
    }
}

} // namespace

std::unique_ptr<engine::InProcessJavaBackend> DesktopJavaSide::create(
    const std::string& picturesDir, std::function<double()> clock, std::function<void()> quit, Desktop desktop)
{
    auto backend = std::make_unique<engine::InProcessJavaBackend>(std::move(clock));
    const std::string helper = engine::JavaBridge::kHelperClassName;
    for (const char* method : { "showAdmobJNI", "hideAdmobJNI", "showChartBoostJNI", "showAdmobInterstitialAdJNI" }) {
        backend->addVoidMethod(helper, method, [method] { engine::log("DESKTOP: no ads here (%s)", method); });
    }

    auto state = std::make_shared<JavaSideState>();
    state->desktop = std::move(desktop);
    // May be empty, which makes nextPhotoPath look the folder up.
    state->folder = picturesDir;
    state->quit = std::move(quit);
    backend->addStringMethod(helper, "getSDPictures", [state] { return nextPhotoPath(*state); });
    backend->addVoidMethod(helper, "savePrintScreen", [state] {
        if (state->photo.empty()) {
            engine::warn("DESKTOP: no photo to save");
        } else {
            engine::log("DESKTOP: the photo is in %s", state->photo.c_str());
        }
    });
    backend->addVoidMethod(helper, "sendEmailPrintScreen", [state] { sendByEmail(*state); });
    backend->addVoidMethod(helper, "showMessage", [state] {
        if (!state->desktop.askToQuit) {
            engine::warn("DESKTOP: nobody to ask whether to quit; the game stays");
            return;
        }
        // The answer may come long after this call returns, so the callback holds its own share of
        // the state.
        state->desktop.askToQuit([state](bool quit) {
            if (quit && state->quit) {
                state->quit();
            }
        });
    });
    return backend;
}

DesktopJavaSide::Desktop DesktopJavaSide::systemDesktop()
{
    Desktop desktop;
    desktop.runAndRead = &DesktopJavaSide::runAndRead;
    desktop.start = &DesktopJavaSide::start;
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    if (const char* home = std::getenv("HOME")) {
        desktop.home = home;
    }
    return desktop;
}

fs::path DesktopJavaSide::picturesFolder(const Desktop& desktop)
{
    // Stripped here and on the answer below, so that "/home/me/" and "/home/me" compare as the
    // same folder.
    const std::string home = withoutTrailing(desktop.home, "/");
    if (desktop.runAndRead) {
        if (const std::optional<std::string> answer = desktop.runAndRead({ "xdg-user-dir", "PICTURES" })) {
            // The line end has to go first, or a slash in front of it would not be trailing yet.
            const std::string folder = withoutTrailing(withoutTrailing(*answer, "\r\n"), "/");
            // Unset, it answers the home folder itself, which is no place to scatter photos in.
            if (fs::path(folder).is_absolute() && folder != home) {
                return fs::path(folder) / kFolderName;
            }
        }
    }
    if (!home.empty()) {
        return fs::path(home) / "Pictures" / kFolderName;
    }
    return fs::path(JavaSideStandIn::kDefaultPicturesDir);
}

std::optional<std::string> DesktopJavaSide::runAndRead(const std::vector<std::string>& argv)
{
    if (argv.empty()) {
        return std::nullopt;
    }
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 makes on its
    // standard output does not carry the flag and stays open.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    std::vector<char*> arguments = cArguments(argv);
    pid_t pid = 0;
    const int spawnError = posix_spawnp(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process holds a write end, the read loop would never see the end of the output.
    close(pipeEnds[1]);

    std::string output;
    if (spawnError == 0) {
        char buffer[4096];
        // The output is drained before the wait: a child facing a full pipe blocks in its write
        // and would never exit.
        for (;;) {
            const ssize_t count = read(pipeEnds[0], buffer, sizeof buffer);
            if (count > 0) {
                output.append(buffer, std::size_t(count));
            } else if (count == 0 || errno != EINTR) {
                break;
            }
        }
    }
    close(pipeEnds[0]);
    // The spawn error is tested first, so no wait happens for a child that never started.
    if (spawnError != 0 || !exitedWell(pid)) {
        return std::nullopt;
    }
    return output;
}

bool DesktopJavaSide::start(const std::vector<std::string>& argv, std::function<void(bool succeeded)> exited)
{
    if (argv.empty()) {
        return false;
    }
    std::vector<char*> arguments = cArguments(argv);
    pid_t pid = 0;
    if (posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0) {
        return false;
    }
    // A mail client may stay open for as long as it likes, even past the engine's end; the game goes on, and the
    // program is reaped.
    std::thread([pid, exited = std::move(exited),
                    post = engine::SceneManager::getInstance().getEngineThreadPoster()]() mutable {
        // Blocks only this thread. The poster was captured before the thread began, so the scene
        // manager is not reached from here.
        const bool succeeded = exitedWell(pid);
        if (exited) {
            post([exited = std::move(exited), succeeded] { exited(succeeded); });
        }
    }).detach();
    return true;
}

} // namespace host
