/*
 * Runs one headless host per test and turns gestures into host input followed by stepped frames.
 * Every helper works through `host_`, which exists from SetUp to TearDown, so none may be called
 * outside that span. Game time moves on only as frames are stepped, so gestures cost time too: a
 * tap takes two frames.
 */
#include "tests/support/HeadlessFixture.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/SceneManager.h"
#include "hosts/common/AssetFolder.h"
#include "hosts/headless/NodeLookup.h"

#include <cmath>

void HeadlessFixture::SetUp()
{
    host::HostOptions options;
    options.windowSize = windowSize();
    options.seed = seed();
    options.picturesDir = ::testing::TempDir() + "glimmerade-pictures";
    // The virtual getters are called here rather than in a constructor, where a derived fixture's
    // overrides would not yet be reached.
    host_ = std::make_unique<host::HeadlessHost>(options, assetFolder(), startGame(), false);
    host_->launch();
}

void HeadlessFixture::TearDown() { host_.reset(); }

std::string HeadlessFixture::assetFolder() const { return host::findAssetFolder("").value_or("assets"); }

void HeadlessFixture::stepFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        host_->stepFrame();
    }
}

void HeadlessFixture::stepSeconds(double seconds)
{
    const double interval = engine::SceneManager::getInstance().getAnimationInterval();
    // At an interval of 1/60 s, 0.5 s gives 30 frames, while 0.005 s comes to 0.3 and steps none.
    stepFrames(int(std::lround(seconds / interval)));
}

void HeadlessFixture::touchBegin(engine::Vec2 point, int finger)
{
    host_->touch(engine::TouchPhase::Began, point, finger);
    stepFrames(1);
}

void HeadlessFixture::touchMove(engine::Vec2 point, int finger)
{
    host_->touch(engine::TouchPhase::Moved, point, finger);
    stepFrames(1);
}

void HeadlessFixture::touchEnd(engine::Vec2 point, int finger)
{
    host_->touch(engine::TouchPhase::Ended, point, finger);
    stepFrames(1);
}

void HeadlessFixture::touchEnd(int finger) { touchEnd(host_->getLastTouchPoint(finger), finger); }

void HeadlessFixture::tap(engine::Vec2 point)
{
    touchBegin(point);
    touchEnd(point);
}

bool HeadlessFixture::tapNode(const NodePath& path)
{
    const auto point = host_->resolve(host::TouchTarget::node(path));
    if (!point) {
        return false;
    }
    tap(*point);
    return true;
}

void HeadlessFixture::drag(engine::Vec2 from, engine::Vec2 to, double seconds)
{
    host_->drag(from, to, seconds);
    // Steps before asking, so even the shortest drag gets one frame; returns only once the host
    // reports the drag over.
    do {
        stepFrames(1);
    } while (host_->isDragging());
}

engine::Node* HeadlessFixture::findNode(const NodePath& path) const
{
    return host::findNodeByPath(host_->getRunningScene(), path);
}

bool HeadlessFixture::logContains(std::string_view text) const { return host_->getLog().contains(text); }

int HeadlessFixture::effectsPlayed(const std::string& file)
{
    int count = 0;
    for (const auto& call : host_->getAudio().getCalls()) {
        // The comparison adds 1 or 0; the file must match exactly, not just in part.
        count += call.call == "playEffect" && call.file == file;
    }
    return count;
}

std::string HeadlessFixture::dumpJson() const { return host_->dumpJson(); }
