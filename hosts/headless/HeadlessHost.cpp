/*
 * Runs the game frame by frame on a clock that moves only in stepFrame(), and writes pictures and
 * state dumps on request. Input and game hooks called between frames are stamped with the coming
 * frame's time; queued touches and keys then wait for the engine's main loop. The log and the
 * audio and Java backends take their times from that same stamp, so a run's records do not depend
 * on how fast the machine is.
 */
#include "hosts/headless/HeadlessHost.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/WholeFile.h"
#include "engine/draw/DrawTree.h"
#include "engine/image/PngCodec.h"
#include "engine/java/InProcessJavaBackend.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "hosts/common/DecimalNumbers.h"
#include "hosts/common/HostClock.h"
#include "hosts/common/JavaSideStandIn.h"
#include "hosts/headless/NodeLookup.h"
#include "hosts/headless/OutputFile.h"
#include "hosts/headless/StateDump.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace host {
namespace {

// Until the game sets its own.
constexpr double kDefaultFrameInterval = 1.0 / 60.0;

// A failure is deliberately not reported here: the write that follows fails in turn and gives the
// reason.
void makeParentFolder(const std::string& path)
{
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code error;
        std::filesystem::create_directories(parent, error);
    }
}

} // namespace

HeadlessHost::HeadlessHost(const HostOptions& options, const std::string& assetFolder, GameStarter game, bool echoLog)
    : log_(std::make_unique<LogCapture>(echoLog))
    , game_(std::move(game))
    , windowSize_(options.windowSize)
{
    engine_.getFileUtils().setAssetRoot(assetFolder);
    // Pins the start time to the seed until the destructor lifts it; launch() hands the resulting
    // start time to the game.
    HostClock::fixStartSeconds(options.seed);

    auto& scenes = engine_.getSceneManager();
    scenes.setWinSize(windowSize_);
    scenes.setAnimationInterval(kDefaultFrameInterval);

    // The engine takes ownership of both backends, so plain pointers are kept before the moves for
    // the getters and the dump. Their clocks capture this, which holds because the host can be
    // neither copied nor moved.
    auto audio = std::make_unique<engine::RecordingAudioBackend>([this] { return clock(); });
    audio_ = audio.get();
    engine_.getAudioEngine().setBackend(std::move(audio));
    auto java = JavaSideStandIn::create(options.picturesDir, [this] { return clock(); });
    java_ = java.get();
    engine_.getJavaBridge().setBackend(std::move(java));
}

// The engine's own destruction, after this, is the rest of the teardown.
HeadlessHost::~HeadlessHost() { HostClock::fixStartSeconds(std::nullopt); }

double HeadlessHost::clock() const { return stampTime_; }

void HeadlessHost::stampNextFrame()
{
    // Rounded for the records only; time_ stays unrounded, so rounding errors do not add up. At
    // 1/60 s the first frame is stamped 0.016667.
    stampTime_ = roundToMicroseconds(getNextFrameTime());
    log_->setTime(stampTime_);
}

void HeadlessHost::launch()
{
    // The stamp is not moved here, so what launch logs before any frame or input carries time 0.
    if (game_.launch) {
        game_.launch(HostClock::getStartSeconds());
    }
}

double HeadlessHost::getNextFrameTime() const { return time_ + engine_.getSceneManager().getAnimationInterval(); }

void HeadlessHost::stepFrame()
{
    auto& scenes = engine_.getSceneManager();
    // Read once, so the clock and the main loop advance by the same interval even if the game
    // changes it during this frame.
    const double interval = scenes.getAnimationInterval();
    ++frame_;
    time_ += interval;
    stampTime_ = roundToMicroseconds(time_);
    log_->setTime(stampTime_);
    const auto workStart = std::chrono::steady_clock::now();
    // Drag moves are queued before the main loop so that they are delivered in this very frame.
    advanceDrags();
    scenes.mainLoop(static_cast<float>(interval));
    // Taken before the wait below, which would otherwise count file writing as engine work.
    lastFrameWorkSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - workStart).count();
    // A render texture's file, ordered for this frame, is finished before the next, so its result reaches the
    // game at the same frame in every run whatever the wall clock does.
    engine_.getPngWriteQueue().waitUntilIdle();
}

void HeadlessHost::touch(engine::TouchPhase phase, engine::Vec2 point, int touchId)
{
    stampNextFrame();
    queueTouch(phase, point, touchId);
}

engine::Vec2 HeadlessHost::getLastTouchPoint(int touchId) const
{
    const auto last = lastTouchPoints_.find(touchId);
    return last == lastTouchPoints_.end() ? engine::Vec2() : last->second;
}

void HeadlessHost::queueTouch(engine::TouchPhase phase, engine::Vec2 point, int touchId)
{
    lastTouchPoints_[touchId] = point;
    engine_.getEventDispatcher().queueTouch(phase, touchId, point);
}

void HeadlessHost::drag(engine::Vec2 from, engine::Vec2 to, double seconds, int touchId)
{
    stampNextFrame();
    const double interval = engine_.getSceneManager().getAnimationInterval();
    // The length is fixed in frames at the present interval. At 1/60 s, 0.5 s is 30 frames, while
    // 0.004 s rounds to 0 and the whole drag is queued for one frame.
    const auto frames = static_cast<unsigned>(std::llround(seconds / interval));
    queueTouch(engine::TouchPhase::Began, from, touchId);
    if (frames == 0) {
        queueTouch(engine::TouchPhase::Moved, to, touchId);
        queueTouch(engine::TouchPhase::Ended, to, touchId);
        return;
    }
    // The Began queued above is delivered in the next frame, hence frame_ + 1. Called at frame 100
    // with 30 frames, the drag begins at 101, moves from 102 to 131 and ends at 131.
    drags_.push_back({ from, to, frame_ + 1, frames, touchId });
}

void HeadlessHost::advanceDrags()
{
    for (const Drag& drag : drags_) {
        if (frame_ <= drag.beginFrame) {
            continue;
        }
        const auto done = static_cast<unsigned>(frame_ - drag.beginFrame);
        // The fraction comes from the frame count rather than from summed steps, so the last move
        // has fraction 1 and meets the end point.
        queueTouch(engine::TouchPhase::Moved, drag.from + (drag.to - drag.from) * (float(done) / float(drag.frames)),
            drag.touchId);
        if (done == drag.frames) {
            queueTouch(engine::TouchPhase::Ended, drag.to, drag.touchId);
        }
    }
    // Drags that ended in this frame go after the loop, since erasing inside it would invalidate
    // its iteration.
    std::erase_if(drags_, [this](const Drag& drag) { return frame_ >= drag.beginFrame + drag.frames; });
}

void HeadlessHost::pressKey(engine::KeyCode code)
{
    stampNextFrame();
    auto& events = engine_.getEventDispatcher();
    // Both halves are queued together, so no frame passes between press and release.
    events.queueKey(code, true);
    events.queueKey(code, false);
}

void HeadlessHost::enterBackground()
{
    // The hook runs at once, not in the next frame; only its log lines and calls carry that
    // frame's time.
    stampNextFrame();
    if (game_.enterBackground) {
        game_.enterBackground();
    }
}

void HeadlessHost::enterForeground()
{
    stampNextFrame();
    if (game_.enterForeground) {
        game_.enterForeground();
    }
}

void HeadlessHost::reportBanner()
{
    stampNextFrame();
    if (game_.bannerShown) {
        game_.bannerShown();
    }
}

engine::Scene* HeadlessHost::getRunningScene() const { return engine_.getSceneManager().getRunningScene(); }

// A node is looked up at the moment of the call, so a target that moves gives a different point
// later. None and Point need no scene.
std::optional<engine::Vec2> HeadlessHost::resolve(const TouchTarget& target, int touchId) const
{
    engine::Node* node = nullptr;
    switch (target.kind) {
    case TouchTarget::Kind::None:
        return getLastTouchPoint(touchId);
    case TouchTarget::Kind::Point:
        return target.point;
    case TouchTarget::Kind::NodePath:
        node = findNodeByPath(getRunningScene(), target.path);
        break;
    case TouchTarget::Kind::Texture:
        node = findNodeShowingTexture(getRunningScene(), target.texture);
        break;
    }
    if (!node) {
        return std::nullopt;
    }
    return worldCentre(*node);
}

std::string HeadlessHost::dumpJson() const
{
    StateDumpSources sources;
    // The time of the last frame stepped, not the stamp, which input may already have moved on to
    // the next frame.
    sources.time = time_;
    sources.frame = frame_;
    sources.window = windowSize_;
    sources.scene = getRunningScene();
    sources.audio = audio_;
    sources.java = java_;
    sources.log = log_.get();
    sources.game = game_.gameState;
    return writeStateDump(sources);
}

const engine::FrameBuffer& HeadlessHost::renderFrame()
{
    // Made at the first use and then reused, so the returned reference shows the newest drawing,
    // not a copy of an earlier one.
    if (!frameBuffer_) {
        frameBuffer_ = std::make_unique<engine::FrameBuffer>(int(windowSize_.width), int(windowSize_.height));
    }
    engine::Renderer renderer(*frameBuffer_);
    renderer.clear({ 0, 0, 0, 255 });
    if (engine::Scene* scene = getRunningScene()) {
        engine::drawTree(renderer, *scene);
    }
    return *frameBuffer_;
}

bool HeadlessHost::writeShot(const std::string& path, std::string& error)
{
    // Asked first, so a refused path costs no new folder and no drawing.
    if (!mayReplace(path, error)) {
        return false;
    }
    makeParentFolder(path);
    const engine::FrameBuffer& frame = renderFrame();
    const std::vector<uint8_t> rgba = frame.toRgba();
    return engine::writePngFile(
        path, frame.getWidth(), frame.getHeight(), rgba.data(), size_t(frame.getWidth()) * 4, error);
}

bool HeadlessHost::writeDump(const std::string& path, std::string& error) const
{
    if (!mayReplace(path, error)) {
        return false;
    }
    makeParentFolder(path);
    // The text is complete before the file is opened, so the callback has only bytes to write.
    const std::string dump = dumpJson() + '\n';
    return engine::writeFileWhole(
        path,
        [&dump](std::FILE* file, std::string& error) {
            // A short count means the write failed; returning false with the system's reason
            // passes that on to the caller.
            if (std::fwrite(dump.data(), 1, dump.size(), file) != dump.size()) {
                error = std::strerror(errno);
                return false;
            }
            return true;
        },
        error);
}

} // namespace host
