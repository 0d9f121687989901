#pragma once

#include "engine/audio/AudioBackend.h"

#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music; // NOLINT(bugprone-reserved-identifier): SDL_mixer's own name

namespace engine {

/// The desktop's audio through SDL2_mixer: MP3 and WAV music and effects. The device opens with the first
/// sound; when none can be opened (no sound card, as in CI) one line is logged and everything goes on
/// silently, ids included. Pitch is not supported and ignored. Destroy it before SDL_Quit.
class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    /// Whether a device is open; false before the first sound and when none is available.
    bool hasDevice() const { return device_ == Device::Open; }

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
    enum class Device { Unopened, Open, Unavailable };

    bool openDevice();
    Mix_Music* musicFor(const SoundFile& file);
    Mix_Chunk* chunkFor(const SoundFile& file);

    Device device_ = Device::Unopened;
    // By path; a file that failed to load stays as null so that it is reported once.
    std::unordered_map<std::string, Mix_Music*> music_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    PlayState musicState_ = PlayState::Stopped;
    // The id of the effect last started on each mixer channel.
    std::vector<unsigned> channelEffects_;
    unsigned nextEffectId_ = 1;
};

} // namespace engine
