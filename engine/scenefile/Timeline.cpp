#include "engine/scenefile/Timeline.h"

#include "engine/actions/Easing.h"
#include "engine/base/FrameTime.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <utility>

namespace engine {
namespace {

// The easing actions' default period.
constexpr float kElasticPeriod = 0.3f;

// Bends t, the share of the way to the next keyframe, into the share of the value change.
// SineInOut at 0.5 gives -0.5 * (0 - 1) = 0.5.
float ease(TimelineEasing easing, float t)
{
    constexpr float pi = std::numbers::pi_v<float>;
    switch (easing) {
    case TimelineEasing::Linear:
        return t;
    case TimelineEasing::SineIn:
        return 1 - std::cos(t * pi / 2);
    case TimelineEasing::SineOut:
        return std::sin(t * pi / 2);
    case TimelineEasing::SineInOut:
        return -0.5f * (std::cos(pi * t) - 1);
    case TimelineEasing::BackOut:
        return easeBackOut(t);
    case TimelineEasing::BounceOut:
        return easeBounceOut(t);
    case TimelineEasing::ElasticOut:
        return easeElasticOut(t, kElasticPeriod);
    }
    return t;
}

// Needs keyframes sorted by frame. With linear keys of x 100 at frame 0 and x 200 at frame 10,
// frame 5 gives t 0.5 and x 150.
Vec2 valueAt(const TimelineTrack& track, int frame)
{
    const std::vector<TimelineKeyframe>& keys = track.keyframes;
    if (keys.empty()) {
        return {};
    }
    // The last keyframe at or before the frame; equal frames: the later one in the file wins.
    const auto next = std::upper_bound(
        keys.begin(), keys.end(), frame, [](int value, const TimelineKeyframe& key) { return value < key.frame; });
    // Also guards the step back to the previous keyframe below, which does not exist here.
    if (next == keys.begin()) {
        return { keys.front().x, keys.front().y };
    }
    const TimelineKeyframe& from = *(next - 1);
    // Visibility holds until the next keyframe instead of blending, since any value between 0 and
    // 1 would count as visible.
    if (next == keys.end() || track.property == TimelineProperty::Visible) {
        return { from.x, from.y };
    }
    const TimelineKeyframe& to = *next;
    // Never zero: `from` is at or before the frame and `to` is strictly after it. Subtracting as
    // doubles avoids int overflow between distant frames.
    const double span = double(to.frame) - double(from.frame);
    const float t = ease(from.easing, static_cast<float>((double(frame) - double(from.frame)) / span));
    return { from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t };
}

Node* findDepthFirst(Node* node, const std::string& name)
{
    if (node->getName() == name) {
        return node;
    }
    for (Node* child : node->getChildren()) {
        if (Node* found = findDepthFirst(child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

Timeline* Timeline::create(
    float frameRate, int frameCount, std::vector<TimelineTrack> tracks, std::vector<FrameEvent> events)
{
    assert(frameRate > 0);
    auto* timeline = new Timeline;
    timeline->frameRate_ = frameRate;
    timeline->frameCount_ = std::max(0, frameCount);
    for (TimelineTrack& track : tracks) {
        std::stable_sort(track.keyframes.begin(), track.keyframes.end(),
            [](const TimelineKeyframe& a, const TimelineKeyframe& b) { return a.frame < b.frame; });
    }
    timeline->tracks_ = std::move(tracks);
    timeline->events_ = std::move(events);
    return autoreleased(timeline);
}

// The range and playing state are copied, but not the clock or the bound nodes, so a copy of a
// playing timeline begins at its first frame once it is run.
Timeline* Timeline::clone() const
{
    Timeline* copy = create(frameRate_, frameCount_, tracks_, events_);
    copy->frameEventCallback_ = frameEventCallback_;
    copy->startFrame_ = startFrame_;
    copy->endFrame_ = endFrame_;
    copy->loop_ = loop_;
    copy->playing_ = playing_;
    return copy;
}

void Timeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop)
{
    // With 10 frames, a request for -2 to 99 plays 0 to 9, and one for 5 to 3 is empty.
    startFrame_ = std::max(0, startFrame);
    endFrame_ = std::min(endFrame, frameCount_ - 1);
    loop_ = loop;
    playing_ = startFrame_ <= endFrame_;
    // An empty range has nothing to wait for, so the action leaves the manager at its next step.
    done_ = !playing_;
    elapsed_ = 0;
    // Makes the range's first frame count as new at the next step, even if no time passes.
    framesPassed_ = -1;
    ++playOrder_;
}

void Timeline::startWithTarget(Node* target)
{
    // Must come first, because bindTracks searches from the target set here.
    Action::startWithTarget(target);
    bindTracks();
}

void Timeline::stop()
{
    // Let go of only once the timeline is stopped: a node released here may be the last reference to a tree whose
    // teardown stops or frees this timeline.
    const std::vector<RefPtr<Node>> released = std::exchange(trackNodes_, {});
    Action::stop();
}

void Timeline::bindTracks()
{
    // Let go of after the new ones are bound, for the same reason as in stop.
    const std::vector<RefPtr<Node>> previous = std::exchange(trackNodes_, {});
    for (const TimelineTrack& track : tracks_) {
        trackNodes_.emplace_back(target_ ? findDepthFirst(target_, track.nodeName) : nullptr);
    }
}

void Timeline::step(float dt)
{
    if (!playing_ || !target_) {
        return;
    }
    // The action manager keeps this timeline alive through the step, even if a callback stops it.
    elapsed_ += dt;
    const long long rangeLength = static_cast<long long>(endFrame_) - startFrame_ + 1;
    // The first step shows the first frame; frame k of the range shows once k / rate seconds have passed.
    const double framesElapsed = elapsed_ * frameRate_ - kTimeEpsilon * frameRate_;
    // At 60 frames a second, one step of 1/60 s gives slightly under 1, which rounds up to 1 and
    // yields index 0; the second step yields 1. Without the epsilon, a rounding error just above 1
    // would skip to index 1 at once.
    long long reached = std::max(0LL, static_cast<long long>(std::ceil(framesElapsed)) - 1);
    if (!loop_) {
        reached = std::min(reached, rangeLength - 1);
    } else if (reached - framesPassed_ > rangeLength) {
        // A long frame fires each event of the loop once, not once per lap.
        framesPassed_ = reached - rangeLength;
    }
    // No new frame is due, as on every other step of a 30 fps timeline in a 60 fps game.
    if (reached <= framesPassed_) {
        return;
    }
    const long long firstNew = framesPassed_ + 1;
    // Stored before any callback runs, so that it cannot overwrite the reset made by a new play
    // order.
    framesPassed_ = reached;
    // Only the newest frame is shown after a long step; the loop below still fires the events of
    // the skipped ones.
    showFrame(startFrame_ + static_cast<int>(reached % rangeLength));
    const bool finished = !loop_ && reached == rangeLength - 1;
    const unsigned order = playOrder_;
    for (long long passed = firstNew; passed <= reached; ++passed) {
        fireEventsOn(startFrame_ + static_cast<int>(passed % rangeLength));
        // The rest belongs to the old order, and going on could mark the new one as finished.
        if (order != playOrder_ || !target_) {
            return;
        }
    }
    if (finished) {
        playing_ = false;
        done_ = true;
    } else if (loop_ && framesPassed_ >= rangeLength) {
        // Laps are taken off so the clock keeps its precision however long the loop runs.
        framesPassed_ -= rangeLength;
        // Frames and seconds drop by the same span, which keeps them in step: a 10-frame loop at
        // 60 a second takes off 10 frames and 10/60 s.
        elapsed_ -= static_cast<double>(rangeLength) / frameRate_;
    }
}

void Timeline::update(float progress)
{
    if (startFrame_ > endFrame_) {
        return;
    }
    const float clamped = std::clamp(progress, 0.0f, 1.0f);
    // Rounds to the nearest frame: progress 0.25 over frames 10 to 20 is 2.5, rounded to 3, so
    // frame 13 shows.
    showFrame(startFrame_ + static_cast<int>(std::lround(clamped * (double(endFrame_) - startFrame_))));
}

void Timeline::showFrame(int frame)
{
    currentFrame_ = frame;
    // The nodes are unbound before a start and after a stop, and then only currentFrame_ changes.
    for (size_t index = 0; index < tracks_.size() && index < trackNodes_.size(); ++index) {
        Node* node = trackNodes_[index].get();
        const TimelineTrack& track = tracks_[index];
        if (!node || track.keyframes.empty()) {
            continue;
        }
        const Vec2 value = valueAt(track, frame);
        switch (track.property) {
        case TimelineProperty::Position:
            node->setPosition(value);
            break;
        case TimelineProperty::Scale:
            node->setScale(value.x, value.y);
            break;
        case TimelineProperty::Rotation:
            node->setRotation(value.x);
            break;
        case TimelineProperty::Opacity:
            // Easing such as BackOut overshoots, so the value is clamped before it is narrowed;
            // 280 would otherwise wrap to 24.
            node->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value.x), 0L, 255L)));
            break;
        case TimelineProperty::Visible:
            node->setVisible(value.x != 0);
            break;
        }
    }
}

void Timeline::fireEventsOn(int frame)
{
    const unsigned order = playOrder_;
    for (size_t index = 0; index < events_.size(); ++index) {
        if (events_[index].frame != frame || !frameEventCallback_) {
            continue;
        }
        // The copy receives the node, leaving the stored event without one.
        FrameEvent event = events_[index];
        event.node = target_;
        // A copy: the callback may replace itself.
        const FrameEventCallback callback = frameEventCallback_;
        callback(event);
        // Later events on this same frame are dropped too; step makes the same test and stops as
        // well.
        if (order != playOrder_ || !target_) {
            return;
        }
    }
}

} // namespace engine
