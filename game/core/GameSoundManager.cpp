/*
 * Puts one shared manager in front of the audio engine. IsPauseSound gates each start of music or
 * an effect, while stopping works in either state. Looping effects are kept in two lists in step,
 * loopNames_ and loopIds_, so that a name leads to the engine id needed to stop it. Going to the
 * background and back leaves the switch as it was.
 */
#include "game/core/GameSoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace {

GameSoundManager* instance = nullptr;

} // namespace

GameSoundManager* GameSoundManager::getInstance()
{
    if (!instance) {
        instance = new GameSoundManager();
    }
    return instance;
}

void GameSoundManager::refreshInstance()
{
    // Pointers taken from getInstance before this call dangle afterwards. Deleting null does
    // nothing, so no manager need exist yet.
    delete instance;
    instance = nullptr;
}

void GameSoundManager::playBgSound(const std::string& name)
{
    if (IsPauseSound) {
        return;
    }
    engine::AudioEngine::getInstance().playBackgroundMusic(name, true);
}

void GameSoundManager::playEffect(const std::string& name)
{
    if (IsPauseSound) {
        return;
    }
    engine::AudioEngine::getInstance().playEffect(name, false, 1.0f, 0.0f, 1.0f);
}

void GameSoundManager::playLoopEffect(const std::string& name)
{
    if (IsPauseSound) {
        return;
    }
    if (std::find(loopNames_.begin(), loopNames_.end(), name) != loopNames_.end()) {
        // Written in UTF-8 so that any log reader shows it: "this sound is already in the current sound list".
        engine::log("当前声音列表里已经有这个声音了");
        return;
    }
    const unsigned id = engine::AudioEngine::getInstance().playEffect(name, true, 1.0f, 0.0f, 1.0f);
    loopNames_.push_back(name);
    loopIds_.push_back(id);
}

void GameSoundManager::stopLoopEffect(const std::string& name)
{
    const auto found = std::find(loopNames_.begin(), loopNames_.end(), name);
    if (found == loopNames_.end()) {
        return;
    }
    // The index is taken before the erases, which invalidate the iterator. With loops a, b, c,
    // stopping b gives index 1, so entry 1 leaves both lists and c keeps its own id.
    const auto index = found - loopNames_.begin();
    const unsigned id = loopIds_[static_cast<size_t>(index)];
    loopNames_.erase(found);
    loopIds_.erase(loopIds_.begin() + index);
    engine::AudioEngine::getInstance().stopEffect(id);
}

void GameSoundManager::stopAllEffect()
{
    loopNames_.clear();
    loopIds_.clear();
    engine::AudioEngine::getInstance().stopAllEffects();
}

void GameSoundManager::pauseSound()
{
    IsPauseSound = true;
    engine::AudioEngine::getInstance().pauseBackgroundMusic();
}

void GameSoundManager::resumeSound()
{
    IsPauseSound = false;
    engine::AudioEngine::getInstance().resumeBackgroundMusic();
}

void GameSoundManager::DidEnterBackground()
{
    engine::AudioEngine::getInstance().pauseBackgroundMusic();
    engine::AudioEngine::getInstance().pauseAllEffects();
}

void GameSoundManager::WillEnterForeground()
{
    // Music the player switched off must stay silent on return.
    if (IsPauseSound) {
        return;
    }
    engine::AudioEngine::getInstance().resumeBackgroundMusic();
}
