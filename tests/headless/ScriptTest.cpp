/*
 * Exercises the parser that turns a text with one JSON object per line into a list of timed input
 * events, both in what it accepts and in how it words a refusal. The accepting tests go through
 * parseOrFail and then compare the events field by field. The refusing tests call Script::parse or
 * Script::load directly and look at the ScriptError. Messages are matched by a fragment, so the
 * wording around it may change.
 */
#include "hosts/common/Script.h"

#include <gtest/gtest.h>
#include <string>

using host::Script;
using host::ScriptError;
using host::ScriptEvent;
using host::TouchTarget;

namespace {

// Records a non-fatal failure with the parser's own line and message when the text is refused,
// then hands back an empty Script. The calling test goes on, so it has to check the number of
// events before it indexes them.
Script parseOrFail(const std::string& text)
{
    ScriptError error;
    auto script = Script::parse(text, error);
    EXPECT_TRUE(script) << error.line << ": " << error.message;
    return script ? *script : Script();
}

} // namespace

TEST(Script, ReadsEveryEventKind)
{
    // A raw string holds real line breaks, so this is thirteen lines with one event on each. The
    // times 0.7, 2.0 and 4.0 occur twice, which pins down that equal times are allowed.
    const Script script = parseOrFail(R"({"at":0.5,"touch":"begin","x":384,"y":100}
{"at":0.6,"touch":"move","node":["page1","spone1_mask"]}
{"at":0.7,"touch":"end","texture":"brivane/anniu/anniu3.png"}
{"at":0.7,"touch":"cancel"}
{"at":1.0,"drag":{"from":[384,100],"to":{"texture":"a.png"},"seconds":0.8}}
{"at":1.5,"drag":{"from":["a/b"],"to":[1,2],"seconds":0}}
{"at":2.0,"key":"back"}
{"at":2.0,"background":true}
{"at":2.5,"foreground":true}
{"at":3.0,"banner":true}
{"at":4.0,"shot":"out/spa.png"}
{"at":4.0,"dump":"out/spa.json"}
{"at":9.0,"quit":true})");
    const auto& events = script.getEvents();
    ASSERT_EQ(events.size(), 13u);

    EXPECT_EQ(events[0].kind, ScriptEvent::Kind::Touch);
    EXPECT_EQ(events[0].phase, engine::TouchPhase::Began);
    EXPECT_EQ(events[0].target.kind, TouchTarget::Kind::Point);
    EXPECT_EQ(events[0].target.point, engine::Vec2(384, 100));
    EXPECT_DOUBLE_EQ(events[0].at, 0.5);
    EXPECT_EQ(events[0].line, 1u);

    EXPECT_EQ(events[1].phase, engine::TouchPhase::Moved);
    EXPECT_EQ(events[1].target.kind, TouchTarget::Kind::NodePath);
    EXPECT_EQ(events[1].target.path, (std::vector<std::string> { "page1", "spone1_mask" }));
    EXPECT_EQ(events[2].phase, engine::TouchPhase::Ended);
    EXPECT_EQ(events[2].target.kind, TouchTarget::Kind::Texture);
    EXPECT_EQ(events[2].target.texture, "brivane/anniu/anniu3.png");
    EXPECT_EQ(events[3].phase, engine::TouchPhase::Cancelled);
    // A cancel may come without a place, and then the target kind is None rather than a point at
    // the origin.
    EXPECT_EQ(events[3].target.kind, TouchTarget::Kind::None);

    EXPECT_EQ(events[4].kind, ScriptEvent::Kind::Drag);
    EXPECT_EQ(events[4].target.point, engine::Vec2(384, 100));
    EXPECT_EQ(events[4].to.texture, "a.png");
    EXPECT_DOUBLE_EQ(events[4].seconds, 0.8);
    // The slash stays part of one name: the list's elements divide the path, not characters inside
    // them.
    EXPECT_EQ(events[5].target.path, (std::vector<std::string> { "a/b" }));
    EXPECT_EQ(events[5].to.point, engine::Vec2(1, 2));

    EXPECT_EQ(events[6].kind, ScriptEvent::Kind::Key);
    EXPECT_EQ(events[6].key, engine::KeyCode::Back);
    EXPECT_EQ(events[7].kind, ScriptEvent::Kind::Background);
    EXPECT_EQ(events[8].kind, ScriptEvent::Kind::Foreground);
    EXPECT_EQ(events[9].kind, ScriptEvent::Kind::Banner);
    EXPECT_EQ(events[10].kind, ScriptEvent::Kind::Shot);
    EXPECT_EQ(events[10].file, "out/spa.png");
    EXPECT_EQ(events[11].kind, ScriptEvent::Kind::Dump);
    EXPECT_EQ(events[11].file, "out/spa.json");
    EXPECT_EQ(events[12].kind, ScriptEvent::Kind::Quit);
    EXPECT_DOUBLE_EQ(script.getLastEventTime(), 9.0);
}

TEST(Script, ReadsEachTouchAndDragsFinger_AndFingerZeroWhereNoneIsNamed)
{
    // The id 2e0 is accepted because its value is whole, whatever its notation, and 31 is the
    // highest finger allowed. A drag may carry its id beside the drag object or inside it, which
    // gives the 3 and the 4 of the last two lines.
    const Script script = parseOrFail(R"({"at":0,"touch":"begin","x":1,"y":2}
{"at":0,"touch":"begin","id":1,"x":3,"y":4}
{"at":0,"touch":"end","id":31}
{"at":0,"touch":"cancel","id":2e0}
{"at":0,"drag":{"from":[0,0],"to":[1,1],"seconds":0}}
{"at":0,"drag":{"from":[0,0],"to":[1,1],"seconds":0},"id":3}
{"at":0,"drag":{"from":[0,0],"to":[1,1],"seconds":0,"id":4}})");
    std::vector<int> fingers;
    for (const ScriptEvent& event : script.getEvents()) {
        fingers.push_back(event.touchId);
    }
    EXPECT_EQ(fingers, (std::vector<int> { 0, 1, 31, 2, 0, 3, 4 }));
}

TEST(Script, SkipsBlankLines_AndKeepsTheirNumbers)
{
    const Script script = parseOrFail("\n  \r\n{\"at\":0,\"quit\":true}\r\n\n");
    ASSERT_EQ(script.getEvents().size(), 1u);
    EXPECT_EQ(script.getEvents()[0].line, 3u);
    EXPECT_DOUBLE_EQ(parseOrFail("").getLastEventTime(), 0.0);
}

TEST(Script, LastEventTime_CountsTheEndOfADrag)
{
    // The drag runs from 1 to 1 + 3 = 4 and so outlasts the key at 2, although the key comes later
    // in the list.
    const Script script = parseOrFail(R"({"at":1,"drag":{"from":[0,0],"to":[1,1],"seconds":3}}
{"at":2,"key":"back"})");
    EXPECT_DOUBLE_EQ(script.getLastEventTime(), 4.0);
}

TEST(Script, RefusesMalformedLines_WithTheirLineNumber)
{
    // Pairs a bad line with a fragment its message must contain. In the first case the closing
    // brace is missing: the line has 37 characters, so the error is reported at column 38, just
    // past its end.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        { R"({"at":0.5,"touch":"begin","x":1,"y":2)", "column 38" },
        { R"([1,2])", "object" },
        { R"({"touch":"begin","x":1,"y":2})", "\"at\" is missing" },
        { R"({"at":"1","quit":true})", "number" },
        { R"({"at":-1,"quit":true})", "0 to 86400" },
        { R"({"at":1e9,"quit":true})", "0 to 86400" },
        { R"({"at":1})", "no event" },
        { R"({"at":1,"quit":true,"shot":"a.png"})", "two events" },
        { R"({"at":1,"quit":true,"x":3})", "unknown key \"x\"" },
        { R"({"at":1,"quit":false})", "must be true" },
        { R"({"at":1,"banner":1})", "must be true" },
        { R"({"at":1,"shot":""})", "name a file" },
        { R"({"at":1,"dump":7})", "name a file" },
        { R"({"at":1,"key":"home"})", "\"back\"" },
        { R"({"at":1,"touch":"press","x":1,"y":2})", "begin, move, end or cancel" },
        { R"({"at":1,"touch":"begin"})", "needs" },
        { R"({"at":1,"touch":"move","x":1})", "both" },
        { R"({"at":1,"touch":"move","x":1,"y":"2"})", "both" },
        { R"({"at":1,"touch":"move","x":1,"y":2,"node":["a"]})", "one of" },
        { R"({"at":1,"touch":"end","node":[]})", "non-empty list" },
        { R"({"at":1,"touch":"end","node":["a",3]})", "non-empty list" },
        { R"({"at":1,"touch":"end","node":"a"})", "non-empty list" },
        { R"({"at":1,"touch":"end","texture":""})", "picture" },
        { R"({"at":1,"touch":"end","z":1})", "unknown key \"z\"" },
        { R"({"at":1,"drag":[1,2]})", "object" },
        { R"({"at":1,"drag":{"to":[1,2],"seconds":1}})", "\"from\" is missing" },
        { R"({"at":1,"drag":{"from":[1,2],"seconds":1}})", "\"to\" is missing" },
        { R"({"at":1,"drag":{"from":[1,2],"to":[1,2]}})", "seconds" },
        { R"({"at":1,"drag":{"from":[1,2],"to":[1,2],"seconds":-1}})", "seconds" },
        { R"({"at":1,"drag":{"from":[1],"to":[1,2],"seconds":1}})", "[x, y]" },
        { R"({"at":1,"drag":{"from":[1,2,3],"to":[1,2],"seconds":1}})", "[x, y]" },
        { R"({"at":1,"drag":{"from":{"node":["a"]},"to":[1,2],"seconds":1}})", "only \"texture\"" },
        { R"({"at":1,"drag":{"from":7,"to":[1,2],"seconds":1}})", "a point" },
        { R"({"at":1,"drag":{"from":[1,2],"to":[1,2],"seconds":1,"ease":1}})", "unknown key \"ease\"" },
        { R"({"at":1,"touch":"begin","id":"1","x":1,"y":2})", "\"id\" must be a whole number from 0 to 31" },
        { R"({"at":1,"touch":"begin","id":1.5,"x":1,"y":2})", "\"id\" must be a whole number" },
        { R"({"at":1,"touch":"begin","id":-1,"x":1,"y":2})", "\"id\" must be a whole number" },
        { R"({"at":1,"touch":"end","id":32})", "\"id\" must be a whole number" },
        { R"({"at":1,"touch":"end","id":1e300})", "\"id\" must be a whole number" },
        { R"({"at":1,"touch":"end","id":null})", "\"id\" must be a whole number" },
        { R"({"at":1,"drag":{"from":[1,2],"to":[1,2],"seconds":1,"id":[1]}})", "\"id\" must be a whole number" },
        { R"({"at":1,"drag":{"from":[1,2],"to":[1,2],"seconds":1,"id":1},"id":1})", "\"id\" once" },
        { R"({"at":1,"key":"back","id":1})", "unknown key \"id\"" },
        // The system would cut the name at the NUL and write another file.
        { R"({"at":1,"shot":"out/a\u0000b.png"})", "without a NUL" },
        { R"({"at":1,"dump":"\u0000"})", "without a NUL" },
        // A point is made of floats; these have none.
        { R"({"at":1,"touch":"begin","x":1e300,"y":2})", "float's range" },
        { R"({"at":1,"touch":"begin","x":1,"y":-3.5e38})", "float's range" },
        { R"({"at":1,"drag":{"from":[1e39,2],"to":[1,2],"seconds":1}})", "float's range" },
    };
    // The checks in the loop are EXPECTs, so one wrong case does not hide the others, and the bad
    // line is printed to tell which case it was.
    for (const auto& testCase : cases) {
        // Good lines around the bad one: the error must name the bad line, the third.
        const std::string text
            = std::string("{\"at\":0,\"key\":\"back\"}\n\n") + testCase.line + "\n{\"at\":2,\"quit\":true}\n";
        // Fresh for each case, so a line or message left from the previous one cannot make this
        // one pass.
        ScriptError error;
        EXPECT_FALSE(Script::parse(text, error)) << testCase.line;
        EXPECT_EQ(error.line, 3u) << testCase.line;
        EXPECT_NE(error.message.find(testCase.message), std::string::npos) << testCase.line << " -> " << error.message;
    }
}

TEST(Script, RefusesTimesThatGoBack)
{
    ScriptError error;
    // 0.4 after 0.5 is refused at the second line, the one that goes back, not at the line it is
    // compared with.
    EXPECT_FALSE(Script::parse("{\"at\":0.5,\"key\":\"back\"}\n{\"at\":0.4,\"key\":\"back\"}", error));
    EXPECT_EQ(error.line, 2u);
    EXPECT_NE(error.message.find("before"), std::string::npos) << error.message;
}

TEST(Script, LoadReportsAFileThatCannotBeRead)
{
    ScriptError error;
    EXPECT_FALSE(Script::load(::testing::TempDir() + "no-such-script.jsonl", error));
    EXPECT_EQ(error.line, 0u);
    EXPECT_NE(error.message.find("cannot read"), std::string::npos);
}

TEST(Script, RefusesALineBeyondItsLimit_EvenFromAFileWithoutEnd)
{
    ScriptError error;
    // One byte over the limit, and made of spaces: within the limit it would be skipped as blank,
    // so the refusal can come from the length alone.
    const std::string longLine(Script::kMaxLineBytes + 1, ' ');
    EXPECT_FALSE(Script::parse("{\"at\":0,\"quit\":true}\n" + longLine + "\n", error));
    EXPECT_EQ(error.line, 2u);
    EXPECT_NE(error.message.find("at most 1048576 bytes"), std::string::npos) << error.message;

    // Reading stops at the first line too long instead of filling the memory.
    error = {};
    // /dev/zero supplies zero bytes without end and without a line feed, so the first line never
    // finishes and the limit has to be applied while reading, not afterwards.
    EXPECT_FALSE(Script::load("/dev/zero", error));
    EXPECT_EQ(error.line, 1u);
    EXPECT_NE(error.message.find("at most 1048576 bytes"), std::string::npos) << error.message;
}

TEST(Script, QuotesOnlyAShortPrefix_OfAHugeKey)
{
    const std::string hugeKey(500000, 'k');
    // The first line has the huge key once, the second has it twice. Even the second is about
    // 1,000,030 bytes, below the line limit of 1,048,576, so the error concerns the key and not
    // the length of the line.
    for (const std::string& line : { "{\"at\":1,\"quit\":true,\"" + hugeKey + "\":1}",
             "{\"at\":1,\"quit\":true,\"" + hugeKey + "\":1,\"" + hugeKey + "\":2}" }) {
        ScriptError error;
        EXPECT_FALSE(Script::parse(line, error));
        EXPECT_LT(error.message.size(), 200u) << error.message.substr(0, 300);
        EXPECT_NE(error.message.find("kkk\"... (500000 bytes)"), std::string::npos) << error.message.substr(0, 300);
    }
}
