/*
 * Checks the quit question from the outside: ask opens it, press and release or dismiss answer it
 * through the callback, and draw gives a picture only while it is open. The fixture counts the
 * answers and keeps the last one, so a test can tell no answer from a wrong or repeated one.
 * Points are in window coordinates with y upwards.
 */
#include "hosts/desktop/QuitQuestion.h"

#include "engine/base/FileUtils.h"
#include "engine/image/TextureCache.h"
#include "engine/render/FrameBuffer.h"
#include "tests/support/ScopedAssetFolder.h"
#include "tests/support/ScopedLogCapture.h"

#include <gtest/gtest.h>
#include <optional>

namespace host {
namespace {

constexpr engine::Size kWindow { 576, 768 };

class QuitQuestionTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance().setAssetRoot(GLIMMERADE_ASSET_DIR); }
    // The cache is a singleton, so pictures loaded here would otherwise carry over to a test that
    // uses another asset folder.
    void TearDown() override { engine::TextureCache::getInstance().removeAllTextures(); }

    void ask()
    {
        question_.ask([this](bool quit) {
            answers_++;
            quit_ = quit;
        });
    }
    // The buttons sit under the card, Quit to the left of the middle and Stay to the right (see QuitQuestion).
    static engine::Vec2 quitButton() { return { kWindow.width / 2 - 95 * 0.8f, kWindow.height / 2 - 110 * 0.8f }; }
    // With the 576 x 768 window this is (364, 296), and the Quit button is (212, 296).
    static engine::Vec2 stayButton() { return { kWindow.width / 2 + 95 * 0.8f, kWindow.height / 2 - 110 * 0.8f }; }

    QuitQuestion question_ { kWindow };
    int answers_ = 0;
    std::optional<bool> quit_;
};

TEST_F(QuitQuestionTest, ButtonsAnswer_WhenTheFingerLiftsOnTheButtonItPressed)
{
    ask();
    ASSERT_TRUE(question_.isOpen());
    question_.press(quitButton());
    question_.release(stayButton());
    EXPECT_EQ(answers_, 0) << "a finger that slides off its button answers nothing";

    question_.press(stayButton());
    question_.release(stayButton());
    EXPECT_EQ(answers_, 1);
    // An unanswered optional doesn't equal false, so this also proves that an answer came.
    EXPECT_EQ(quit_, false);
    EXPECT_FALSE(question_.isOpen());

    // The same object can be asked again after it has closed.
    ask();
    question_.press(quitButton());
    question_.release(quitButton());
    EXPECT_EQ(answers_, 2);
    EXPECT_EQ(quit_, true);
}

TEST_F(QuitQuestionTest, BackKeyStays_AndTouchesBesideTheButtonsAnswerNothing)
{
    ask();
    question_.press({ 10, 10 });
    question_.release({ 10, 10 });
    EXPECT_TRUE(question_.isOpen());
    question_.dismiss();
    EXPECT_EQ(quit_, false);
    EXPECT_FALSE(question_.isOpen());
}

TEST_F(QuitQuestionTest, DrawsOverTheGameOnlyWhileOpen)
{
    EXPECT_EQ(question_.draw(), nullptr);
    ask();
    const engine::FrameBuffer* frame = question_.draw();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->getWidth(), int(kWindow.width));
    // A corner shows the dimmed game through (translucent); the card's middle is opaque.
    const uint32_t corner = frame->getPixels()[0];
    // Alpha is the top byte of a pixel.
    EXPECT_GT(corner >> 24, 0u);
    EXPECT_LT(corner >> 24, 255u);
    // Rows count from the top while y counts from the bottom: y is 384 + 56 = 440, so the row is
    // 768 - 1 - 440 = 327.
    const int cardRow = int(kWindow.height) - 1 - int(kWindow.height / 2 + 70 * 0.8f);
    EXPECT_EQ(frame->getPixels()[cardRow * frame->getWidth() + int(kWindow.width / 2)] >> 24, 255u);
    question_.dismiss();
    EXPECT_EQ(question_.draw(), nullptr);
}

TEST(QuitQuestion, StaysWithOneLogLine_WhenItsPicturesAreMissing)
{
    ScopedAssetFolder empty("quit-question");
    ScopedLogCapture log;
    QuitQuestion question(kWindow);
    std::optional<bool> quit;
    question.ask([&](bool answer) { quit = answer; });
    // The answer arrives inside ask itself, so the caller's callback must be ready to run before
    // ask returns.
    EXPECT_EQ(quit, false);
    EXPECT_FALSE(question.isOpen());
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                  [](const std::string& line) { return line.find("cannot ask whether to quit") != std::string::npos; }),
        1);
}

} // namespace
} // namespace host
