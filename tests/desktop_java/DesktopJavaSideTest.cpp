/*
 * Checks how the desktop answers the game's calls to its Java helper class: where photos go, how
 * they are mailed, the quit question and the ad methods. The fixture fills a Desktop with lambdas
 * that record each command line in ran_ and answer from the fixture's fields. A test sets those
 * fields, calls a Java method by name, then reads the result, ran_, quits_ or the log. The
 * DesktopPrograms tests at the end run real programs instead.
 */
#include "hosts/desktop/DesktopJavaSide.h"

#include "engine/java/InProcessJavaBackend.h"
#include "engine/java/JavaBridge.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/ScopedLogCapture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

using host::DesktopJavaSide;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

constexpr const char* kHelper = engine::JavaBridge::kHelperClassName;

/// The Java side over a desktop whose programs, message box and home folder are played by the test.
class DesktopJavaSideTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::path(::testing::TempDir()) / "glimmerade-desktop" / test->name();
        // Files left by an earlier run would shift the photo numbers that the tests expect.
        fs::remove_all(folder_);
        fs::create_directories(folder_);

        desktop_.home = (folder_ / "home").string();
        desktop_.runAndRead = [this](const std::vector<std::string>& argv) -> std::optional<std::string> {
            // Recorded before the answer, so a program that can't run is counted too.
            ran_.push_back(argv);
            return userDirAnswer_;
        };
        desktop_.start = [this](const std::vector<std::string>& argv, std::function<void(bool)> exited) {
            ran_.push_back(argv);
            // The exit is reported before start returns, and not at all when the program doesn't
            // start.
            if (mailClientStarts_) {
                exited(mailClientSucceeds_);
            }
            return mailClientStarts_;
        };
        desktop_.askToQuit = [this](std::function<void(bool)> answered) { answered(playerQuits_); };
    }

    // The callbacks hold the fixture's `this`, so the result must not outlive the test. An empty
    // picturesDir leaves the folder to be looked up through desktop_.
    std::unique_ptr<engine::InProcessJavaBackend> javaSide(const std::string& picturesDir = "")
    {
        return DesktopJavaSide::create(
            picturesDir, {}, [this] { ++quits_; }, desktop_);
    }
    bool logHas(const std::string& text) const
    {
        return std::any_of(log_.lines.begin(), log_.lines.end(),
            [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    fs::path folder_;
    DesktopJavaSide::Desktop desktop_;
    // Empty by default, which plays a machine where xdg-user-dir cannot run.
    std::optional<std::string> userDirAnswer_;
    bool mailClientStarts_ = true;
    bool mailClientSucceeds_ = true;
    bool playerQuits_ = false;
    int quits_ = 0;
    std::vector<std::vector<std::string>> ran_;
    ScopedLogCapture log_;
};

// The cases print by name in the test list, not as raw bytes that hold pointers.
template <class Case>
requires requires(const Case& sample) { sample.name; }
// Must stay in the namespace of the case structs: GoogleTest finds it by their type, even though
// they are declared further down.
void PrintTo(const Case& sample, std::ostream* out) { *out << sample.name; }

struct FolderCase {
    const char* name;
    /// What `xdg-user-dir PICTURES` prints ("~" for the home folder); nothing when it cannot run.
    std::optional<std::string> answer;
    /// Below the test's folder.
    const char* wanted;
};

class DesktopPicturesFolderTest : public DesktopJavaSideTest, public ::testing::WithParamInterface<FolderCase> { };

TEST_P(DesktopPicturesFolderTest, PhotosGoToTheUsersPicturesFolder_UnderGlimmerade)
{
    if (GetParam().answer) {
        // The home answer ends in a slash and a newline, so both must be ignored when it is
        // compared with desktop_.home. Taken as an ordinary folder, it would give home/Glimmerade
        // instead of home/Pictures/Glimmerade.
        userDirAnswer_ = *GetParam().answer == "~" ? desktop_.home + "/\n" : (folder_ / *GetParam().answer).string();
    }
    EXPECT_EQ(DesktopJavaSide::picturesFolder(desktop_), folder_ / GetParam().wanted);
    // The program is asked exactly once, even when it gives no answer.
    EXPECT_THAT(ran_, ElementsAre(ElementsAre("xdg-user-dir", "PICTURES")));
}

INSTANTIATE_TEST_SUITE_P(Answers, DesktopPicturesFolderTest,
    ::testing::Values(FolderCase { "XdgFolder", "Bilder\n", "Bilder/Glimmerade" },
        FolderCase { "XdgFolderWithoutNewline", "Photos", "Photos/Glimmerade" },
        FolderCase { "UnsetIsTheHomeFolder", "~", "home/Pictures/Glimmerade" },
        FolderCase { "NoXdgUserDir", std::nullopt, "home/Pictures/Glimmerade" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopJavaSideTest, GetSDPictures_MakesTheFolder_AndNamesANewFileEachTime_KeepingEarlierPhotos)
{
    userDirAnswer_ = (folder_ / "Pictures").string();
    fs::create_directories(folder_ / "Pictures" / "Glimmerade");
    std::ofstream(folder_ / "Pictures" / "Glimmerade" / "photo1.png") << "an earlier run's photo";
    auto java = javaSide();
    const fs::path glimmerade = folder_ / "Pictures" / "Glimmerade";
    // photo1.png is taken on disk, so the first free number is 2.
    EXPECT_EQ(java->callStaticStringMethod(kHelper, "getSDPictures"), (glimmerade / "photo2.png").string());
    // Nothing has written photo2.png yet, so a name that was handed out counts as used even
    // without a file.
    EXPECT_EQ(java->callStaticStringMethod(kHelper, "getSDPictures"), (glimmerade / "photo3.png").string());
    EXPECT_EQ(ran_.size(), 1u) << "the folder is looked up once";

    // --pictures names the folder itself.
    auto given = javaSide((folder_ / "given").string());
    // Numbering starts again at 1, because this folder holds no photos.
    EXPECT_EQ(given->callStaticStringMethod(kHelper, "getSDPictures"), (folder_ / "given" / "photo1.png").string());
    EXPECT_TRUE(fs::is_directory(folder_ / "given"));
}

TEST_F(DesktopJavaSideTest, SaveAndEmail_TellWhereThePhotoIs_AndEmailAttachesItInTheMailClient)
{
    auto java = javaSide((folder_ / "pics").string());
    // This call comes first because it names the photo that the save and email calls then speak
    // of.
    const std::string photo = *java->callStaticStringMethod(kHelper, "getSDPictures");
    // Drops whatever getSDPictures ran, leaving only the programs of the calls below.
    ran_.clear();

    EXPECT_TRUE(java->callStaticVoidMethod(kHelper, "savePrintScreen"));
    EXPECT_TRUE(logHas("the photo is in " + photo));
    // Saving only logs the place; it starts no program.
    EXPECT_TRUE(ran_.empty());

    EXPECT_TRUE(java->callStaticVoidMethod(kHelper, "sendEmailPrintScreen"));
    EXPECT_THAT(ran_, ElementsAre(ElementsAre("xdg-email", "--attach", photo)));
    EXPECT_FALSE(logHas("no mail client"));
}

struct MailCase {
    const char* name;
    // When this is false, `succeeds` has no effect, since no exit is reported.
    bool starts;
    bool succeeds;
};

class DesktopNoMailClientTest : public DesktopJavaSideTest, public ::testing::WithParamInterface<MailCase> { };

TEST_P(DesktopNoMailClientTest, Email_TellsWhereThePhotoIs)
{
    mailClientStarts_ = GetParam().starts;
    mailClientSucceeds_ = GetParam().succeeds;
    auto java = javaSide((folder_ / "pics").string());
    const std::string photo = *java->callStaticStringMethod(kHelper, "getSDPictures");
    // The call still returns true: a mail failure shows only in the log.
    EXPECT_TRUE(java->callStaticVoidMethod(kHelper, "sendEmailPrintScreen"));
    // Both ways to fail end in this one message: start returning false, and a program that starts
    // but exits with a failure.
    EXPECT_TRUE(logHas("no mail client took the photo; it is in " + photo));
}

INSTANTIATE_TEST_SUITE_P(Clients, DesktopNoMailClientTest,
    ::testing::Values(MailCase { "NoXdgEmail", false, false }, MailCase { "XdgEmailFails", true, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopJavaSideTest, ShowMessage_QuitsOnlyWhenThePlayerChoosesQuit)
{
    auto java = javaSide();
    EXPECT_TRUE(java->callStaticVoidMethod(kHelper, "showMessage"));
    // playerQuits_ starts as false, so the first message is answered with Stay.
    EXPECT_EQ(quits_, 0);
    playerQuits_ = true;
    EXPECT_TRUE(java->callStaticVoidMethod(kHelper, "showMessage"));
    EXPECT_EQ(quits_, 1);
}

TEST_F(DesktopJavaSideTest, AdMethods_AreThere_AndLog)
{
    auto java = javaSide();
    for (const char* method : { "showAdmobJNI", "hideAdmobJNI", "showChartBoostJNI", "showAdmobInterstitialAdJNI" }) {
        EXPECT_TRUE(java->callStaticVoidMethod(kHelper, method)) << method;
        EXPECT_TRUE(logHas(method)) << method;
    }
}

// The real programs: each argument reaches the program as it is, with no shell to split or expand it.
TEST(DesktopPrograms, RunAndRead_PassesEachArgumentUnchanged)
{
    // A shell would split this at the spaces and the semicolon and expand the variable, the
    // backticks and the star. printf joins its two arguments with a bar, so any such change would
    // show in the output.
    const std::string tricky = "a photo; rm -rf \"$HOME\" `id` *.png";
    EXPECT_EQ(DesktopJavaSide::runAndRead({ "printf", "%s|%s", tricky, "$HOME" }), tricky + "|$HOME");
    // A failing exit, a program that doesn't exist and an empty argument list all give nullopt.
    EXPECT_EQ(DesktopJavaSide::runAndRead({ "false" }), std::nullopt);
    EXPECT_EQ(DesktopJavaSide::runAndRead({ "glimmerade-no-such-program" }), std::nullopt);
    EXPECT_EQ(DesktopJavaSide::runAndRead({}), std::nullopt);
}

TEST(DesktopPrograms, Start_ReportsTheExitOnTheEngineThread)
{
    engine::SceneManager& scenes = engine::SceneManager::getInstance();
    scenes.end();
    std::vector<bool> outcomes;
    // True means only that the program was launched; how it ended comes later through the
    // callback. The callbacks write to `outcomes`, so it must live until both have run.
    ASSERT_TRUE(DesktopJavaSide::start({ "true" }, [&](bool succeeded) { outcomes.push_back(succeeded); }));
    ASSERT_TRUE(DesktopJavaSide::start({ "false" }, [&](bool succeeded) { outcomes.push_back(succeeded); }));
    // The false return is the whole report here, so an empty callback will do.
    EXPECT_FALSE(DesktopJavaSide::start({ "glimmerade-no-such-program" }, {}));
    // Posted work runs at a frame; step frames until both programs have been reaped.
    for (int frame = 0; frame < 2000 && outcomes.size() < 2; ++frame) {
        // At most 2000 frames with a pause of 1 ms each, so a lost exit fails the check below
        // after a few seconds instead of hanging.
        scenes.mainLoop(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The two programs may end in either order; sorting puts false before true.
    std::sort(outcomes.begin(), outcomes.end());
    EXPECT_THAT(outcomes, ElementsAre(false, true));
    scenes.end();
}

} // namespace
