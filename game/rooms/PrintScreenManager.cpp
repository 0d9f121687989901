/*
 * Turns the room on screen into a picture, writes it to a file and passes save and e-mail requests
 * on to Java once that file exists. printScreen() draws into the kept texture and resets the file
 * state; a tap then orders the write and schedules a delayed request, and these two can finish in
 * either order. Whichever comes second leads to the Java call: savePrintScreening() if the file is
 * already written, onFileSaved() if requests are already waiting. Write numbers tie results and
 * requests to their capture, so leftovers of an earlier one are ignored or only logged.
 */
#include "game/rooms/PrintScreenManager.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/draw/RenderTexture.h"
#include "engine/java/JavaBridge.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/framework/HouseType.h"
#include "game/framework/RoomHostHooks.h"
#include "game/rooms/DressUpMediator.h"
#include "game/rooms/makeup/MakeUpMediator.h"
#include "game/rooms/spa/MaskMediator.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kPathMethod = "getSDPictures";
constexpr const char* kSaveMethod = "savePrintScreen";
constexpr const char* kEmailMethod = "sendEmailPrintScreen";

void logNoFile(int action)
{
    engine::warn("PHOTO: no photo file to %s, the Java side is not asked",
        action == PrintScreenManager::kActionSave ? "save" : "send");
}

// The room's own controls, which the photo leaves out; the girl, the backdrop and the effects stay in.
std::vector<engine::Node*> roomControls()
{
    // A room whose mediator instance is null falls through to the empty list, so only the menu
    // gets hidden. The list itself may hold null entries, which printScreen() skips.
    switch (RoomHostHooks::getHouseIndex()) {
    case HOUSE_MASK:
        if (MaskMediator* spa = MaskMediator::makeupMediatorInstance) {
            return { spa->getToolBar(), spa->getDotsLayer() };
        }
        break;
    case HOUSE_MAKEUP:
        if (MakeUpMediator* makeUp = MakeUpMediator::makeupMediatorInstance) {
            return { makeUp->getToolBar(), makeUp->getListPanel(), makeUp->getDotsLayer() };
        }
        break;
    case HOUSE_DRESSUP:
        if (DressUpMediator* dressUp = DressUpMediator::dressupMediatorInstance) {
            return { dressUp->getCategoryBar(), dressUp->getPanel() };
        }
        break;
    default:
        break;
    }
    return {};
}

} // namespace

PrintScreenManager* PrintScreenManager::getInstance()
{
    static PrintScreenManager* const instance = new PrintScreenManager();
    return instance;
}

bool PrintScreenManager::prepareCapture()
{
    const engine::Size window = engine::SceneManager::getInstance().getWinSize();
    const int width = int(window.width);
    const int height = int(window.height);
    // The window size is cut to whole pixels before it is compared, so a window 1080.6 wide still
    // matches a texture of 1080 and the texture is kept.
    if (!capture_ || capture_->getPixelsWide() != width || capture_->getPixelsHigh() != height) {
        // A failed creation leaves capture_ null, which beginSavePrintScreen() checks before it
        // orders a write.
        capture_ = engine::RenderTexture::create(width, height);
        if (!capture_) {
            engine::warn("PHOTO: no picture of %d x %d for the photo", width, height);
            return false;
        }
    }
    return true;
}

engine::RenderTexture* PrintScreenManager::printScreen()
{
    // A new capture has no file yet; requests still waiting for the old one's are dropped with it.
    saved_ = false;
    // Write numbers start at 1, so 0 matches no ordered write: a result still on its way for the
    // previous capture is turned away in onFileSaved().
    fileWrite_ = 0;
    fileWritten_ = false;
    dropWaitingRequests();
    if (!prepareCapture()) {
        return nullptr;
    }
    // Cleared, so that where a room leaves the window transparent an earlier photo does not show through.
    capture_->beginWithClear(0, 0, 0, 0);
    // Without a room host the texture is still cleared and returned, as an empty picture.
    if (const RoomHostHooks::RoomHostNodes room = RoomHostHooks::getRoomHostNodes(); room.host) {
        std::vector<engine::Node*> hide = roomControls();
        hide.push_back(room.menu);
        // Each node gets back the visibility it had: a panel slid out and hidden stays hidden.
        std::vector<std::pair<engine::Node*, bool>> before;
        for (engine::Node* node : hide) {
            if (node) {
                before.emplace_back(node, node->isVisible());
                node->setVisible(false);
            }
        }
        capture_->drawNode(*room.host);
        // Backwards, so a node listed twice ends as it was before the first time.
        for (auto entry = before.rbegin(); entry != before.rend(); ++entry) {
            entry->first->setVisible(entry->second);
        }
    }
    capture_->end();
    return capture_.get();
}

void PrintScreenManager::savePrintScreen()
{
    action_ = kActionSave;
    beginSavePrintScreen();
}

void PrintScreenManager::sendEmailPrintScreen()
{
    action_ = kActionEmail;
    beginSavePrintScreen();
}

void PrintScreenManager::beginSavePrintScreen()
{
    // If Java names no path or the write cannot be ordered, saved_ stays false and the next tap
    // tries afresh; the request of this tap then ends as a log line.
    if (!saved_ && capture_) {
        if (const std::optional<std::string> path = engine::JavaBridge::getInstance().callStaticStringMethod(
                engine::JavaBridge::kHelperClassName, kPathMethod)) {
            engine::log("ret is %s", path->c_str());
            const uint64_t write = ++writeCount_;
            // The callback carries its own number, as fileWrite_ may have changed by the time it
            // runs. It must not run before saveToFile() returns: fileWrite_ is set only after
            // that, and the result would be taken for an older file's.
            if (capture_->saveToFile(*path, [this, write](bool written) { onFileSaved(write, written); })) {
                saved_ = true;
                fileWrite_ = write;
                fileWritten_ = false;
            }
        }
    }
    // The request carries this tap's action and file: a second tap within the delay changes neither.
    if (engine::Scene* scene = engine::SceneManager::getInstance().getRunningScene()) {
        const int action = action_;
        const uint64_t write = fileWrite_;
        scene->runAction(engine::Sequence::create(
            engine::DelayTime::create(kRequestDelaySeconds), engine::CallFunc::create([this, action, write] {
                // The numbers differ when the file changed during the delay. For example, a tap
                // made with write 1 finds 0 here if a new capture began or the write failed, and
                // is only logged.
                if (write == fileWrite_) {
                    savePrintScreening(action);
                } else {
                    logNoFile(action);
                }
            })));
    }
}

void PrintScreenManager::savePrintScreening(int action)
{
    // This test has to come first: fileWritten_ is false here too, and the request would otherwise
    // queue for a result that never comes.
    if (fileWrite_ == 0) {
        logNoFile(action);
    } else if (!fileWritten_) {
        waitingActions_.push_back(action);
    } else {
        callJava(action);
    }
}

void PrintScreenManager::onFileSaved(uint64_t write, bool written)
{
    if (write != fileWrite_) {
        return;
    }
    if (!written) {
        // Nothing was written: the next tap tries again.
        saved_ = false;
        fileWrite_ = 0;
        engine::warn("PHOTO: the photo was not saved");
        dropWaitingRequests();
        return;
    }
    engine::log("save file succ");
    fileWritten_ = true;
    // The queue is swapped for an empty one before the loop, so nothing called from the loop can
    // disturb the list being walked, and no request is handed over twice.
    for (const int action : std::exchange(waitingActions_, {})) {
        callJava(action);
    }
}

void PrintScreenManager::dropWaitingRequests()
{
    for (const int action : std::exchange(waitingActions_, {})) {
        logNoFile(action);
    }
}

void PrintScreenManager::callJava(int action)
{
    // An action other than save or e-mail has no method and is ignored.
    const char* method = action == kActionSave ? kSaveMethod : action == kActionEmail ? kEmailMethod : nullptr;
    if (method) {
        engine::JavaBridge::getInstance().callStaticVoidMethod(engine::JavaBridge::kHelperClassName, method);
    }
}
