/*
 * Drives the engine's audio through the SDL backend, with the driver picked by an environment
 * variable, and checks what counts as playing and what is logged. A test writes its sound files,
 * calls useDriver to install a new backend in the AudioEngine singleton, then plays everything
 * through that singleton; `sdl` is only a view of the backend the engine was given. The variable
 * and the singleton both outlive a test, so TearDown puts them back.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "tests/engine/AudioTestFiles.h"

#include <SDL.h>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::AudioEngine;
using engine::SdlAudioBackend;
using ::testing::Contains;
using ::testing::HasSubstr;

// SDL's audio driver is chosen by name: "dummy" is a device that plays into nothing, an unknown name is
// what a machine without sound hardware looks like.
class AudioSdlBackend : public audio_test::SoundFolder {
protected:
    void useDriver(const char* name)
    {
        // Call this once per test: a second call would save the first call's name as the previous
        // driver.
        const char* previous = std::getenv("SDL_AUDIODRIVER");
        // Copied before setenv, which may invalidate the pointer getenv returned. The optional
        // keeps an unset variable apart from one set to an empty string.
        previousDriver_ = previous ? std::optional<std::string>(previous) : std::nullopt;
        ::setenv("SDL_AUDIODRIVER", name, 1);
        auto backend = std::make_unique<SdlAudioBackend>();
        // Taken before the move, which leaves `backend` null.
        sdl = backend.get();
        AudioEngine::getInstance().setBackend(std::move(backend));
    }
    void TearDown() override
    {
        AudioEngine::getInstance().setBackend(nullptr);
        if (previousDriver_) {
            ::setenv("SDL_AUDIODRIVER", previousDriver_->c_str(), 1);
        } else {
            ::unsetenv("SDL_AUDIODRIVER");
        }
        SoundFolder::TearDown();
    }
    // Everything the game does with sound, in one go.
    void playARoom()
    {
        AudioEngine& audio = AudioEngine::getInstance();
        audio.preloadEffect("tap.wav");
        audio.preloadBackgroundMusic("game.wav");
        audio.playBackgroundMusic("game.wav", true);
        const unsigned loop = audio.playEffect("tap.wav", true, 1.0f, 0.5f, 0.8f);
        const unsigned once = audio.playEffect("tap.wav", false, 1.0f, -1.0f, 1.0f);
        // Ids are nonzero with or without a device, since both kinds of test run this.
        EXPECT_NE(loop, 0u);
        EXPECT_NE(once, loop);
        audio.pauseAllEffects();
        audio.pauseBackgroundMusic();
        // Paused music counts as not playing.
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        audio.resumeBackgroundMusic();
        audio.resumeAllEffects();
        // Only the looping effect is stopped by its id; the other is left to stopAllEffects.
        audio.stopEffect(loop);
        audio.playEffect("missing.wav");
        audio.stopAllEffects();
        audio.stopBackgroundMusic();
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    }

    SdlAudioBackend* sdl = nullptr;

private:
    std::optional<std::string> previousDriver_;
};

TEST_F(AudioSdlBackend, PlaysOnADevice)
{
    writeFile("tap.wav", audio_test::makeWave(0.2, 22050));
    writeFile("game.wav", audio_test::makeWave(5, 22050));
    useDriver("dummy");
    EXPECT_FALSE(sdl->hasDevice()) << "the device opens with the first sound";

    // Music is started here first, so playARoom begins with the same track already running.
    AudioEngine::getInstance().playBackgroundMusic("game.wav", true);
    ASSERT_TRUE(sdl->hasDevice());
    EXPECT_TRUE(AudioEngine::getInstance().isBackgroundMusicPlaying());
    playARoom();
}

TEST_F(AudioSdlBackend, WithoutADevice_LogsOnceAndGoesOnSilently)
{
    writeFile("tap.wav", audio_test::makeWave(0.2));
    writeFile("game.wav", audio_test::makeWave(1));
    ScopedLogCapture log;
    useDriver("no-such-driver");

    playARoom();
    // playARoom ended by stopping the music, so this is a fresh start and one more chance for a
    // second "no audio device" line.
    AudioEngine::getInstance().playBackgroundMusic("game.wav", true);
    EXPECT_TRUE(AudioEngine::getInstance().isBackgroundMusicPlaying()) << "the music's course is kept";
    EXPECT_FALSE(sdl->hasDevice());
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                  [](const std::string& line) { return line.starts_with("AUDIO: no audio device"); }),
        1);
    EXPECT_THAT(log.lines, Contains(HasSubstr("AUDIO: cannot find missing.wav")));
}

TEST_F(AudioSdlBackend, UndecodableFile_IsReportedOnceAndPlaysNothing)
{
    writeFile("broken.mp3", { 'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o' });
    useDriver("dummy");
    ScopedLogCapture log;
    for (int i = 0; i < 3; ++i) {
        // The id is nonzero although the file yields no sound, so callers can't tell a broken file
        // by it.
        EXPECT_NE(AudioEngine::getInstance().playEffect("broken.mp3"), 0u);
        AudioEngine::getInstance().playBackgroundMusic("broken.mp3", true);
    }
    EXPECT_FALSE(AudioEngine::getInstance().isBackgroundMusicPlaying());
    // Three rounds make six requests but only two lines.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                  [](const std::string& line) { return line.starts_with("AUDIO: cannot decode broken.mp3"); }),
        2)
        << "once as an effect, once as music";
}

} // namespace
