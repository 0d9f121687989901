#pragma once

#include "engine/base/Vec2.h"
#include "engine/input/EventDispatcher.h"
#include "hosts/common/ScriptRecorder.h"
#include "tests/monkey/GrowthWatch.h"
#include "tests/monkey/MonkeyTargets.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace host {
class HeadlessHost;
}

/// One monkey run: how long, from which seed, and where its input goes.
struct MonkeyOptions {
    /// Seeds the monkey's own choices; the game's random numbers come from the host's clock.
    uint64_t seed = 1;
    /// Game time to play, in seconds.
    double seconds = 120;
    /// Game time without a claimed touch (or with a room switch unfinished) that counts as stuck.
    double stuckSeconds = 10;
    /// The run's input as a script the headless host replays ("" records nothing); written as it goes, so a
    /// crash keeps it.
    std::string scriptPath;
};

/// What a run found.
struct MonkeyResult {
    /// Empty when the run played to its end; else the first fault, with the game time it was seen at.
    std::string failure;
    double seconds = 0;
    int gestures = 0;
    /// Visits by place: 0 the start screen, 1 to 4 the rooms.
    std::map<int, int> visits;
    /// The growth watch's table.
    std::string memory;
};

/// Plays a long random game on a launched headless host: taps, holds, drags and swipes on the pictures of the
/// running scene (tools, list cells and menu buttons weigh most; arrows, home and refresh once the monkey has
/// stayed a while), and now and then anywhere, the back key, going to the background and back, and a banner
/// report. It watches for a game that takes no touch any more and for memory that grows from one visit of a
/// place to the next. One gesture at a time; now and then a second finger comes down during it, as small
/// children's do, on another target or on the girl.
class Monkey {
public:
    Monkey(host::HeadlessHost& host, MonkeyOptions options);
    MonkeyResult run();

private:
    enum class InputKind { Touch, BackKey, Background, Foreground, Banner };
    struct Input {
        uint64_t frame = 0;
        InputKind kind = InputKind::Touch;
        engine::TouchPhase phase = engine::TouchPhase::Began;
        engine::Vec2 point;
        int finger = 0;
    };
    /// A second finger during a gesture: where it lands and when it comes down and lifts, in frames of the
    /// gesture's first finger (a lift past the gesture's end comes after that end).
    struct SecondFinger {
        engine::Vec2 point;
        unsigned downAt = 0;
        unsigned upAt = 0;
    };

    void planNext();
    void planGesture(const std::vector<MonkeyTarget>& targets);
    void planProbe(const std::vector<MonkeyTarget>& targets);
    std::optional<SecondFinger> maybeSecondFinger(const std::vector<MonkeyTarget>& targets, unsigned gestureFrames);
    void planTouch(engine::TouchPhase phase, unsigned afterFrames, engine::Vec2 point, int finger = 0);
    void planPress(engine::Vec2 point, unsigned holdFrames, const std::optional<SecondFinger>& second);
    /// The second finger's begin or end due at this frame of the gesture; `down` follows it.
    void planSecondFinger(const std::optional<SecondFinger>& second, unsigned frame, bool& down);
    void planStroke(engine::Vec2 from, engine::Vec2 to, unsigned holdFrames, unsigned moveFrames, bool cancel,
        const std::optional<SecondFinger>& second);
    void plan(InputKind kind, unsigned afterFrames);
    void deliverDue();
    void observe();
    void fail(const std::string& message);

    const MonkeyTarget* pickTarget(const std::vector<MonkeyTarget>& targets);
    double weightOf(const MonkeyTarget& target) const;
    engine::Vec2 pointIn(const engine::Rect& box);
    engine::Vec2 anyPoint();
    double uniform(double low, double high);
    unsigned frames(unsigned low, unsigned high);
    bool chance(double probability);

    host::HeadlessHost& host_;
    MonkeyOptions options_;
    std::mt19937_64 random_;
    std::unique_ptr<host::ScriptRecorder> script_;
    std::deque<Input> pending_;
    uint64_t lastPlannedFrame_ = 0;
    MonkeyResult result_;
    GrowthWatch growth_;

    uint64_t claims_ = 0;
    double lastClaimTime_ = 0;
    double switchSince_ = -1;
    int place_ = -1;
    bool placeReady_ = false;
    double restlessAfter_ = 0;
    bool swipeLeftwards_ = true;
};
