/*
 * Records input to a file, loads that file as a script and compares the events with what was
 * recorded. A second test uses a recorder whose file cannot be opened.
 */
#include "hosts/common/ScriptRecorder.h"

#include "hosts/common/Script.h"

#include <gtest/gtest.h>

TEST(ScriptRecorder, WritesAScriptThatPlaysBackTheSameInput)
{
    const std::string path = ::testing::TempDir() + "recorded.jsonl";
    {
        // The inner scope destroys the recorder before the file is loaded, so that everything it
        // wrote has reached the file.
        host::ScriptRecorder recorder(path);
        ASSERT_TRUE(recorder.isOpen());
        recorder.touch(engine::TouchPhase::Began, 0.5, { 384.5f, 100.1f }, 0);
        recorder.touch(engine::TouchPhase::Moved, 0.5166666666, { 390, 120 }, 0);
        recorder.touch(engine::TouchPhase::Ended, 0.6, { 390, 120 }, 0);
        // A second finger with its own id, at the same time as the end before it: equal times must
        // keep the order of the calls.
        recorder.touch(engine::TouchPhase::Cancelled, 0.6, { 1, 2 }, 3);
        recorder.key(1.0, "back");
        recorder.background(2.0);
        recorder.foreground(2.5);
        recorder.quit(3.0);
    }
    host::ScriptError error;
    const auto script = host::Script::load(path, error);
    ASSERT_TRUE(script) << error.line << ": " << error.message;
    const auto& events = script->getEvents();
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(events[0].target.point, engine::Vec2(384.5f, 100.1f));
    // The recorded 0.5166666666 comes back rounded to 0.516667, less than a microsecond off.
    EXPECT_DOUBLE_EQ(events[1].at, 0.516667);
    EXPECT_EQ(events[2].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(events[3].phase, engine::TouchPhase::Cancelled);
    EXPECT_EQ(events[3].touchId, 3);
    EXPECT_EQ(events[2].touchId, 0);
    EXPECT_EQ(events[4].key, engine::KeyCode::Back);
    EXPECT_EQ(events[5].kind, host::ScriptEvent::Kind::Background);
    EXPECT_EQ(events[6].kind, host::ScriptEvent::Kind::Foreground);
    EXPECT_EQ(events[7].kind, host::ScriptEvent::Kind::Quit);
    EXPECT_DOUBLE_EQ(events[7].at, 3.0);
}

TEST(ScriptRecorder, UnwritablePathIsQuiet)
{
    host::ScriptRecorder recorder(::testing::TempDir() + "no/such/folder/recorded.jsonl");
    EXPECT_FALSE(recorder.isOpen());
    // Passes by returning: recording without an open file must do no harm.
    recorder.key(1.0, "back");
}
