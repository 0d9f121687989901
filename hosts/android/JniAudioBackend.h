#pragma once

#include "engine/audio/AudioBackend.h"

#include <jni.h>
#include <memory>

namespace engine {

class JniContext;

/// The audio on Android: every request goes to the static methods of the app's audio class (kAudioClassName),
/// which plays the music through one player and the effects through a sound pool. Each call carries the sound's
/// name as the game gave it, the unpacked file's path ("" when missing) and the engine's loop, pitch, pan and
/// gain; effect ids are the engine's. A missing class or method leaves the sound unplayed.
class JniAudioBackend : public AudioBackend {
public:
    static constexpr const char* kAudioClassName = "org/glimmerade/engine/GlimmeradeAudio";

    explicit JniAudioBackend(std::shared_ptr<JniContext> context);

    void preloadBackgroundMusic(const SoundFile& file) override;
    void playBackgroundMusic(const SoundFile& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;
    /// Asks the player: only it knows when music that does not loop has ended.
    bool isBackgroundMusicPlaying() const override;

    void preloadEffect(const SoundFile& file) override;
    unsigned playEffect(const SoundFile& file, const EffectOptions& options) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;

private:
    /// Calls a static void method of the audio class with the arguments in Java's types.
    template <typename... Arguments>
    void call(const char* method, const char* signature, const Arguments&... arguments) const;

    std::shared_ptr<JniContext> context_;
    unsigned lastEffectId_ = 0;
};

} // namespace engine
