#pragma once

#include "engine/base/RefPtr.h"

#include <cstdint>
#include <deque>

namespace engine {
class RenderTexture;
}

/// Owns the photo of the game and hands it to the Java side: captures the room host without its controls
/// into one render texture of the window's size (kept for the process), writes it once per capture as a PNG
/// at the path the Java side names ("getSDPictures"), and asks the Java side to save it to the pictures
/// ("savePrintScreen") or send it by e-mail ("sendEmailPrintScreen") 0.2 s after each tap. The Java side is
/// asked only about a file that was written. A plain singleton, never destroyed; engine thread only.
class PrintScreenManager final {
public:
    /// What the Java side is to do with the file.
    static constexpr int kActionSave = 1;
    static constexpr int kActionEmail = 3;
    /// Seconds from a tap to its Java request.
    static constexpr float kRequestDelaySeconds = 0.2f;

    static PrintScreenManager* getInstance();

    /// Captures the room host as it stands now, its menu and the room's controls hidden (each put back as it
    /// was), into the kept render texture, and returns it (owned by the manager). Starts a new capture: the
    /// next save or e-mail writes a new file.
    engine::RenderTexture* printScreen();
    /// Makes the render texture of the window's size unless it has one (one log line when it cannot), so that the
    /// frame of the first photo does not. printScreen() does this first.
    bool prepareCapture();
    /// Action save, then beginSavePrintScreen().
    void savePrintScreen();
    /// Action e-mail, then beginSavePrintScreen().
    void sendEmailPrintScreen();
    /// Orders the file written unless this capture's file already is (or is being) written, then runs on the
    /// running scene, 0.2 s later, the Java request of the current action.
    void beginSavePrintScreen();
    /// Asks the Java side to carry out `action` on the file: at once if it is written, when it is written if
    /// its write is still under way, and not at all (one log line) when there is no written file.
    void savePrintScreening(int action);

    /// The current capture's file has been ordered and has not failed; a later tap writes no second file.
    bool isSaved() const { return saved_; }
    /// The action of the last tap: 0 before any, else kActionSave or kActionEmail.
    int getAction() const { return action_; }
    /// The kept render texture, or null before the first photo (or prepareCapture).
    engine::RenderTexture* getRenderTexture() const { return capture_.get(); }

private:
    PrintScreenManager() = default;
    void onFileSaved(uint64_t write, bool written);
    void dropWaitingRequests();
    void callJava(int action);

    engine::RefPtr<engine::RenderTexture> capture_;
    bool saved_ = false;
    int action_ = 0;
    // Numbers every ordered write, so a result or a request that belongs to an older file changes nothing.
    uint64_t writeCount_ = 0;
    // The write of the current capture's file; 0 while it has none.
    uint64_t fileWrite_ = 0;
    bool fileWritten_ = false;
    // Requests that came while the file was still being written, in the order asked.
    std::deque<int> waitingActions_;
};
