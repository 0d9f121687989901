/*
 * Checks the game's sound manager against a recording backend: looped effects, the sound switch,
 * and going to the background and back. The manager keeps the names and ids of its running loops,
 * while the recorder holds what was really started, so the tests compare the two sides. Both the
 * manager and the audio engine are singletons and are renewed around each test.
 */
#include "game/core/GameSoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "tests/support/ScopedLogCapture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using engine::PlayState;

class GameSoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        recorder = backend.get();
        engine::AudioEngine::getInstance().setBackend(std::move(backend));
        // The manager is renewed once the recorder is in place, and TearDown renews it before the
        // recorder goes, so any sound call made by either refresh meets a backend.
        GameSoundManager::refreshInstance();
    }
    void TearDown() override
    {
        GameSoundManager::refreshInstance();
        engine::AudioEngine::getInstance().setBackend(nullptr);
    }

    size_t effectsWithState(PlayState state) const
    {
        size_t count = 0;
        for (const auto& effect : recorder->getEffects()) {
            count += effect.state == state ? 1 : 0;
        }
        return count;
    }

    GameSoundManager& sound() { return *GameSoundManager::getInstance(); }

    engine::RecordingAudioBackend* recorder = nullptr;
    ScopedLogCapture log;
};

TEST_F(GameSoundManagerTest, PlayLoopEffectTwice_StartsOneEffectAndSaysSoOnce)
{
    sound().playLoopEffect("mianmo.mp3");
    sound().playLoopEffect("mianmo.mp3");
    EXPECT_EQ(recorder->getEffects().size(), 1u);
    EXPECT_EQ(sound().getLoopNames(), std::vector<std::string> { "mianmo.mp3" });
    // The logged text says that the sound is already in the list. It must come from the second
    // call alone, hence exactly one line.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "当前声音列表里已经有这个声音了"), 1);
}

TEST_F(GameSoundManagerTest, StopLoopEffect_StopsOnlyThatLoop)
{
    sound().playLoopEffect("mianmo.mp3");
    sound().playLoopEffect("penshui.mp3");
    // Names and ids are parallel lists, so the second loop's id is at index 1. Once the first loop
    // is removed it must have moved to index 0 together with its name.
    const unsigned penshuiId = sound().getLoopIds()[1];

    // This loop was not started, so stopping it must change nothing and both others play on.
    sound().stopLoopEffect("fenpu.wav");
    EXPECT_EQ(effectsWithState(PlayState::Playing), 2u);

    sound().stopLoopEffect("mianmo.mp3");
    EXPECT_EQ(sound().getLoopNames(), std::vector<std::string> { "penshui.mp3" });
    EXPECT_EQ(sound().getLoopIds(), std::vector<unsigned> { penshuiId });
    EXPECT_EQ(recorder->getEffectState(penshuiId), PlayState::Playing);
    EXPECT_EQ(effectsWithState(PlayState::Playing), 1u);
}

TEST_F(GameSoundManagerTest, SoundOff_HoldsBackNewSoundsButNotPlayingLoops)
{
    sound().playBgSound("game.mp3");
    sound().playLoopEffect("mianmo.mp3");
    sound().pauseSound();
    // Sounds asked for while the switch is off are dropped, not queued: after resumeSound the
    // music is still "game.mp3", not "show.mp3". The loop started earlier keeps playing, which is
    // the one effect counted below.
    sound().playBgSound("show.mp3");
    sound().playEffect("jump.mp3");
    sound().playLoopEffect("penshui.mp3");

    EXPECT_EQ(recorder->getMusic().file, "game.mp3");
    EXPECT_EQ(recorder->getMusic().state, PlayState::Paused);
    EXPECT_EQ(sound().getLoopNames(), std::vector<std::string> { "mianmo.mp3" });
    EXPECT_EQ(effectsWithState(PlayState::Playing), 1u);

    sound().resumeSound();
    EXPECT_EQ(recorder->getMusic().file, "game.mp3");
    EXPECT_EQ(recorder->getMusic().state, PlayState::Playing);
}

TEST_F(GameSoundManagerTest, BackgroundAndForeground_KeepTheSwitchAndLeaveEffectsPaused)
{
    sound().playBgSound("game.mp3");
    sound().playLoopEffect("mianmo.mp3");
    sound().DidEnterBackground();
    sound().WillEnterForeground();
    EXPECT_EQ(recorder->getMusic().state, PlayState::Playing);
    // The music comes back by itself, but the loop stays paused after the return to the
    // foreground.
    EXPECT_EQ(effectsWithState(PlayState::Paused), 1u);

    sound().pauseSound();
    sound().DidEnterBackground();
    sound().WillEnterForeground();
    EXPECT_TRUE(sound().getIsPauseSound());
    EXPECT_EQ(recorder->getMusic().state, PlayState::Paused);
}

TEST_F(GameSoundManagerTest, StopAllEffect_ForgetsLoopsAndStopsEverything)
{
    sound().playLoopEffect("mianmo.mp3");
    sound().playLoopEffect("fenpu.wav");
    sound().stopAllEffect();
    EXPECT_TRUE(sound().getLoopNames().empty());
    EXPECT_TRUE(sound().getLoopIds().empty());
    // The recorder's list must be empty, so it isn't enough for the effects to be marked as
    // stopped.
    EXPECT_TRUE(recorder->getEffects().empty());
}

} // namespace
