#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

/// The game's one gate to sound: background music and effects, by file names that engine::FileUtils resolves.
/// A request for a missing file writes one line "AUDIO: cannot find NAME" and is otherwise handed on like any
/// other (the backend plays nothing for it); its effect id is valid, so stopping it is harmless.
/// Until a host sets a backend, a RecordingAudioBackend stands in (silent).
class AudioEngine {
public:
    /// The current engine's audio (engine::Engine owns it).
    static AudioEngine& getInstance();

    AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    /// Takes ownership; null puts back a silent recording backend. Hosts that shut their platform's audio
    /// down themselves set null first.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& getBackend() { return *backend_; }

    void preloadBackgroundMusic(const std::string& file);
    /// Replaces any music that plays.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;

    void preloadEffect(const std::string& file);
    /// Gain 0..1, pan -1..1; returns the effect's id (never 0).
    unsigned playEffect(
        const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();

private:
    SoundFile resolve(const std::string& file) const;

    std::unique_ptr<AudioBackend> backend_;
};

} // namespace engine
