/*
 * Keeps account of what would be playing, without making a sound, and logs each request with its
 * time. No timer ends a sound: a play stores the moment it will end on the given clock, and
 * queries compare that moment with the present, so the stored state may still read Playing after
 * the end. Music has one slot, which a new play overwrites; effects live in a map by id, whose
 * ended entries are swept when effects are next played, paused or resumed. The JSON dump joins the
 * current state with the log.
 */
#include "engine/audio/RecordingAudioBackend.h"

#include "engine/audio/SoundDuration.h"
#include "engine/base/FrameTime.h"
#include "engine/base/JsonWriter.h"

namespace engine {

PlayState RecordingAudioBackend::Playback::stateAt(double now) const
{
    // A looping sound never ends by time, and one due to end within kTimeEpsilon counts as ended.
    if (state == PlayState::Playing && !loop && endsAt <= now + kTimeEpsilon) {
        return PlayState::Stopped;
    }
    return state;
}

void RecordingAudioBackend::Playback::start(double now, double length)
{
    state = PlayState::Playing;
    endsAt = now + length;
    remaining = 0;
}

void RecordingAudioBackend::Playback::pause(double now)
{
    if (stateAt(now) == PlayState::Playing) {
        state = PlayState::Paused;
        // Started at 10 with length 3, endsAt is 13; paused at 11, remaining is 2; resumed at 20,
        // endsAt becomes 22. For a loop the value has no meaning, since stateAt ignores endsAt
        // then.
        remaining = endsAt - now;
    }
}

void RecordingAudioBackend::Playback::resume(double now)
{
    if (state == PlayState::Paused) {
        state = PlayState::Playing;
        endsAt = now + remaining;
    }
}

RecordingAudioBackend::RecordingAudioBackend(Clock clock)
    : clock_(std::move(clock))
{
}

void RecordingAudioBackend::setClock(Clock clock) { clock_ = std::move(clock); }

// Without a clock, time stands still at 0, so a sound longer than kTimeEpsilon plays until it is
// stopped or replaced.
double RecordingAudioBackend::now() const { return clock_ ? clock_() : 0.0; }

double RecordingAudioBackend::lengthOf(const SoundFile& file)
{
    if (file.path.empty()) {
        return 0;
    }
    const auto known = lengths_.find(file.path);
    if (known != lengths_.end()) {
        return known->second;
    }
    // A length that cannot be found becomes 0 and is remembered too, so the file is not examined
    // again.
    const double length = soundFileDuration(file.path).value_or(0);
    lengths_.emplace(file.path, length);
    return length;
}

void RecordingAudioBackend::record(const char* call, const std::string& file, unsigned id, std::optional<bool> loop)
{
    calls_.push({ now(), call, file, id, loop });
}

void RecordingAudioBackend::forgetEndedEffects()
{
    const double time = now();
    std::erase_if(effects_, [time](const auto& entry) { return entry.second.stateAt(time) == PlayState::Stopped; });
}

RecordingAudioBackend::Music RecordingAudioBackend::getMusic() const
{
    return { music_.file, music_.stateAt(now()), music_.loop };
}

std::vector<RecordingAudioBackend::Effect> RecordingAudioBackend::getEffects() const
{
    const double time = now();
    std::vector<Effect> effects;
    for (const auto& [id, playback] : effects_) {
        const PlayState state = playback.stateAt(time);
        // Ended effects stay in the map until the next sweep, so they are filtered out here.
        if (state != PlayState::Stopped) {
            effects.push_back({ id, playback.file, playback.loop, state });
        }
    }
    return effects;
}

PlayState RecordingAudioBackend::getEffectState(unsigned id) const
{
    const auto found = effects_.find(id);
    return found == effects_.end() ? PlayState::Stopped : found->second.stateAt(now());
}

void RecordingAudioBackend::preloadBackgroundMusic(const SoundFile& file)
{
    record("preloadBackgroundMusic", file.name);
}

void RecordingAudioBackend::playBackgroundMusic(const SoundFile& file, bool loop)
{
    record("playBackgroundMusic", file.name, 0, loop);
    music_.file = file.name;
    music_.loop = loop;
    // A missing file has length 0 and so counts as ended at once, unless it loops: then it is
    // treated as playing like any other loop.
    music_.start(now(), loop ? 0 : lengthOf(file));
}

void RecordingAudioBackend::pauseBackgroundMusic()
{
    record("pauseBackgroundMusic", music_.file);
    music_.pause(now());
}

void RecordingAudioBackend::resumeBackgroundMusic()
{
    record("resumeBackgroundMusic", music_.file);
    music_.resume(now());
}

void RecordingAudioBackend::stopBackgroundMusic()
{
    record("stopBackgroundMusic", music_.file);
    // The file and loop flag are kept, so getMusic still names the last music; a later resume does
    // nothing because the state is not Paused.
    music_.state = PlayState::Stopped;
}

bool RecordingAudioBackend::isBackgroundMusicPlaying() const { return music_.stateAt(now()) == PlayState::Playing; }

void RecordingAudioBackend::preloadEffect(const SoundFile& file) { record("preloadEffect", file.name); }

unsigned RecordingAudioBackend::playEffect(const SoundFile& file, const EffectOptions& options)
{
    forgetEndedEffects();
    const unsigned id = nextEffectId_++;
    // Skips 0 when the counter wraps, because 0 marks a call without an effect id in the log.
    if (nextEffectId_ == 0) {
        nextEffectId_ = 1;
    }
    record("playEffect", file.name, id, options.loop);
    Playback& playback = effects_[id];
    playback.file = file.name;
    playback.loop = options.loop;
    playback.start(now(), options.loop ? 0 : lengthOf(file));
    return id;
}

void RecordingAudioBackend::stopEffect(unsigned id)
{
    const auto found = effects_.find(id);
    // The name must be taken before the erase; an unknown id is logged with an empty name.
    record("stopEffect", found == effects_.end() ? std::string() : found->second.file, id);
    if (found != effects_.end()) {
        effects_.erase(found);
    }
}

void RecordingAudioBackend::pauseAllEffects()
{
    record("pauseAllEffects", "");
    forgetEndedEffects();
    for (auto& entry : effects_) {
        entry.second.pause(now());
    }
}

void RecordingAudioBackend::resumeAllEffects()
{
    record("resumeAllEffects", "");
    forgetEndedEffects();
    for (auto& entry : effects_) {
        entry.second.resume(now());
    }
}

void RecordingAudioBackend::stopAllEffects()
{
    record("stopAllEffects", "");
    effects_.clear();
}

void RecordingAudioBackend::writeJson(JsonWriter& writer) const
{
    const Music music = getMusic();
    writer.beginObject();
    writer.key("music").beginObject();
    writer.key("file").value(music.file).key("state").value(playStateName(music.state)).key("loop").value(music.loop);
    writer.endObject();

    writer.key("effects").beginArray();
    for (const Effect& effect : getEffects()) {
        writer.beginObject()
            .key("id")
            .value(effect.id)
            .key("file")
            .value(effect.file)
            .key("loop")
            .value(effect.loop)
            .key("state")
            .value(playStateName(effect.state))
            .endObject();
    }
    writer.endArray();

    writer.key("calls").beginArray();
    for (const Call& call : calls_.entries()) {
        writer.beginObject().key("at").value(call.at).key("call").value(call.call).key("file").value(call.file);
        if (call.id != 0) {
            writer.key("id").value(call.id);
        }
        // Tests whether a loop flag was recorded, not its value, so false is written too.
        if (call.loop) {
            writer.key("loop").value(*call.loop);
        }
        writer.endObject();
    }
    writer.endArray();
    if (calls_.dropped() != 0) {
        writer.key("callsDropped").value(calls_.dropped());
    }
    writer.endObject();
}

std::string RecordingAudioBackend::toJson() const
{
    JsonWriter writer;
    writeJson(writer);
    return writer.str();
}

} // namespace engine
