#include "hosts/desktop/DesktopHost.h"

#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/base/FrameTime.h"
#include "engine/base/Log.h"
#include "engine/draw/DrawTree.h"
#include "engine/image/Image.h"
#include "engine/java/InProcessJavaBackend.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "hosts/common/HostClock.h"
#include "hosts/common/ScriptRecorder.h"
#include "hosts/desktop/DesktopJavaSide.h"
#include "hosts/desktop/DesktopWindow.h"
#include "hosts/desktop/QuitQuestion.h"
#include "hosts/headless/StateDump.h"

#include <SDL.h>
#include <cstdio>
#include <fstream>
#include <utility>

namespace host {
namespace {

constexpr const char* kWindowTitle = "Glimmerade";
constexpr const char* kWindowIcon = "desktop/icon.png";
// After a stall (a debugger, a dragged window) the game stops catching up once it lags this far behind the
// real clock, so it does not race through the time it missed.
constexpr double kLongestLagSeconds = 0.25;

// The first frame at or past a time given in seconds: one whose time is a whole number of frames lands on it.
bool isDue(const std::optional<double>& after, double time) { return after && time + engine::kTimeEpsilon >= *after; }

bool isBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

} // namespace

DesktopHost::DesktopHost(
    const HostOptions& options, const DesktopOptions& desktop, const std::string& assetFolder, GameStarter game)
    : options_(options)
    , desktop_(desktop)
    , game_(std::move(game))
    , frameBuffer_(std::make_unique<engine::FrameBuffer>(int(options.windowSize.width), int(options.windowSize.height)))
    , quitQuestion_(std::make_unique<QuitQuestion>(options.windowSize))
{
    engine_.getFileUtils().setAssetRoot(assetFolder);
    HostClock::fixStartSeconds(options.seed);
    engine_.getSceneManager().setWinSize(options.windowSize);
    engine_.getAudioEngine().setBackend(std::make_unique<engine::SdlAudioBackend>());
    DesktopJavaSide::Desktop desktopSide = DesktopJavaSide::systemDesktop();
    desktopSide.askToQuit = [this](std::function<void(bool quit)> answered) { askToQuit(std::move(answered)); };
    engine_.getJavaBridge().setBackend(DesktopJavaSide::create(
        options.picturesDir, [this] { return time_; }, [this] { quit_ = true; }, std::move(desktopSide)));
    if (!options.recordPath.empty()) {
        recorder_ = std::make_unique<ScriptRecorder>(options.recordPath);
    }
}

// The members' destruction is the teardown: the question and the window close, the engine ends (a render texture's
// write ordered just before closing still lands on disk), then SDL.
DesktopHost::~DesktopHost() = default;

DesktopHost::SdlSession::~SdlSession() { SDL_Quit(); }

int DesktopHost::run()
{
    std::string error;
    window_ = DesktopWindow::open(kWindowTitle, frameBuffer_->getWidth(), frameBuffer_->getHeight(), error);
    if (!window_) {
        std::fprintf(stderr, "glimmerade: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    if (engine::Image* icon = engine::Image::create(); icon->initWithImageFile(kWindowIcon)) {
        window_->setIcon(*icon);
    }
    auto& scenes = engine_.getSceneManager();
    if (game_.launch) {
        game_.launch(HostClock::getStartSeconds());
    }
    // After launch, so a game that resets the scene manager while starting keeps the window's renderer.
    scenes.setFrameRenderer([this](engine::Scene& scene) {
        engine::Renderer renderer(*frameBuffer_);
        renderer.clear({ 0, 0, 0, 255 });
        engine::drawTree(renderer, scene);
    });

    // Every frame advances the game by exactly one frame interval, as in the headless host, so a recording
    // replays on the same frames; the real clock only paces the frames and, after a slow one, lets the next run
    // back to back until the game has caught up.
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    const auto realSeconds = [ticksPerSecond] { return double(SDL_GetPerformanceCounter()) / ticksPerSecond; };
    double due = realSeconds();
    while (!quit_) {
        const double interval = scenes.getAnimationInterval();
        const double at = time_ + interval;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            handleEvent(event, at);
        }
        flushPendingMove(at);
        ++frame_;
        time_ = at;
        scenes.mainLoop(float(interval));
        afterFrame();

        due += interval;
        const double now = realSeconds();
        if (now < due) {
            SDL_Delay(uint32_t((due - now) * 1000));
        } else if (now - due > kLongestLagSeconds) {
            due = now;
        }
    }
    if (recorder_) {
        recorder_->quit(time_);
    }
    return 0;
}

void DesktopHost::afterFrame()
{
    window_->draw(*frameBuffer_, quitQuestion_->draw());
    if (!dumpWritten_ && isDue(desktop_.dumpAfter, time_)) {
        dumpWritten_ = true;
        writeDump();
    }
    if (!screenshotTaken_ && isDue(desktop_.screenshotAfter, time_)) {
        screenshotTaken_ = true;
        if (window_->writeScreenshot(desktop_.screenshotPath)) {
            std::printf("wrote %s\n", desktop_.screenshotPath.c_str());
            std::fflush(stdout);
        }
    }
    window_->show();
    if (isDue(desktop_.quitAfter, time_)) {
        quit_ = true;
    }
}

void DesktopHost::writeDump() const
{
    StateDumpSources sources;
    sources.time = time_;
    sources.frame = frame_;
    sources.window = engine_.getSceneManager().getWinSize();
    sources.scene = engine_.getSceneManager().getRunningScene();
    sources.game = game_.gameState;
    std::ofstream file(desktop_.dumpPath, std::ios::binary | std::ios::trunc);
    file << writeStateDump(sources) << '\n';
    file.close();
    if (!file) {
        engine::warn("DESKTOP: cannot write the dump %s", desktop_.dumpPath.c_str());
        return;
    }
    std::printf("wrote %s\n", desktop_.dumpPath.c_str());
    std::fflush(stdout);
}

void DesktopHost::handleEvent(const SDL_Event& event, double at)
{
    switch (event.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            press(window_->toPoint(event.button.x, event.button.y), at);
        }
        break;
    case SDL_MOUSEMOTION:
        if (touching_) {
            pendingMove_ = window_->toPoint(event.motion.x, event.motion.y);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            release(window_->toPoint(event.button.x, event.button.y), at);
        }
        break;
    case SDL_KEYDOWN:
        if (isBackKey(event.key.keysym.sym) && !event.key.repeat && !quitQuestion_->isOpen()) {
            engine_.getEventDispatcher().queueKey(engine::KeyCode::Back, true);
        }
        break;
    case SDL_KEYUP:
        if (!isBackKey(event.key.keysym.sym)) {
            break;
        }
        // The back key on the question is the phone's back on an alert: it goes away, the game stays.
        if (quitQuestion_->isOpen()) {
            quitQuestion_->dismiss();
            break;
        }
        engine_.getEventDispatcher().queueKey(engine::KeyCode::Back, false);
        if (recorder_) {
            recorder_->key(at, "back");
        }
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window.event, at);
        break;
    default:
        break;
    }
}

void DesktopHost::handleWindowEvent(uint8_t windowEvent, double at)
{
    switch (windowEvent) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        enterBackground(at);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        enterForeground(at);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A finger that leaves with the focus never lifts: the game must hear it go.
        cancelTouch(at);
        break;
    default:
        break;
    }
}

// While the question is up the finger is the question's: the game neither hears nor records it.
void DesktopHost::press(engine::Vec2 point, double at)
{
    if (quitQuestion_->isOpen()) {
        quitQuestion_->press(point);
    } else if (!touching_) {
        touching_ = true;
        touch(engine::TouchPhase::Began, point, at);
    }
}

void DesktopHost::release(engine::Vec2 point, double at)
{
    if (quitQuestion_->isOpen()) {
        quitQuestion_->release(point);
    } else if (touching_) {
        touching_ = false;
        touch(engine::TouchPhase::Ended, point, at);
    }
}

void DesktopHost::cancelTouch(double at)
{
    if (touching_) {
        touching_ = false;
        touch(engine::TouchPhase::Cancelled, pendingMove_.value_or(engine::Vec2()), at);
    }
}

void DesktopHost::askToQuit(std::function<void(bool quit)> answered)
{
    // The game asks during a frame; a finger still down is the game's, and the next frame tells it the finger left.
    cancelTouch(time_ + engine_.getSceneManager().getAnimationInterval());
    quitQuestion_->ask(std::move(answered));
}

void DesktopHost::touch(engine::TouchPhase phase, engine::Vec2 point, double at)
{
    if (phase != engine::TouchPhase::Moved) {
        flushPendingMove(at);
    }
    // One mouse, one finger.
    constexpr int kMouseFinger = 0;
    engine_.getEventDispatcher().queueTouch(phase, kMouseFinger, point);
    if (recorder_) {
        recorder_->touch(phase, at, point, kMouseFinger);
    }
}

void DesktopHost::flushPendingMove(double at)
{
    if (const std::optional<engine::Vec2> move = std::exchange(pendingMove_, std::nullopt)) {
        touch(engine::TouchPhase::Moved, *move, at);
    }
}

// The game shell's background and foreground steps (GameStarter); a minimised window is an app in the background.
void DesktopHost::enterBackground(double at)
{
    if (background_) {
        return;
    }
    background_ = true;
    if (game_.enterBackground) {
        game_.enterBackground();
    }
    if (recorder_) {
        recorder_->background(at);
    }
}

void DesktopHost::enterForeground(double at)
{
    if (!background_) {
        return;
    }
    background_ = false;
    if (game_.enterForeground) {
        game_.enterForeground();
    }
    if (recorder_) {
        recorder_->foreground(at);
    }
}

} // namespace host
