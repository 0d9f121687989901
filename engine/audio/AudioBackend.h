#pragma once

#include <string>

namespace engine {

/// A sound as the game names it ("buttonup.mp3") and where it lies on disk ("" when no such file exists).
struct SoundFile {
    std::string name;
    std::string path;
};

/// How one effect is played. Gain 0..1, pan -1 (left) .. 1 (right), pitch 1 is the recorded speed.
struct EffectOptions {
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
};

enum class PlayState { Stopped, Playing, Paused };

/// "stopped", "playing" or "paused", as the state dump writes them.
const char* playStateName(PlayState state);

/// What actually makes (or records) the sound behind AudioEngine. Every request of the game reaches the
/// backend, also for missing files (empty path), so that a recording shows what the game asked for.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadBackgroundMusic(const SoundFile& file) = 0;
    /// Replaces any music that plays or is paused.
    virtual void playBackgroundMusic(const SoundFile& file, bool loop) = 0;
    virtual void pauseBackgroundMusic() = 0;
    /// Only paused music resumes; stopped music stays stopped.
    virtual void resumeBackgroundMusic() = 0;
    virtual void stopBackgroundMusic() = 0;
    /// True while music plays (not paused, not finished).
    virtual bool isBackgroundMusicPlaying() const = 0;

    virtual void preloadEffect(const SoundFile& file) = 0;
    /// A fresh id for every call, never 0, also when nothing can be heard.
    virtual unsigned playEffect(const SoundFile& file, const EffectOptions& options) = 0;
    /// Unknown or finished ids are ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
};

} // namespace engine
