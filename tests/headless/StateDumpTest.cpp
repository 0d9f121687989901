/*
 * Checks that the lists kept for a whole run stay bounded in the state dump: past their capacity
 * the oldest entries go and a count of them appears. One parameterised test runs for the log, the
 * audio calls and the Java calls, with a RunList telling it how to feed a list and where to find
 * it. The dump is written as text and parsed back, so the test sees what a reader of the JSON
 * would.
 */
#include "hosts/headless/StateDump.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/RecentEntries.h"
#include "engine/java/InProcessJavaBackend.h"
#include "hosts/common/JsonReader.h"
#include "hosts/headless/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr size_t kKept = engine::RecentEntries<int>::kDefaultCapacity;

struct Sources {
    host::LogCapture log { false };
    engine::RecordingAudioBackend audio;
    engine::InProcessJavaBackend java;

    host::JsonValue dump() const
    {
        host::StateDumpSources sources;
        sources.audio = &audio;
        sources.java = &java;
        sources.log = &log;
        host::JsonError error;
        return host::JsonReader::parse(host::writeStateDump(sources), error).value();
    }
};

// One of the dump's lists of the whole run: how to add entry `n` to it, where the list and its count of dropped
// entries stand, and which field of an entry names it.
struct RunList {
    const char* name;
    std::function<void(Sources&, int n)> add;
    std::vector<const char*> list;
    std::vector<const char*> dropped;
    const char* field;
    std::function<std::string(int n)> entry;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in RunList's namespace;
// otherwise the parameter would be printed in the default form.
void PrintTo(const RunList& list, std::ostream* out) { *out << list.name; }

// Follows the keys down from root; once one is missing the result stays null, which is how the
// test sees that a count is absent. The pointer leads into root, so the caller must keep the dump
// in a variable while using it.
const host::JsonValue* at(const host::JsonValue& root, const std::vector<const char*>& path)
{
    const host::JsonValue* value = &root;
    for (const char* key : path) {
        value = value ? value->find(key) : nullptr;
    }
    return value;
}

class DumpListTest : public ::testing::TestWithParam<RunList> {
protected:
    Sources sources_;
};

TEST_P(DumpListTest, KeepsTheLastEntriesAndCountsTheDropped_WhenARunOutgrowsTheList)
{
    const RunList& list = GetParam();
    for (int n = 0; n < int(kKept); ++n) {
        list.add(sources_, n);
    }
    const host::JsonValue whole = sources_.dump();
    EXPECT_EQ(at(whole, list.list)->asArray().size(), kKept);
    EXPECT_EQ(at(whole, list.dropped), nullptr) << "nothing dropped yet";

    constexpr int kMore = 3;
    // With three more entries, 0, 1 and 2 fall out, so the list starts with entry 3 and ends with
    // kKept + 2.
    for (int n = int(kKept); n < int(kKept) + kMore; ++n) {
        list.add(sources_, n);
    }
    const host::JsonValue dump = sources_.dump();
    const auto& entries = at(dump, list.list)->asArray();
    ASSERT_EQ(entries.size(), kKept);
    EXPECT_EQ(entries.front().find(list.field)->asString(), list.entry(kMore));
    EXPECT_EQ(entries.back().find(list.field)->asString(), list.entry(int(kKept) + kMore - 1));
    ASSERT_NE(at(dump, list.dropped), nullptr);
    EXPECT_EQ(at(dump, list.dropped)->asNumber(), kMore);
}

// The add and entry functions of a RunList use the same helper, so what goes in and what is
// expected cannot drift apart.
std::string logLine(int n) { return "line " + std::to_string(n); }
std::string sound(int n) { return std::to_string(n) + ".mp3"; }
std::string method(int n) { return "method" + std::to_string(n); }

INSTANTIATE_TEST_SUITE_P(Lists, DumpListTest,
    ::testing::Values(RunList { "log", [](Sources&, int n) { engine::log("%s", logLine(n).c_str()); }, { "log" },
                          { "logDropped" }, "line", logLine },
        RunList { "audio",
            [](Sources& sources, int n) {
                sources.audio.preloadEffect({ sound(n), "" });
            },
            { "audio", "calls" }, { "audio", "callsDropped" }, "file", sound },
        RunList { "java", [](Sources& sources, int n) { sources.java.callStaticVoidMethod("Helper", method(n)); },
            { "java" }, { "javaDropped" }, "method", method }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
