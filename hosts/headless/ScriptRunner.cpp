/*
 * Drives a headless host through a script, frame by frame. run() repeats playFrame() until
 * isFinished(); each playFrame() takes the events now due, plays input before the host steps and
 * holds shots, dumps and quit until after it. next_ marks how far the script has been played and
 * carries over between frames. The first event that fails stops everything, with a message that
 * names the script and the line.
 */
#include "hosts/headless/ScriptRunner.h"

#include "engine/base/FrameTime.h"
#include "hosts/common/AssetFolder.h"
#include "hosts/common/GameStarter.h"
#include "hosts/common/MessageQuote.h"
#include "hosts/headless/HeadlessHost.h"

#include <cstdio>

namespace host {
namespace {

bool isPlayedAfterFrame(ScriptEvent::Kind kind)
{
    return kind == ScriptEvent::Kind::Shot || kind == ScriptEvent::Kind::Dump || kind == ScriptEvent::Kind::Quit;
}

std::string notFound(const TouchTarget& target)
{
    const std::string described = clipForMessage(describeTarget(target));
    return target.kind == TouchTarget::Kind::Texture ? "no visible node shows " + described : "no node at " + described;
}

} // namespace

ScriptRunner::ScriptRunner(HeadlessHost& host, const Script& script, std::string scriptName)
    : host_(host)
    , script_(script)
    , scriptName_(std::move(scriptName))
{
}

std::string ScriptRunner::failure(const ScriptEvent& event, const std::string& message) const
{
    return scriptName_ + ":" + std::to_string(event.line) + ": " + message;
}

// Targets are resolved at the moment the event plays, so a node must exist by then, before this
// frame's update has run.
bool ScriptRunner::playBeforeFrame(const ScriptEvent& event, std::string& error)
{
    switch (event.kind) {
    case ScriptEvent::Kind::Touch: {
        const auto point = host_.resolve(event.target, event.touchId);
        if (!point) {
            error = failure(event, notFound(event.target));
            return false;
        }
        host_.touch(event.phase, *point, event.touchId);
        return true;
    }
    case ScriptEvent::Kind::Drag: {
        const auto from = host_.resolve(event.target);
        const auto to = host_.resolve(event.to);
        if (!from || !to) {
            // Names the end that was not found; when both are missing, the start is reported.
            error = failure(event, notFound(from ? event.to : event.target));
            return false;
        }
        host_.drag(*from, *to, event.seconds, event.touchId);
        return true;
    }
    case ScriptEvent::Kind::Key:
        host_.pressKey(event.key);
        return true;
    case ScriptEvent::Kind::Background:
        host_.enterBackground();
        return true;
    case ScriptEvent::Kind::Foreground:
        host_.enterForeground();
        return true;
    case ScriptEvent::Kind::Banner:
        host_.reportBanner();
        return true;
    // playFrame() sends these kinds to playAfterFrame() instead; they are listed so that the
    // switch covers them without a default.
    case ScriptEvent::Kind::Shot:
    case ScriptEvent::Kind::Dump:
    case ScriptEvent::Kind::Quit:
        break;
    }
    return true;
}

bool ScriptRunner::playAfterFrame(const ScriptEvent& event, std::string& error)
{
    switch (event.kind) {
    case ScriptEvent::Kind::Shot:
    case ScriptEvent::Kind::Dump: {
        const bool isShot = event.kind == ScriptEvent::Kind::Shot;
        std::string why;
        if (!(isShot ? host_.writeShot(event.file, why) : host_.writeDump(event.file, why))) {
            error = failure(event,
                std::string("cannot write the ") + (isShot ? "shot " : "dump ") + quoteForMessage(event.file) + ": "
                    + why);
            return false;
        }
        // Recorded only after a successful write, so runHeadless() lists no file that failed.
        written_.push_back(event.file);
        return true;
    }
    case ScriptEvent::Kind::Quit:
        quit_ = true;
        return true;
    default:
        return true;
    }
}

bool ScriptRunner::isFinished() const
{
    // Quit ends the run at once, even during a drag. Otherwise a drag still under way keeps it
    // going, and the clock must pass the last event by a second: with the last event at 2.0, the
    // run ends once the time reaches 3.0, give or take the epsilon.
    return quit_
        || (next_ == script_.getEvents().size() && !host_.isDragging()
            && host_.getTime() + engine::kTimeEpsilon >= script_.getLastEventTime() + 1.0);
}

bool ScriptRunner::playFrame(std::string& error)
{
    const auto& events = script_.getEvents();
    // The epsilon lets an event at 0.5 play in a frame whose time came out a hair below 0.5
    // through rounding, not one frame late.
    const double frameTime = host_.getNextFrameTime() + engine::kTimeEpsilon;
    afterFrame_.clear();
    // Stops at the first event not yet due, so an earlier time placed behind a later one would
    // have to wait for it. Events sharing a frame keep their script order within each of the two
    // groups.
    for (; next_ < events.size() && events[next_].at <= frameTime; ++next_) {
        if (isPlayedAfterFrame(events[next_].kind)) {
            afterFrame_.push_back(&events[next_]);
        } else if (!playBeforeFrame(events[next_], error)) {
            // Returns before the host steps, and next_ still points at the failed event.
            return false;
        }
    }
    host_.stepFrame();
    // Quit only sets a flag that is read between frames, so a dump that follows it in the same
    // frame is still written.
    for (const ScriptEvent* event : afterFrame_) {
        if (!playAfterFrame(*event, error)) {
            return false;
        }
    }
    return true;
}

bool ScriptRunner::run(std::string& error)
{
    while (!isFinished()) {
        if (!playFrame(error)) {
            return false;
        }
    }
    return true;
}

int runHeadless(const HostOptions& options, const std::string& scriptPath)
{
    ScriptError scriptError;
    const auto script = Script::load(scriptPath, scriptError);
    if (!script) {
        std::fprintf(stderr, "%s:%zu: %s\n", scriptPath.c_str(), scriptError.line, scriptError.message.c_str());
        return 1;
    }
    const auto assets = findAssetFolder(options.assetDir);
    if (!assets) {
        std::fprintf(stderr, "no asset folder %s\n", options.assetDir.c_str());
        return 1;
    }
    HeadlessHost host(options, *assets, makeGameStarter(options.demo), true);
    host.launch();
    // The runner keeps references to the host and the script, so both must outlive it; as earlier
    // locals they do.
    ScriptRunner runner(host, *script, scriptPath);
    std::string error;
    const bool played = runner.run(error);
    // Listed before the result is looked at, so files written ahead of a failure are reported too.
    for (const std::string& file : runner.getWrittenFiles()) {
        std::printf("wrote %s\n", file.c_str());
    }
    if (!played) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace host
