/*
 * Plays the game at random through the headless host and stops at the first sign that it hangs or
 * that its memory grows. run() repeats one cycle: when the queue of pending inputs is empty
 * something new is planned into it, the inputs due are delivered, one frame is stepped, and
 * observe() judges the result. Planning works ahead in frame numbers through lastPlannedFrame_, so
 * a gesture is queued whole and spread over later frames. Delivered inputs are also written to a
 * script when a path is given. What observe() learns, such as visits and the time of the last
 * claimed touch, steers later choices.
 */
#include "tests/monkey/Monkey.h"

#include "engine/scene/Scene.h"
#include "game/framework/GameOther.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StartScene.h"
#include "hosts/headless/HeadlessHost.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr int kStartScreen = 0;
constexpr int kSecondFinger = 1;
constexpr int kNoPlace = -1;
// Rooms in the order the next arrows lead through them.
constexpr std::array<int, 4> kPlayOrder = { 2, 1, 3, 4 };

// Weights of the kinds of target while the monkey plays in a room; leaving waits until it has stayed a while.
double kindWeight(TargetKind kind, bool restless)
{
    switch (kind) {
    case TargetKind::Tool:
        return 5;
    case TargetKind::Box:
        return 8;
    case TargetKind::Cell:
        return 10;
    case TargetKind::MenuToggle:
        return restless ? 3 : 1.5;
    case TargetKind::MenuItem:
        // Only there while the menu is open.
        return 4;
    // Close to zero while the monkey is settled; weightOf() replaces the weights of these two once
    // it is restless.
    case TargetKind::NextRoom:
    case TargetKind::Leave:
        return 0.1;
    case TargetKind::Start:
        return 8;
    case TargetKind::Picture:
        return 1;
    }
    return 1;
}

struct Place {
    int number = kNoPlace;
    GameScene* roomHost = nullptr;
};

// Looks at the scene's direct children only. A GameScene decides the matter at once, while a
// StartScene is remembered and the search goes on, so a room wins if both are present.
Place placeOf(engine::Scene* scene)
{
    Place place;
    if (!scene) {
        return place;
    }
    for (engine::Node* child : scene->getChildren()) {
        if (auto* roomHost = dynamic_cast<GameScene*>(child)) {
            return { static_cast<int>(GameScene::_houseIndex), roomHost };
        }
        if (dynamic_cast<StartScene*>(child)) {
            place.number = kStartScreen;
        }
    }
    return place;
}

} // namespace

// The seed is read from options_ since options has been moved from by then; options_ must
// therefore be declared before random_ in the class.
Monkey::Monkey(host::HeadlessHost& host, MonkeyOptions options)
    : host_(host)
    , options_(std::move(options))
    , random_(options_.seed)
{
    if (!options_.scriptPath.empty()) {
        script_ = std::make_unique<host::ScriptRecorder>(options_.scriptPath);
    }
}

MonkeyResult Monkey::run()
{
    auto& events = engine::EventDispatcher::getInstance();
    claims_ = events.getClaimedTouchCount();
    lastClaimTime_ = host_.getTime();
    // Past the time limit the loop still drains the queue, so a gesture in progress gets its
    // release; a failure ends the loop at once.
    while (result_.failure.empty() && (host_.getTime() < options_.seconds || !pending_.empty())) {
        if (pending_.empty()) {
            planNext();
        }
        deliverDue();
        host_.stepFrame();
        observe();
    }
    if (script_) {
        script_->quit(host_.getNextFrameTime());
    }
    host_.stepFrame();
    result_.seconds = host_.getTime();
    result_.memory = growth_.summary();
    return result_;
}

void Monkey::fail(const std::string& message)
{
    if (result_.failure.empty()) {
        char at[80];
        std::snprintf(at, sizeof at, "at %.3f s (frame %llu): ", host_.getTime(),
            static_cast<unsigned long long>(host_.getFrame()));
        result_.failure = at + message;
    }
}

// Starts from the frame about to be stepped plus a pause of 0 to 20 frames. The single roll splits
// into 1.5 % back key, 1 % trip to the background, 1 % banner and 96.5 % gestures.
void Monkey::planNext()
{
    lastPlannedFrame_ = host_.getFrame() + 1 + frames(0, 20);
    const auto targets = findMonkeyTargets(host_.getRunningScene(), host_.getWindowSize());
    // With stuckSeconds at 20, more than ten seconds without a claimed touch switch to probes,
    // which leaves the other half for a probe to be taken before observe() fails the run.
    if (host_.getTime() - lastClaimTime_ > options_.stuckSeconds / 2) {
        planProbe(targets);
        return;
    }
    const double roll = uniform(0, 1);
    if (roll < 0.015) {
        plan(InputKind::BackKey, 0);
    } else if (roll < 0.025) {
        plan(InputKind::Background, 0);
        plan(InputKind::Foreground, frames(10, 180));
    } else if (roll < 0.035) {
        plan(InputKind::Banner, 0);
    } else {
        planGesture(targets);
    }
    ++result_.gestures;
}

// The value of shape splits into presses below 0.6, strokes below 0.88 and sideways swipes above.
// Half the time a targeted item cell forces shape to 0, so it gets a short tap with probability
// 0.5 + 0.5 * 0.45 = 0.725.
void Monkey::planGesture(const std::vector<MonkeyTarget>& targets)
{
    const MonkeyTarget* target = chance(0.08) ? nullptr : pickTarget(targets);
    const engine::Vec2 from = target ? pointIn(target->box) : anyPoint();
    // Item icons are mostly tapped, as their lists ask.
    const double shape = target && target->kind == TargetKind::Cell && chance(0.5) ? 0 : uniform(0, 1);
    if (shape < 0.6) {
        const unsigned hold = shape < 0.45 ? frames(1, 8) : frames(15, 90);
        planPress(from, hold, maybeSecondFinger(targets, hold));
    } else if (shape < 0.88) {
        const engine::Size window = host_.getWindowSize();
        const MonkeyTarget* other = pickTarget(targets);
        engine::Vec2 to;
        if (chance(0.4)) {
            // Where the girl stands in every room.
            to = pointIn(
                engine::Rect(window.width * 0.25f, window.height * 0.3f, window.width * 0.5f, window.height * 0.5f));
        } else {
            to = other && chance(0.35) ? pointIn(other->box) : anyPoint();
        }
        const unsigned moveFrames = frames(6, 90);
        planStroke(from, to, chance(0.5) ? frames(0, 20) : 0, moveFrames, chance(0.05),
            maybeSecondFinger(targets, moveFrames));
    } else {
        // Mostly one way during a visit, so that the shelf's far pages come up too.
        const bool leftwards = chance(0.8) == swipeLeftwards_;
        const float sideways = float(uniform(150, 600)) * (leftwards ? -1.f : 1.f);
        planStroke(from, from + engine::Vec2(sideways, float(uniform(-30, 30))), 0, frames(3, 15), false, {});
    }
}

// Both times count in frames of the first finger's gesture, and gestureFrames must be at least 1
// for the draws to be valid. upAt is later than downAt and may lie beyond the first finger's
// release, in which case the planners queue the second release after it.
std::optional<Monkey::SecondFinger> Monkey::maybeSecondFinger(
    const std::vector<MonkeyTarget>& targets, unsigned gestureFrames)
{
    if (!chance(0.12)) {
        return std::nullopt;
    }
    const engine::Size window = host_.getWindowSize();
    const MonkeyTarget* target = chance(0.6) ? pickTarget(targets) : nullptr;
    SecondFinger second;
    second.point = target
        ? pointIn(target->box)
        : pointIn(engine::Rect(window.width * 0.25f, window.height * 0.3f, window.width * 0.5f, window.height * 0.5f));
    second.downAt = frames(1, gestureFrames);
    second.upAt = second.downAt + frames(1, gestureFrames + 10);
    return second;
}

void Monkey::planPress(engine::Vec2 point, unsigned holdFrames, const std::optional<SecondFinger>& second)
{
    planTouch(engine::TouchPhase::Began, 0, point);
    bool secondDown = false;
    for (unsigned frame = 1; frame <= holdFrames; ++frame) {
        lastPlannedFrame_ += 1;
        planSecondFinger(second, frame, secondDown);
    }
    planTouch(engine::TouchPhase::Ended, 0, point);
    // Still down means upAt lies beyond holdFrames, so the unsigned subtraction cannot wrap. With
    // a hold of 5 frames and upAt 9, the first finger lifts at frame 5 and the second 9 - 5 = 4
    // frames later.
    if (secondDown) {
        planTouch(engine::TouchPhase::Ended, second->upAt - holdFrames, second->point, kSecondFinger);
    }
}

// Queues with a delay of 0, because the caller has already advanced lastPlannedFrame_ to this
// frame. Through down the caller learns whether a release is still owed.
void Monkey::planSecondFinger(const std::optional<SecondFinger>& second, unsigned frame, bool& down)
{
    if (!second) {
        return;
    }
    if (frame == second->downAt) {
        planTouch(engine::TouchPhase::Began, 0, second->point, kSecondFinger);
        down = true;
    }
    if (down && frame == second->upAt) {
        planTouch(engine::TouchPhase::Ended, 0, second->point, kSecondFinger);
        down = false;
    }
}

void Monkey::planProbe(const std::vector<MonkeyTarget>& targets)
{
    // A tap that a healthy game always takes: the menu toggle in a room, the start button, else the middle.
    const auto probe = std::find_if(targets.begin(), targets.end(), [](const MonkeyTarget& target) {
        return target.kind == TargetKind::MenuToggle || target.kind == TargetKind::Start;
    });
    const engine::Size window = host_.getWindowSize();
    const engine::Vec2 point
        = probe != targets.end() ? pointIn(probe->box) : engine::Vec2(window.width / 2, window.height / 2);
    planTouch(engine::TouchPhase::Began, 0, point);
    planTouch(engine::TouchPhase::Ended, 2, point);
}

void Monkey::planStroke(engine::Vec2 from, engine::Vec2 to, unsigned holdFrames, unsigned moveFrames, bool cancel,
    const std::optional<SecondFinger>& second)
{
    const engine::Size window = host_.getWindowSize();
    to.x = std::clamp(to.x, 0.f, window.width - 1);
    to.y = std::clamp(to.y, 0.f, window.height - 1);
    // Now and then the phone interrupts a stroke: a call sends the game to the background, which cancels the
    // touch, or a banner shows or the back key is pressed while the finger stays down.
    const unsigned interruptAt = chance(0.08) ? frames(1, moveFrames) : 0;
    const double interruption = uniform(0, 1);
    planTouch(engine::TouchPhase::Began, 0, from);
    lastPlannedFrame_ += holdFrames;
    bool secondDown = false;
    for (unsigned step = 1; step <= moveFrames; ++step) {
        const float done = float(step) / float(moveFrames);
        engine::Vec2 point = from + (to - from) * done;
        // The shake leaves out the last step, so the final move lands exactly on the end point,
        // where the finger is then lifted.
        if (step < moveFrames) {
            point = point + engine::Vec2(float(uniform(-4, 4)), float(uniform(-4, 4)));
        }
        planTouch(engine::TouchPhase::Moved, 1, point);
        planSecondFinger(second, step, secondDown);
        if (step != interruptAt) {
            continue;
        }
        // The cancels follow the background in the same frame, and the queue keeps that order. The
        // return skips the releases below, since the fingers that were down have been cancelled
        // here.
        if (interruption < 0.5) {
            plan(InputKind::Background, 0);
            planTouch(engine::TouchPhase::Cancelled, 0, point);
            if (secondDown) {
                planTouch(engine::TouchPhase::Cancelled, 0, second->point, kSecondFinger);
            }
            plan(InputKind::Foreground, frames(10, 120));
            return;
        }
        plan(interruption < 0.75 ? InputKind::Banner : InputKind::BackKey, 0);
    }
    planTouch(cancel ? engine::TouchPhase::Cancelled : engine::TouchPhase::Ended, 0, to);
    if (secondDown) {
        planTouch(engine::TouchPhase::Ended, second->upAt - moveFrames, second->point, kSecondFinger);
    }
}

// The delay counts from the input queued before, so frame numbers in the queue do not decrease.
// deliverDue() relies on that when it looks at the front alone.
void Monkey::planTouch(engine::TouchPhase phase, unsigned afterFrames, engine::Vec2 point, int finger)
{
    lastPlannedFrame_ += afterFrames;
    pending_.push_back({ lastPlannedFrame_, InputKind::Touch, phase, point, finger });
}

void Monkey::plan(InputKind kind, unsigned afterFrames)
{
    lastPlannedFrame_ += afterFrames;
    pending_.push_back({ lastPlannedFrame_, kind, engine::TouchPhase::Began, {}, 0 });
}

// Runs before the step: with the host at frame 41 it hands over everything planned up to frame 42.
// Inputs delivered together share one script time and are recorded in the order the host got them.
void Monkey::deliverDue()
{
    const uint64_t next = host_.getFrame() + 1;
    const double at = host_.getNextFrameTime();
    while (!pending_.empty() && pending_.front().frame <= next) {
        const Input input = pending_.front();
        pending_.pop_front();
        switch (input.kind) {
        case InputKind::Touch:
            host_.touch(input.phase, input.point, input.finger);
            if (script_) {
                script_->touch(input.phase, at, input.point, input.finger);
            }
            break;
        case InputKind::BackKey:
            host_.pressKey(engine::KeyCode::Back);
            if (script_) {
                script_->key(at, "back");
            }
            break;
        case InputKind::Background:
            host_.enterBackground();
            if (script_) {
                script_->background(at);
            }
            break;
        case InputKind::Foreground:
            host_.enterForeground();
            if (script_) {
                script_->foreground(at);
            }
            break;
        case InputKind::Banner:
            host_.reportBanner();
            if (script_) {
                script_->banner(at);
            }
            break;
        }
    }
}

void Monkey::observe()
{
    const double now = host_.getTime();
    const uint64_t claims = engine::EventDispatcher::getInstance().getClaimedTouchCount();
    if (claims != claims_) {
        claims_ = claims;
        lastClaimTime_ = now;
    } else if (now - lastClaimTime_ >= options_.stuckSeconds) {
        fail("no touch taken for " + std::to_string(int(options_.stuckSeconds)) + " s");
    }

    const Place place = placeOf(host_.getRunningScene());
    // A room in the scene with isMenuTouch off counts as a switch under way; a negative
    // switchSince_ means none is. The clock starts at the first such frame and is not renewed by
    // the following ones.
    if (place.roomHost && !GameOther::isMenuTouch) {
        if (switchSince_ < 0) {
            switchSince_ = now;
        } else if (now - switchSince_ >= options_.stuckSeconds) {
            fail("the room switch to room " + std::to_string(place.number) + " has not finished");
        }
    } else {
        switchSince_ = -1;
    }

    // A visit begins when a place is ready for the player: the start screen at once, a room once its new
    // controller has entered the scene (which ends the switch).
    const bool ready = place.number == kStartScreen
        || (place.roomHost && place.roomHost->getChildByTag(GameScene::kControllerTag) && GameOther::isMenuTouch);
    // Counts the change to ready, not each ready frame. Entering the same room again counts too,
    // provided a frame in between was not ready.
    if (ready && (!placeReady_ || place.number != place_)) {
        ++result_.visits[place.number];
        const std::string growth = growth_.addVisit(place.number, MemorySample::take());
        if (!growth.empty()) {
            fail("memory grows from visit to visit: " + growth);
        }
        restlessAfter_ = now + uniform(4, 20);
        swipeLeftwards_ = chance(0.5);
    }
    place_ = place.number;
    placeReady_ = ready;
}

// Draws in proportion to the weights: with 5, 8 and 1 a roll of 9 becomes 4, then -4, and picks
// the second. Returns null for an empty list, otherwise a pointer into targets, which is valid as
// long as that vector is unchanged.
const MonkeyTarget* Monkey::pickTarget(const std::vector<MonkeyTarget>& targets)
{
    double total = 0;
    for (const MonkeyTarget& target : targets) {
        total += weightOf(target);
    }
    double roll = uniform(0, total);
    for (const MonkeyTarget& target : targets) {
        roll -= weightOf(target);
        if (roll <= 0) {
            return &target;
        }
    }
    return targets.empty() ? nullptr : &targets.back();
}

double Monkey::weightOf(const MonkeyTarget& target) const
{
    const bool restless = host_.getTime() >= restlessAfter_;
    const bool leaving = target.kind == TargetKind::NextRoom || target.kind == TargetKind::Leave;
    if (!restless || !leaving) {
        return kindWeight(target.kind, restless);
    }
    // Towards the room seen least, so that a short run sees every room: forward by the next arrow, back by the
    // previous one or home.
    const auto position = [](int room) { return std::find(kPlayOrder.begin(), kPlayOrder.end(), room); };
    const auto visits = [this](int room) {
        const auto found = result_.visits.find(room);
        return found == result_.visits.end() ? 0 : found->second;
    };
    const int fewest = *std::min_element(
        kPlayOrder.begin(), kPlayOrder.end(), [&](int left, int right) { return visits(left) < visits(right); });
    // From room 1 in the order 2, 1, 3, 4, a least seen room 4 lies ahead and gives the next arrow
    // 15 against 2 for leaving; a least seen room 2 lies behind and turns that round. On a tie
    // min_element takes the earliest room in the order.
    const bool forward = fewest == place_ || position(fewest) > position(place_);
    return (target.kind == TargetKind::NextRoom) == forward ? 15 : 2;
}

// A box that starts at x 100 with width 200 gives an x between 140 and 260.
engine::Vec2 Monkey::pointIn(const engine::Rect& box)
{
    // The inner part of the box, where a picture is most likely opaque.
    return { float(box.getMinX() + box.size.width * uniform(0.2, 0.8)),
        float(box.getMinY() + box.size.height * uniform(0.2, 0.8)) };
}

engine::Vec2 Monkey::anyPoint()
{
    const engine::Size window = host_.getWindowSize();
    return { float(uniform(0, window.width - 1)), float(uniform(0, window.height - 1)) };
}

double Monkey::uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

// Both ends are included, and low must not exceed high.
unsigned Monkey::frames(unsigned low, unsigned high)
{
    return std::uniform_int_distribution<unsigned>(low, high)(random_);
}

bool Monkey::chance(double probability) { return uniform(0, 1) < probability; }
