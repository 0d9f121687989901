/*
 * Forwards each sound request to the current backend, first turning a file name into a name and
 * path where the request has one. No playback state is kept here: what plays, and which ids are
 * valid, is known to the backend alone. Replacing the backend therefore drops that state, and ids
 * handed out before mean nothing to the new one.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

AudioEngine::AudioEngine()
    : backend_(std::make_unique<RecordingAudioBackend>())
{
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend)
{
    // The old backend goes first so that a device it holds is free for the new one.
    backend_.reset();
    // Null is never left in place, because the forwarding methods use backend_ without a check.
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

SoundFile AudioEngine::resolve(const std::string& file) const
{
    const FileUtils& files = FileUtils::getInstance();
    // Runs on every preload and play, so a missing file warns each time; the empty path tells the
    // backend there is nothing to read.
    if (!files.isFileExist(file)) {
        warn("AUDIO: cannot find %s", file.c_str());
        return { file, "" };
    }
    return { file, files.fullPathForFilename(file) };
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) { backend_->preloadBackgroundMusic(resolve(file)); }

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop)
{
    backend_->playBackgroundMusic(resolve(file), loop);
}

void AudioEngine::pauseBackgroundMusic() { backend_->pauseBackgroundMusic(); }

void AudioEngine::resumeBackgroundMusic() { backend_->resumeBackgroundMusic(); }

void AudioEngine::stopBackgroundMusic() { backend_->stopBackgroundMusic(); }

bool AudioEngine::isBackgroundMusicPlaying() const { return backend_->isBackgroundMusicPlaying(); }

void AudioEngine::preloadEffect(const std::string& file) { backend_->preloadEffect(resolve(file)); }

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain)
{
    return backend_->playEffect(resolve(file), { loop, pitch, pan, gain });
}

void AudioEngine::stopEffect(unsigned id) { backend_->stopEffect(id); }

void AudioEngine::pauseAllEffects() { backend_->pauseAllEffects(); }

void AudioEngine::resumeAllEffects() { backend_->resumeAllEffects(); }

void AudioEngine::stopAllEffects() { backend_->stopAllEffects(); }

} // namespace engine
