#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/base/RecentEntries.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class JsonWriter;

/// A silent backend that keeps the state of the music and of every effect, and a log of every call with its
/// game time, for the headless host's state dump and for tests.
/// A sound played once ends when its length has passed on the clock (the length of a WAV or MP3 file is read
/// from it); one whose length cannot be read (missing or unknown file) ends at once. Looped sounds play until
/// stopped. Engine thread only.
class RecordingAudioBackend : public AudioBackend {
public:
    /// Game time in seconds.
    using Clock = std::function<double()>;

    struct Music {
        std::string file; ///< "" before any music was played
        PlayState state = PlayState::Stopped;
        bool loop = false;
    };
    struct Effect {
        unsigned id = 0;
        std::string file;
        bool loop = false;
        PlayState state = PlayState::Stopped;
    };
    struct Call {
        double at = 0;
        std::string call; ///< the AudioEngine operation, "playEffect"
        std::string file; ///< the sound it concerns, "" for none
        unsigned id = 0; ///< the effect it concerns, 0 for none
        std::optional<bool> loop; ///< only for the play calls
    };

    /// Without a clock every call happens at time 0.
    explicit RecordingAudioBackend(Clock clock = {});
    void setClock(Clock clock);

    /// The music as it is now.
    Music getMusic() const;
    /// The effects still playing or paused, by id.
    std::vector<Effect> getEffects() const;
    /// Stopped for unknown ids and for effects that ended.
    PlayState getEffectState(unsigned id) const;
    /// The last calls (RecentEntries::kDefaultCapacity of them), in order.
    const std::deque<Call>& getCalls() const { return calls_.entries(); }
    /// How many older calls are no longer kept.
    uint64_t getDroppedCalls() const { return calls_.dropped(); }

    /// The dump's "audio" value: {"music":{"file","state"},"effects":[{"id","file","loop","state"}],
    /// "calls":[{"at","call","file"} plus "id" for effect calls and "loop" for play calls]}, and "callsDropped"
    /// once older calls were dropped.
    void writeJson(JsonWriter& writer) const;
    std::string toJson() const;

    void preloadBackgroundMusic(const SoundFile& file) override;
    void playBackgroundMusic(const SoundFile& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    void preloadEffect(const SoundFile& file) override;
    unsigned playEffect(const SoundFile& file, const EffectOptions& options) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;

private:
    // One sound's course in game time: a playing sound played once ends at endsAt; a paused one keeps
    // what is left of it.
    struct Playback {
        std::string file;
        bool loop = false;
        PlayState state = PlayState::Stopped;
        double endsAt = 0;
        double remaining = 0;

        PlayState stateAt(double now) const;
        void start(double now, double length);
        void pause(double now);
        void resume(double now);
    };

    double now() const;
    double lengthOf(const SoundFile& file);
    void record(const char* call, const std::string& file, unsigned id = 0, std::optional<bool> loop = {});
    void forgetEndedEffects();

    Clock clock_;
    Playback music_;
    std::map<unsigned, Playback> effects_;
    unsigned nextEffectId_ = 1;
    RecentEntries<Call> calls_;
    std::unordered_map<std::string, double> lengths_;
};

} // namespace engine
