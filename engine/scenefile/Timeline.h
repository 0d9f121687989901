#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// Shapes the way from one keyframe to the next; the same curves as the easing actions.
enum class TimelineEasing { Linear, SineIn, SineOut, SineInOut, BackOut, BounceOut, ElasticOut };

/// What a track animates.
enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible };

/// A track's value at a frame: position and scale use x and y, rotation (degrees) and opacity (0..255) x,
/// visibility x != 0. `easing` applies from this keyframe to the next.
struct TimelineKeyframe {
    int frame = 0;
    float x = 0;
    float y = 0;
    TimelineEasing easing = TimelineEasing::Linear;
};

/// Keyframes of one property of the first node named `nodeName` in the tree, depth-first, root included.
struct TimelineTrack {
    std::string nodeName;
    TimelineProperty property = TimelineProperty::Position;
    /// Sorted by frame (Timeline::create sorts them, keeping the file's order among equal frames).
    std::vector<TimelineKeyframe> keyframes;
};

/// A named event on a frame. When delivered, `node` is the node the timeline runs on.
struct FrameEvent {
    std::string name;
    int frame = 0;
    Node* node = nullptr;
};

/// A scene file's animation, played on the tree's root by the action manager on the frame clock.
/// Frames are shown whole: the first step after a play order shows its first frame, and each further
/// 1 / frame rate seconds of game time shows the next, so a 60 fps file in a 60 fps game shows frame
/// start + k on the (k + 1)-th step. Between keyframes a track holds eased values; before its first and
/// after its last keyframe it holds that keyframe's value. Each frame event fires once each time the
/// play head passes its frame, after the tracks show that step's frame. Until a play order the timeline
/// waits, running but still; a range played once ends the action after its last frame (a timeline
/// that has ended must be run again to play again), a looped one never ends.
class Timeline : public Action {
public:
    using FrameEventCallback = std::function<void(const FrameEvent& event)>;

    /// `frameRate` > 0 frames a second; frames 0 .. frameCount - 1. Autoreleased.
    static Timeline* create(
        float frameRate, int frameCount, std::vector<TimelineTrack> tracks, std::vector<FrameEvent> events);

    /// Plays frames start to end, both included (clamped to the timeline's frames), from the next step on;
    /// looped, end is followed by start again. Nothing plays when the range is empty after clamping.
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop = false);
    /// Called for every frame event the play head passes; the callback may stop the timeline or edit the tree.
    void setFrameEventCallback(FrameEventCallback callback) { frameEventCallback_ = std::move(callback); }

    float getFrameRate() const { return frameRate_; }
    int getFrameCount() const { return frameCount_; }
    /// The frame shown last, or -1 before the first shown frame.
    int getCurrentFrame() const { return currentFrame_; }
    int getStartFrame() const { return startFrame_; }
    int getEndFrame() const { return endFrame_; }
    bool isLooping() const { return loop_; }
    /// True from a play order until the last frame of a range played once.
    bool isPlaying() const { return playing_; }
    const std::vector<TimelineTrack>& getTracks() const { return tracks_; }
    const std::vector<FrameEvent>& getEvents() const { return events_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return done_; }
    void step(float dt) override;
    /// Shows the frame at progress 0..1 through the play range, without events.
    void update(float progress) override;
    Timeline* clone() const override;

private:
    Timeline() = default;

    void bindTracks();
    void showFrame(int frame);
    void fireEventsOn(int frame);

    float frameRate_ = 60;
    int frameCount_ = 0;
    std::vector<TimelineTrack> tracks_;
    std::vector<FrameEvent> events_;
    FrameEventCallback frameEventCallback_;
    /// Nodes of the tracks in the tree the timeline runs on, by track; held so a node removed mid-play stays safe.
    std::vector<RefPtr<Node>> trackNodes_;

    int startFrame_ = 0;
    int endFrame_ = -1;
    bool loop_ = false;
    bool playing_ = false;
    bool done_ = false;
    /// Counts play orders, so a step notices one given by an event callback.
    unsigned playOrder_ = 0;
    int currentFrame_ = -1;
    /// Seconds of game time since the play order, and the frames of the range passed so far (-1: none yet).
    double elapsed_ = 0;
    long long framesPassed_ = -1;
};

} // namespace engine
