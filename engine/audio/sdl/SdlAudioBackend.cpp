/*
 * Plays music and effects through SDL_mixer, opening the device lazily: musicFor and chunkFor call
 * openDevice and cache each decoded file by path until the destructor frees it. Control calls
 * reach the mixer only while device_ is Open, because the mixer is not initialised otherwise.
 * musicState_ holds what the game asked for and changes even in silence. channelEffects_ maps each
 * mixer channel to the effect id last started there, which is how stopEffect finds its channel.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kChannels = 32;

} // namespace

SdlAudioBackend::SdlAudioBackend() = default;

// Nothing needs undoing unless the device is Open, since openDevice cleans up after its own
// failures. Playback halts before the chunks and music are freed, and both are freed before the
// mixer closes.
SdlAudioBackend::~SdlAudioBackend()
{
    if (device_ != Device::Open) {
        return;
    }
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [path, chunk] : chunks_) {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
    for (auto& [path, music] : music_) {
        if (music) {
            Mix_FreeMusic(music);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::openDevice()
{
    if (device_ != Device::Unopened) {
        return device_ == Device::Open;
    }
    // Set before the attempts so that each early return leaves the failure recorded and later
    // sounds do not try again.
    device_ = Device::Unavailable;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        warn("AUDIO: no audio device (%s), sounds stay silent", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
        warn("AUDIO: no audio device (%s), sounds stay silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Not fatal: the device still opens and formats that need no MP3 decoder can play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        warn("AUDIO: no MP3 decoder (%s)", Mix_GetError());
    }
    // Sized by the number of channels the mixer really allocated, so an index here is a channel
    // number; 0 marks a channel without an effect.
    channelEffects_.assign(static_cast<size_t>(Mix_AllocateChannels(kChannels)), 0);
    device_ = Device::Open;
    return true;
}

Mix_Music* SdlAudioBackend::musicFor(const SoundFile& file)
{
    // Leaves before the cache is touched, so a file asked for without a device gets no entry.
    if (file.path.empty() || !openDevice()) {
        return nullptr;
    }
    auto [entry, isNew] = music_.try_emplace(file.path, nullptr);
    if (isNew) {
        entry->second = Mix_LoadMUS(file.path.c_str());
        if (!entry->second) {
            warn("AUDIO: cannot decode %s (%s)", file.name.c_str(), Mix_GetError());
        }
    }
    return entry->second;
}

Mix_Chunk* SdlAudioBackend::chunkFor(const SoundFile& file)
{
    if (file.path.empty() || !openDevice()) {
        return nullptr;
    }
    auto [entry, isNew] = chunks_.try_emplace(file.path, nullptr);
    if (isNew) {
        // The stream is closed here: SDL_mixer 2.6 leaks it when asked to close it after a failed decode.
        SDL_RWops* stream = SDL_RWFromFile(file.path.c_str(), "rb");
        if (stream) {
            entry->second = Mix_LoadWAV_RW(stream, 0);
            SDL_RWclose(stream);
        }
        if (!entry->second) {
            warn("AUDIO: cannot decode %s (%s)", file.name.c_str(), Mix_GetError());
        }
    }
    return entry->second;
}

void SdlAudioBackend::preloadBackgroundMusic(const SoundFile& file) { musicFor(file); }

void SdlAudioBackend::playBackgroundMusic(const SoundFile& file, bool loop)
{
    // Set before loading, so that pause, resume and isBackgroundMusicPlaying follow the request
    // even when nothing can be heard.
    musicState_ = PlayState::Playing;
    Mix_Music* music = musicFor(file);
    if (!music) {
        // A new track that cannot be loaded still ends the one before it.
        if (device_ == Device::Open) {
            Mix_HaltMusic();
        }
        return;
    }
    // -1 repeats the music until it is stopped, 0 plays it once.
    if (Mix_PlayMusic(music, loop ? -1 : 0) < 0) {
        warn("AUDIO: cannot play %s (%s)", file.name.c_str(), Mix_GetError());
        return;
    }
    // Music paused before keeps the mixer's pause flag across a new play.
    Mix_ResumeMusic();
}

void SdlAudioBackend::pauseBackgroundMusic()
{
    if (musicState_ == PlayState::Playing) {
        musicState_ = PlayState::Paused;
        if (device_ == Device::Open) {
            Mix_PauseMusic();
        }
    }
}

void SdlAudioBackend::resumeBackgroundMusic()
{
    if (musicState_ == PlayState::Paused) {
        musicState_ = PlayState::Playing;
        if (device_ == Device::Open) {
            Mix_ResumeMusic();
        }
    }
}

void SdlAudioBackend::stopBackgroundMusic()
{
    musicState_ = PlayState::Stopped;
    if (device_ == Device::Open) {
        Mix_HaltMusic();
    }
}

// With a device, music played once that has run out reports false although musicState_ is still
// Playing. The state check is needed too, because Mix_PlayingMusic also counts paused music.
bool SdlAudioBackend::isBackgroundMusicPlaying() const
{
    // Without a device the music's course is only what the game asked for.
    return musicState_ == PlayState::Playing && (device_ != Device::Open || Mix_PlayingMusic() != 0);
}

void SdlAudioBackend::preloadEffect(const SoundFile& file) { chunkFor(file); }

unsigned SdlAudioBackend::playEffect(const SoundFile& file, const EffectOptions& options)
{
    // Taken before loading, so the caller gets a nonzero id even for a sound that stays silent.
    // When the counter wraps round it skips 0, which means no effect.
    const unsigned id = nextEffectId_++;
    if (nextEffectId_ == 0) {
        nextEffectId_ = 1;
    }
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) {
        return id;
    }
    const int channel = Mix_PlayChannel(-1, chunk, options.loop ? -1 : 0);
    // Mix_PlayChannel gives -1 when no channel is free; the effect is then dropped and its id
    // matches no channel.
    if (channel < 0 || static_cast<size_t>(channel) >= channelEffects_.size()) {
        warn("AUDIO: cannot play %s (%s)", file.name.c_str(), Mix_GetError());
        return id;
    }
    // Replaces the id of the effect that ended here, so stopping that old id cannot cut off the
    // new sound.
    channelEffects_[static_cast<size_t>(channel)] = id;
    // Volume and panning belong to the channel and outlast a sound, so both are set on each play.
    // A gain of 0.5 gives 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(options.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    const float pan = std::clamp(options.pan, -1.0f, 1.0f);
    // Panning only lowers the far side: pan 0.5 gives left 0.5, rounded to 128, and right 1.5,
    // capped to 255. Pan 0 leaves both at 255.
    const auto side = [](float level) { return static_cast<Uint8>(std::lround(std::min(1.0f, level) * 255)); };
    Mix_SetPanning(channel, side(1.0f - pan), side(1.0f + pan));
    return id;
}

void SdlAudioBackend::stopEffect(unsigned id)
{
    // Without this check, 0 would match the first channel that has no effect.
    if (id == 0) {
        return;
    }
    const auto found = std::find(channelEffects_.begin(), channelEffects_.end(), id);
    if (found != channelEffects_.end()) {
        *found = 0;
        Mix_HaltChannel(static_cast<int>(found - channelEffects_.begin()));
    }
}

void SdlAudioBackend::pauseAllEffects()
{
    if (device_ == Device::Open) {
        Mix_Pause(-1);
    }
}

void SdlAudioBackend::resumeAllEffects()
{
    if (device_ == Device::Open) {
        Mix_Resume(-1);
    }
}

void SdlAudioBackend::stopAllEffects()
{
    // Forgets the ids as well, so a later stopEffect with one of them does nothing; the list is
    // empty before a device opens.
    std::fill(channelEffects_.begin(), channelEffects_.end(), 0);
    if (device_ == Device::Open) {
        Mix_HaltChannel(-1);
    }
}

} // namespace engine
