/*
 * Runs the game from an Android activity's calls: it starts the engine at a given window size,
 * turns display frames into game time and pixels, and passes on input and life-cycle changes.
 * start() records its caller as the engine thread and sets started_ last; until then frames,
 * surface changes, input, pause and resume are dropped. frame() and resizeSurface() refuse other
 * threads because they use the frame buffer directly, while the rest goes through
 * onEngineThread(). A frame asks the pacer for the time due, runs the main loop for it, then
 * updates the caller's bitmap from the frame buffer.
 */
#include "hosts/android/PhoneRuntime.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/draw/DrawTree.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/SceneManager.h"
#include "hosts/android/ExportedEntries.h"
#include "hosts/android/JniAudioBackend.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace host {
namespace {

// Caps the buffer frame() asks for at 8192 x 8192 x 4 bytes, which is 256 MiB.
constexpr int kLargestSide = 8192;

bool isWindowSize(int width, int height)
{
    return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

} // namespace

PhoneRuntime& PhoneRuntime::getInstance()
{
    // Never destroyed: the VM may call in while the process exits.
    static auto* runtime = new PhoneRuntime();
    return *runtime;
}

bool PhoneRuntime::start(const std::string& assetFolder, const std::string& picturesFolder, int width, int height)
{
    // A default-made id stands for no thread, so any other value means an earlier start got past
    // the size check.
    if (engineThread_.load() != std::thread::id()) {
        engine::log("ANDROID: the game is already started");
        return false;
    }
    if (!isWindowSize(width, height)) {
        engine::warn("ANDROID: no window of %d x %d pixels", width, height);
        return false;
    }
    // Set after the size check, so a start refused for its size can be tried again.
    engineThread_ = std::this_thread::get_id();
    std::error_code error;
    if (!std::filesystem::is_directory(assetFolder, error)) {
        engine::warn("ANDROID: no asset folder %s", assetFolder.c_str());
    }
    engine::FileUtils::getInstance().setAssetRoot(assetFolder);
    std::filesystem::create_directories(picturesFolder, error);
    if (error) {
        engine::warn("ANDROID: cannot make the pictures folder %s", picturesFolder.c_str());
    }
    // The context comes from JNI_OnLoad; without one the audio engine keeps the backend it has.
    if (jni_) {
        engine::AudioEngine::getInstance().setBackend(std::make_unique<engine::JniAudioBackend>(jni_));
    }

    auto& scenes = engine::SceneManager::getInstance();
    scenes.setWinSize({ float(width), float(height) });
    frameBuffer_ = std::make_unique<engine::FrameBuffer>(width, height);
    // As the engine's Java glue would: the app-init entry, the context attributes, then launch.
    glimmerade_android_app_init(nullptr, nullptr);
    if (engine::Application* application = engine::Application::getInstance()) {
        application->initGLContextAttrs();
        application->applicationDidFinishLaunching();
    }
    // After launch, so a game that resets the scene manager while starting keeps the phone's renderer.
    scenes.setFrameRenderer([this](engine::Scene& scene) {
        // The buffer is looked up at each draw, so the one resizeSurface() swaps in is used
        // without setting the renderer again.
        engine::Renderer renderer(*frameBuffer_);
        renderer.clear({ 0, 0, 0, 255 });
        engine::drawTree(renderer, scene);
    });
    // Last, because other threads test this flag before posting work that reads frameBuffer_.
    started_ = true;
    return true;
}

bool PhoneRuntime::refusedOffThread(const char* what) const
{
    if (!started_) {
        return true;
    }
    if (!isEngineThread()) {
        engine::warn("ANDROID: %s from a thread that is not the engine's is ignored", what);
        return true;
    }
    return false;
}

void PhoneRuntime::resizeSurface(int width, int height)
{
    if (refusedOffThread("a surface change")) {
        return;
    }
    // A refused size leaves the window, the frame buffer and the bitmap's state as they were.
    if (!isWindowSize(width, height)) {
        engine::warn("ANDROID: no window of %d x %d pixels", width, height);
        return;
    }
    // A surface made again starts blank, and the Java side may hand a new buffer at a freed one's address.
    bitmap_.forget();
    if (width != frameBuffer_->getWidth() || height != frameBuffer_->getHeight()) {
        engine::SceneManager::getInstance().setWinSize({ float(width), float(height) });
        frameBuffer_ = std::make_unique<engine::FrameBuffer>(width, height);
    }
}

std::optional<engine::PixelBox> PhoneRuntime::frame(int64_t frameTimeNanos, uint8_t* bitmap, size_t capacity)
{
    if (refusedOffThread("a frame")) {
        return std::nullopt;
    }
    // Four bytes a pixel: a 576 x 768 window needs 1,769,472 bytes.
    const size_t needed = size_t(frameBuffer_->getWidth()) * size_t(frameBuffer_->getHeight()) * 4;
    if (!bitmap || capacity < needed) {
        engine::log("ANDROID: a frame needs a direct buffer of %zu bytes", needed);
        return std::nullopt;
    }
    auto& scenes = engine::SceneManager::getInstance();
    const double seconds = pacer_.advance(frameTimeNanos, scenes.getAnimationInterval());
    // With no time due the game does not step, but the bitmap is still brought up to date below.
    if (seconds > 0) {
        scenes.mainLoop(static_cast<float>(seconds));
    }
    return bitmap_.update(*frameBuffer_, bitmap);
}

void PhoneRuntime::onEngineThread(std::function<void()> work)
{
    // Work already on the engine thread runs before this returns; otherwise it is queued, so it
    // must own what it uses.
    if (isEngineThread()) {
        work();
    } else {
        engine::SceneManager::getInstance().postToEngineThread(std::move(work));
    }
}

void PhoneRuntime::touches(engine::TouchPhase phase, const std::vector<PointerTouch>& pointers)
{
    if (!started_) {
        return;
    }
    // The pointers are copied because the caller's vector may be gone when this runs. The height
    // is read inside, on the engine thread, where a resize may replace the buffer: at height 768,
    // y 100 becomes 668.
    onEngineThread([this, phase, pointers] {
        // Surface pixels run down from the top; world points run up from the bottom.
        const float height = float(frameBuffer_->getHeight());
        for (const PointerTouch& pointer : pointers) {
            if (std::isfinite(pointer.x) && std::isfinite(pointer.y)) {
                engine::EventDispatcher::getInstance().queueTouch(phase, pointer.id, { pointer.x, height - pointer.y });
            }
        }
    });
}

void PhoneRuntime::pressBackKey()
{
    if (!started_) {
        return;
    }
    onEngineThread([] {
        auto& events = engine::EventDispatcher::getInstance();
        events.queueKey(engine::KeyCode::Back, true);
        events.queueKey(engine::KeyCode::Back, false);
    });
}

void PhoneRuntime::pause()
{
    if (!started_) {
        return;
    }
    // paused_ is read and written just inside posted work, on the engine thread, so it needs no
    // atomic.
    onEngineThread([this] {
        if (paused_) {
            return;
        }
        paused_ = true;
        if (engine::Application* application = engine::Application::getInstance()) {
            application->applicationDidEnterBackground();
        }
    });
}

void PhoneRuntime::resume()
{
    if (!started_) {
        return;
    }
    onEngineThread([this] {
        if (!paused_) {
            return;
        }
        paused_ = false;
        // Makes the pacer start afresh, or the time away would count as due at the next frame.
        pacer_.restart();
        if (engine::Application* application = engine::Application::getInstance()) {
            application->applicationWillEnterForeground();
        }
    });
}

} // namespace host
