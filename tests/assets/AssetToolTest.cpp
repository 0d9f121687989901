/*
 * Checks the text tools that turn hand-written sources into asset data: template expansion with
 * parameters and includes, note names to hertz, and sound recipes to timed hits. Tests that need
 * files share a fixture with a temporary folder named after the running test, where they write
 * small sources and which goes away afterwards. Good input is compared with values worked out by
 * hand; bad input must throw std::runtime_error.
 */
#include "tools/SoundRecipe.h"
#include "tools/SvgTemplate.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh folder of source files for one test.
class ToolSources : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path()
            / ("glimmerade-tools-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run cut short before TearDown leaves its files behind; a missing folder is no error
        // here.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& text)
    {
        const fs::path path = dir_ / name;
        // The name may hold a subfolder, as "parts/eyes_closed.svg" does, and ofstream creates no
        // folders.
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a tool reads it.
        std::ofstream(path) << text;
        return path;
    }

private:
    fs::path dir_;
};

TEST_F(ToolSources, TemplateFillsParametersDefaultsAndIncludes_WithTheIncludesOwnValues)
{
    write("parts/eyes_closed.svg", "<eyes colour='${COLOUR}' line='${LINE}'/>");
    // The include's own path needs EYES filled first. LINE=2 holds only inside the include: the
    // face keeps 3 and the eyes get 2, while COLOUR passes through from the caller.
    const fs::path top = write("face.svg",
        "<face line='${LINE}' skin='${SKIN:#FFE1CF}'>"
        "<!--#include \"parts/eyes_${EYES}.svg\" LINE=2-->"
        "</face>");
    SvgTemplate expander;
    const std::string text = expander.expand(top, { { "LINE", "3" }, { "EYES", "closed" }, { "COLOUR", "plum" } });
    EXPECT_EQ(text, "<face line='3' skin='#FFE1CF'><eyes colour='plum' line='2'/></face>");
    ASSERT_EQ(expander.getFilesRead().size(), 2u);
    EXPECT_EQ(expander.getFilesRead()[0], top);
}

TEST_F(ToolSources, TemplateRefusesMissingValuesAndFiles)
{
    const fs::path noValue = write("a.svg", "<svg width='${W}'/>");
    const fs::path noFile = write("b.svg", "<!--#include \"missing.svg\"-->");
    // Includes itself, so expansion must end in an exception, not endless recursion.
    const fs::path loop = write("c.svg", "<!--#include \"c.svg\"-->");
    for (const fs::path& file : { noValue, noFile, loop }) {
        SvgTemplate expander;
        EXPECT_THROW(expander.expand(file, {}), std::runtime_error) << file;
    }
}

TEST(SoundRecipeNotes, NamesGiveEqualTemperedHertz)
{
    const struct {
        const char* name;
        double hertz;
    } cases[] = { { "A4", 440.0 }, { "C4", 261.626 }, { "F#4", 369.994 }, { "Bb3", 233.082 }, { "A5", 880.0 },
        { "E6", 1318.51 } };
    for (const auto& each : cases)
        EXPECT_NEAR(noteFrequency(each.name), each.hertz, 0.01) << each.name;
    // In turn: a letter beyond G, no octave twice, an unknown accidental, and a lower-case letter.
    for (const char* bad : { "H4", "C", "C#", "Cx4", "c4" })
        EXPECT_THROW(noteFrequency(bad), std::runtime_error) << bad;
}

TEST_F(ToolSources, VoiceBarsSplitEvenlyHoldNotesAndRepeatToTheEnd)
{
    // 120 beats a minute, 4 beats a bar: a bar is 2 s, each of its four slots 0.5 s.
    const fs::path file = write("tune.sound",
        "tempo 120\nbars 2\n"
        "voice lead instrument=bell gain=0.5 legato=1\n"
        "| C4 - E4+G4 . |\n");
    const SoundRecipe recipe = parseSoundRecipe(file);
    EXPECT_DOUBLE_EQ(recipe.totalSeconds(), 4.0);
    // Three hits a bar, played twice: C4 held over "-" for 1 s, then E4 and G4 together; "." is
    // silent. The second pass starts at 2 s.
    ASSERT_EQ(recipe.hits.size(), 6u);
    const struct {
        double time, duration, hertz;
    } expected[] = { { 0, 1.0, 261.626 }, { 1, 0.5, 329.628 }, { 1, 0.5, 391.995 }, { 2, 1.0, 261.626 },
        { 3, 0.5, 329.628 }, { 3, 0.5, 391.995 } };
    for (size_t i = 0; i < recipe.hits.size(); ++i) {
        EXPECT_NEAR(recipe.hits[i].time, expected[i].time, 1e-9) << i;
        EXPECT_NEAR(recipe.hits[i].duration, expected[i].duration, 1e-9) << i;
        EXPECT_NEAR(recipe.hits[i].frequency, expected[i].hertz, 0.01) << i;
        EXPECT_EQ(recipe.hits[i].instrument, "bell");
        EXPECT_DOUBLE_EQ(recipe.hits[i].gain, 0.5);
    }
}

TEST_F(ToolSources, RecipeErrorsNameTheFileAndLine)
{
    const fs::path file = write("bad.sound", "length 1\n\nvoice lead gain=0.3\n");
    try {
        parseSoundRecipe(file);
        FAIL() << "a voice without an instrument was accepted";
    } catch (const std::runtime_error& failure) {
        EXPECT_NE(std::string(failure.what()).find("bad.sound:3"), std::string::npos) << failure.what();
    }
}

} // namespace
