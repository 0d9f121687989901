/*
 * Tests the audio engine against a backend that makes no sound but records each call and works out
 * what would be playing at the time in now. A test calls AudioEngine, moves now forward by hand
 * and asks the recorder for states, calls or the JSON dump, so sounds end without any waiting. The
 * engine is a single shared instance that owns the backend, and recorder is a plain pointer into
 * it. It is therefore valid only between SetUp and TearDown.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "tests/engine/AudioTestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::AudioEngine;
using engine::PlayState;
using engine::RecordingAudioBackend;
using ::testing::ElementsAre;
using ::testing::FieldsAre;

// The audio engine with a recording backend on a hand-moved clock, over a folder of real sound files:
// "tap.wav" lasts 0.5 s, the others are long enough to outlast any test.
class AudioEngineTest : public audio_test::SoundFolder {
protected:
    void SetUp() override
    {
        // The base class goes first, because writeFile needs the folder it provides.
        SoundFolder::SetUp();
        writeFile("tap.wav", audio_test::makeWave(0.5));
        for (const char* name : { "game.mp3", "show.mp3", "mianmo.mp3", "penshui.mp3", "buttonup.mp3" }) {
            writeFile(name, audio_test::makeWave(30));
        }
        // The clock is a lambda that reads now through this, so assigning to now moves the
        // backend's time at once. It also ties the backend to this fixture object.
        auto backend = std::make_unique<RecordingAudioBackend>([this] { return now; });
        // The pointer has to be taken before the move, which leaves backend empty.
        recorder = backend.get();
        audio().setBackend(std::move(backend));
    }
    void TearDown() override
    {
        // The engine outlives the fixture, so the backend must go here; its clock would otherwise
        // read a destroyed object in a later test.
        audio().setBackend(nullptr);
        SoundFolder::TearDown();
    }
    static AudioEngine& audio() { return AudioEngine::getInstance(); }
    PlayState effectState(unsigned id) const { return recorder->getEffectState(id); }

    double now = 0;
    RecordingAudioBackend* recorder = nullptr;
};

// Each step starts from the state the one before it left, so their order is part of the test.
// Pausing twice changes nothing, and once the music is stopped neither resume nor pause brings it
// out of that state.
TEST_F(AudioEngineTest, MusicFollowsPauseResumeAndStop_AndStoppedMusicDoesNotResume)
{
    struct Step {
        void (AudioEngine::*call)();
        PlayState expected;
    };
    const Step steps[] = {
        { &AudioEngine::pauseBackgroundMusic, PlayState::Paused },
        { &AudioEngine::pauseBackgroundMusic, PlayState::Paused },
        { &AudioEngine::resumeBackgroundMusic, PlayState::Playing },
        { &AudioEngine::stopBackgroundMusic, PlayState::Stopped },
        { &AudioEngine::resumeBackgroundMusic, PlayState::Stopped },
        { &AudioEngine::pauseBackgroundMusic, PlayState::Stopped },
    };
    audio().playBackgroundMusic("game.mp3", true);
    EXPECT_EQ(recorder->getMusic().state, PlayState::Playing);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    for (const Step& step : steps) {
        // The subtraction gives the index of the step. It works because step is a reference into
        // the array; a copy would have an unrelated address.
        SCOPED_TRACE(testing::Message() << "step " << &step - steps);
        (audio().*step.call)();
        EXPECT_EQ(recorder->getMusic().state, step.expected);
        EXPECT_EQ(audio().isBackgroundMusicPlaying(), step.expected == PlayState::Playing);
    }
    // Stopping keeps the name of the last music file.
    EXPECT_EQ(recorder->getMusic().file, "game.mp3");
}

// The pause belongs to the old music and must not carry over to the new one.
TEST_F(AudioEngineTest, NewMusicReplacesPausedMusicAndPlays)
{
    audio().playBackgroundMusic("game.mp3", true);
    audio().pauseBackgroundMusic();
    audio().playBackgroundMusic("show.mp3", true);
    EXPECT_EQ(recorder->getMusic().file, "show.mp3");
    EXPECT_EQ(recorder->getMusic().state, PlayState::Playing);
}

TEST_F(AudioEngineTest, PauseAllHoldsEveryEffect_AndAPausedOnceEffectKeepsItsRemainingTime)
{
    const unsigned loop = audio().playEffect("mianmo.mp3", true);
    now = 0.2;
    const unsigned once = audio().playEffect("tap.wav");
    now = 0.5;
    // The tap started at 0.2 and has played for 0.3 of its 0.5 s, so 0.2 s remain. Resumed at 10,
    // it has to end at 10.2, however long the pause was.
    audio().pauseAllEffects();
    EXPECT_EQ(effectState(loop), PlayState::Paused);
    EXPECT_EQ(effectState(once), PlayState::Paused);

    now = 10;
    EXPECT_EQ(effectState(once), PlayState::Paused) << "time passes for nothing paused";
    // Pausing all acts on the effects present at that moment and is no lasting mode, so an effect
    // started afterwards plays.
    const unsigned fresh = audio().playEffect("buttonup.mp3");
    EXPECT_EQ(effectState(fresh), PlayState::Playing) << "a pause holds only what plays";

    audio().resumeAllEffects();
    EXPECT_EQ(effectState(loop), PlayState::Playing);
    EXPECT_EQ(effectState(once), PlayState::Playing);
    // The two checks close in on the end: still playing a millisecond before 10.2, stopped at 10.2
    // itself.
    now = 10.2 - 1e-3;
    EXPECT_EQ(effectState(once), PlayState::Playing);
    now = 10.2;
    EXPECT_EQ(effectState(once), PlayState::Stopped) << "0.3 s were left of it at the pause";
    EXPECT_EQ(effectState(loop), PlayState::Playing);
}

TEST_F(AudioEngineTest, StopEffectStopsOnlyItsOwnId_AndStopAllStopsTheRest)
{
    const unsigned mask = audio().playEffect("mianmo.mp3", true);
    const unsigned shower = audio().playEffect("penshui.mp3", true);
    const unsigned tap = audio().playEffect("buttonup.mp3");
    EXPECT_NE(mask, 0u);
    EXPECT_NE(mask, shower);
    EXPECT_NE(shower, tap);

    // Stopping an id twice or stopping one that was never given out must have no effect on the
    // others. The stopped effect leaves the list but still answers Stopped when asked by id.
    audio().stopEffect(mask);
    audio().stopEffect(mask);
    audio().stopEffect(9999);
    EXPECT_EQ(effectState(mask), PlayState::Stopped);
    ASSERT_EQ(recorder->getEffects().size(), 2u);
    EXPECT_EQ(recorder->getEffects()[0].id, shower);

    audio().stopAllEffects();
    EXPECT_TRUE(recorder->getEffects().empty());
}

// A missing file is logged, yet the call still gets an id and reaches the backend. The length of
// the sound is unknown, so played once it is over immediately, while a loop needs no length and
// stays until it is stopped.
TEST_F(AudioEngineTest, MissingFile_WritesOneLineAndStillCountsAsAsked)
{
    ScopedLogCapture log;
    const unsigned once = audio().playEffect("nothere.mp3");
    const unsigned loop = audio().playEffect("nothere-loop.mp3", true);

    EXPECT_THAT(log.lines, ElementsAre("AUDIO: cannot find nothere.mp3", "AUDIO: cannot find nothere-loop.mp3"));
    EXPECT_NE(once, 0u);
    EXPECT_NE(loop, once);
    EXPECT_EQ(effectState(once), PlayState::Stopped) << "a sound of unknown length played once ends at once";
    EXPECT_EQ(effectState(loop), PlayState::Playing);
    EXPECT_EQ(recorder->getCalls().size(), 2u);
    audio().stopEffect(loop);
    EXPECT_TRUE(recorder->getEffects().empty());
}

TEST_F(AudioEngineTest, MusicPlayedOnceEndsAfterItsLength)
{
    audio().playBackgroundMusic("tap.wav");
    now = 0.49;
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // The end belongs to the stopped side: at exactly 0.5 s the music no longer plays.
    now = 0.5;
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(recorder->getMusic().state, PlayState::Stopped);
}

TEST_F(AudioEngineTest, CallsCarryTheirGameTimeFileAndId)
{
    audio().preloadEffect("buttonup.mp3");
    now = 1.5;
    audio().playBackgroundMusic("game.mp3", true);
    now = 2.25;
    const unsigned id = audio().playEffect("mianmo.mp3", true, 1.0f, 0.0f, 1.0f);
    now = 3;
    audio().stopEffect(id);

    // FieldsAre must match every field of a record: time, call, file, id and loop. Music and
    // preload calls have id 0, and calls without a loop argument leave that field empty.
    // stopEffect is given only an id, so the recorder has to look up the file name. The three
    // numbers passed to playEffect aren't recorded.
    EXPECT_THAT(recorder->getCalls(),
        ElementsAre(FieldsAre(0.0, "preloadEffect", "buttonup.mp3", 0u, std::nullopt),
            FieldsAre(1.5, "playBackgroundMusic", "game.mp3", 0u, std::optional<bool>(true)),
            FieldsAre(2.25, "playEffect", "mianmo.mp3", id, std::optional<bool>(true)),
            FieldsAre(3.0, "stopEffect", "mianmo.mp3", id, std::nullopt)));
}

TEST_F(AudioEngineTest, DumpSectionListsMusicLiveEffectsAndEveryCall)
{
    now = 0.5;
    audio().playBackgroundMusic("game.mp3", true);
    now = 1;
    const unsigned stopped = audio().playEffect("tap.wav");
    // At 1.5 the tap has played its full 0.5 s, so it is missing from the live effects while its
    // call stays in the list.
    now = 1.5;
    const unsigned mask = audio().playEffect("mianmo.mp3", true);
    audio().pauseAllEffects();
    audio().pauseBackgroundMusic();

    // The dump is compared as text, so the order of the fields and the form of the numbers count,
    // such as 1 rather than 1.0. The ids are inserted from the returned values, because the shared
    // engine may have given out others before this test.
    EXPECT_EQ(recorder->toJson(),
        R"({"music":{"file":"game.mp3","state":"paused","loop":true},)"
        R"("effects":[{"id":)"
            + std::to_string(mask)
            + R"(,"file":"mianmo.mp3","loop":true,"state":"paused"}],)"
              R"("calls":[{"at":0.5,"call":"playBackgroundMusic","file":"game.mp3","loop":true},)"
              R"({"at":1,"call":"playEffect","file":"tap.wav","id":)"
            + std::to_string(stopped)
            + R"(,"loop":false},)"
              R"({"at":1.5,"call":"playEffect","file":"mianmo.mp3","id":)"
            + std::to_string(mask)
            + R"(,"loop":true},)"
              R"({"at":1.5,"call":"pauseAllEffects","file":""},)"
              R"({"at":1.5,"call":"pauseBackgroundMusic","file":"game.mp3"}]})");
}

// With no backend the calls must do nothing harmful, and playEffect still returns a nonzero id, so
// callers need no special case.
TEST(AudioEngine, KeepsWorking_WhenTheBackendIsTakenAway)
{
    AudioEngine::getInstance().setBackend(nullptr);
    AudioEngine::getInstance().playBackgroundMusic("game.mp3", true);
    EXPECT_NE(AudioEngine::getInstance().playEffect("anything.mp3"), 0u);
    AudioEngine::getInstance().stopAllEffects();
}

} // namespace
