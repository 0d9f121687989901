/*
 * Drives the photo layer from a tap in the menu to the request on the Java side, and checks the
 * node tree, the captured pixels, the file on disk and the call log. The fixture first installs an
 * answer for the photo path, then steps past the room's ads; a test opens the layer, taps its
 * buttons and steps the clock before it reads results. Layer and tests share one capture through
 * PrintScreenManager, so pixels are copied out before they are compared. Parameterised suites
 * repeat the same steps over window sizes, rooms, tap orders and causes of failure.
 */
#include "game/rooms/PrintScreen.h"

#include "engine/draw/RenderTexture.h"
#include "engine/image/Image.h"
#include "engine/image/PngCodec.h"
#include "engine/java/JavaBridge.h"
#include "game/effects/GameBGLayer.h"
#include "game/rooms/DressUpMediator.h"
#include "game/rooms/PrintScreenManager.h"
#include "game/rooms/makeup/MakeUpMediator.h"
#include "game/rooms/spa/MaskMediator.h"
#include "game/scenes/MenuLayer.h"
#include "tests/game/FlowFixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

namespace fs = std::filesystem;

// answerPathsIn and breakThePath must name the same class, or the removal would miss the method
// that was added.
constexpr const char* kHelper = engine::JavaBridge::kHelperClassName;
// Seconds from a tap to its Java request; at 60 frames a second that is 12 frames.
constexpr double kRequestDelay = 0.2;
// Expected call times are worked out from this, so it has to equal the step that stepFrames takes.
constexpr double kFrame = 1.0 / 60;
// The menu's items fan out in 1 s.
constexpr int kMenuFanFrames = 61;
// About 0.217 s. TapBesideTheButtons expects a closed menu, so openPhoto must not return while the
// menu is still folding.
constexpr int kMenuFoldFrames = 13;

// Straight RGBA bytes of a render texture, rows from the top.
std::vector<uint8_t> pixelsOf(const engine::RenderTexture& texture)
{
    // The bytes are copied into the vector, so a result stays valid when the shared capture is
    // drawn again.
    engine::Image* image = texture.createImage();
    return { image->getData(), image->getData() + image->getDataLen() };
}

// Rows [top, bottom) of straight RGBA pixels `width` wide.
std::vector<uint8_t> rowsOf(const std::vector<uint8_t>& rgba, int width, int top, int bottom)
{
    // Four bytes a pixel: at width 768, rows 10 to 12 are bytes 30720 up to 36864. The caller must
    // keep 0 <= top <= bottom <= the picture's rows, as nothing is clamped here.
    return { rgba.begin() + std::ptrdiff_t(top) * width * 4, rgba.begin() + std::ptrdiff_t(bottom) * width * 4 };
}

/// The spa room with the photo layer one tap away; "getSDPictures" names files in a folder of the test's own.
class PrintScreenFixture : public FlowFixture {
protected:
    // The base sets up the host first, because the path answer is registered on it. The answer has
    // to be in place before a button is tapped.
    void SetUp() override
    {
        FlowFixture::SetUp();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test has slashes in its suite and test names, so this may be several
        // folders deep; create_directories makes the parents too.
        folder_ = fs::path(::testing::TempDir()) / "glimmerade-photo"
            / (std::string(test->test_suite_name()) + "-" + test->name());
        // Files left by an earlier run would otherwise turn up in filesWritten.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        answerPathsIn(folder_);
        // Past the room's own ads, 1 s after it is built.
        stepSeconds(1.0);
    }

    /// "getSDPictures" answers photoN.png in `folder`, N counting every answer.
    void answerPathsIn(const fs::path& folder)
    {
        // The folder is captured by value because the answer is called long after this function
        // returns. The fixture is captured by pointer and has to outlive the answer.
        host().getJava().addStringMethod(kHelper, "getSDPictures", [this, folder] {
            // The number comes from the answers given so far, so it runs on when the folder is
            // changed: after one answer from a bad folder, the next file is photo2.png.
            paths_.push_back((folder / ("photo" + std::to_string(paths_.size() + 1) + ".png")).string());
            return paths_.back();
        });
    }

    /// The menu opened and its photo button tapped: the photo layer over the room, or null.
    PrintScreen* openPhoto()
    {
        // The photo button is tapped after the fan has ended, since a tap aims at where the node
        // is at that moment. Sixty frames fill the 1 s, and one more goes past its end.
        tapOn(MenuLayer::XMenuSprite);
        stepFrames(kMenuFanFrames);
        tapOn(MenuLayer::photoMenuSprite);
        // The menu folds up behind the photo.
        stepFrames(kMenuFoldFrames);
        // The photo layer is a sibling of the game scene, not its child, so the search goes
        // through the parent's children and picks the layer by type.
        for (engine::Node* child : GameScene::gameScene->getParent()->getChildren()) {
            if (auto* layer = dynamic_cast<PrintScreen*>(child)) {
                return layer;
            }
        }
        // A fatal ASSERT needs a function that returns void, so this records a failure and returns
        // null.
        ADD_FAILURE() << "no photo layer";
        return nullptr;
    }

    /// A tap on a button; its game time is that of the frame the touch begins in.
    double tapButton(const engine::Node* button)
    {
        touchBegin(host::worldCentre(*button));
        // Read between begin and end, because the end of the touch moves the clock on and would
        // give a later time.
        const double at = host().getTime();
        touchEnd();
        return at;
    }

    /// The Java methods called after the first `count` calls.
    std::vector<std::string> javaCallsSince(size_t count)
    {
        std::vector<std::string> calls = javaCalls();
        // The count is clamped to the list's length, so a count that is too large gives an empty
        // list instead of an iterator past the end.
        calls.erase(calls.begin(), calls.begin() + std::ptrdiff_t(std::min(count, calls.size())));
        return calls;
    }

    /// The calls of these methods so far, in order, with their times.
    std::vector<engine::InProcessJavaBackend::Call> photoCalls()
    {
        // Banner and ad calls are left out, so tests can index the photo's own calls without
        // knowing what else the room asked for.
        std::vector<engine::InProcessJavaBackend::Call> calls;
        for (const auto& call : host().getJava().getCalls()) {
            if (call.method == "savePrintScreen" || call.method == "sendEmailPrintScreen"
                || call.method == "getSDPictures") {
                calls.push_back(call);
            }
        }
        return calls;
    }

    // Lists the top level of the folder by file name, whatever put the entry there. The order of a
    // directory iterator is unspecified, hence the sort, which lets tests compare with a fixed
    // list.
    std::vector<std::string> filesWritten() const
    {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            files.push_back(entry.path().filename().string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    // Emptied in SetUp and named after the running test, so tests do not see each other's files.
    fs::path folder_;
    // Each path answered so far, in order, whether or not a file was written there. Its size also
    // numbers the next answer, so clearing it would reuse names.
    std::vector<std::string> paths_;
};

// --- The layer ---------------------------------------------------------------------------------------------

struct WindowCase {
    // Window size in points, which is also the expected size of the capture in pixels.
    engine::Size window;
    // Expected horizontal factor, the window's width over 768: 1080 / 768 = 1.40625.
    float sx;
    // Expected vertical factor, the window's height over 1024: 1920 / 1024 = 1.875.
    float sy;
};

// Makes a failing case read as "1080x1920" instead of a dump of its bytes.
void PrintTo(const WindowCase& sample, std::ostream* out)
{
    *out << sample.window.width << "x" << sample.window.height;
}

class PrintScreenLayerTest : public PrintScreenFixture, public ::testing::WithParamInterface<WindowCase> {
protected:
    engine::Size windowSize() const override { return GetParam().window; }
};

TEST_P(PrintScreenLayerTest, FramesTheCaptureOnTheBackdrop_WithTheButtonsAtTheEdges)
{
    const auto& [window, sx, sy] = GetParam();
    const float w = window.width;
    const float h = window.height;
    PrintScreen* layer = openPhoto();
    // The list is indexed from 0 to 5 below, so a wrong count must stop the test here.
    ASSERT_EQ(layer->getChildren().size(), 6u);
    const auto& children = layer->getChildren();
    auto* backdrop = dynamic_cast<engine::Sprite*>(children[0]);
    auto* card = dynamic_cast<engine::Sprite*>(children[1]);
    auto* capture = dynamic_cast<engine::RenderTexture*>(children[2]);
    ASSERT_TRUE(backdrop && card && capture);
    EXPECT_EQ(backdrop->getTexture()->getFileName(), "print_bg.png");
    EXPECT_EQ(card->getTexture()->getFileName(), "print_white.png");
    EXPECT_EQ(children[3], layer->getCloseButton());
    EXPECT_EQ(children[4], layer->getEmailButton());
    EXPECT_EQ(children[5], layer->getSaveButton());
    // With equal z orders, the order of the list alone sets the backdrop, card, capture and
    // buttons apart.
    for (const engine::Node* child : children) {
        EXPECT_EQ(child->getLocalZOrder(), 0);
    }

    EXPECT_FLOAT_EQ(backdrop->getScaleX(), sx);
    EXPECT_FLOAT_EQ(backdrop->getScaleY(), sy);
    EXPECT_EQ(backdrop->getPosition(), engine::Vec2(w / 2, h / 2));
    EXPECT_EQ(backdrop->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // The margin of 60 is scaled per axis: 768 x 1024 gives 708 x 964, and 1080 x 1920 gives
    // 995.625 x 1807.5.
    EXPECT_FLOAT_EQ(card->getScaleX(), w - 60 * sx);
    EXPECT_FLOAT_EQ(card->getScaleY(), h - 60 * sy);
    EXPECT_EQ(card->getPosition(), engine::Vec2(w / 2, h / 2));

    // Compared by address: the layer shows the manager's own texture, not a copy. Its pixels match
    // the window one to one, and the 0.85 shrinks it on screen without touching the pixels that go
    // to the file.
    EXPECT_EQ(capture, PrintScreenManager::getInstance()->getRenderTexture());
    EXPECT_EQ(capture->getPixelsWide(), int(w));
    EXPECT_EQ(capture->getPixelsHigh(), int(h));
    EXPECT_FLOAT_EQ(capture->getScale(), 0.85f);
    EXPECT_FLOAT_EQ(capture->getPositionX(), w / 2);
    // Raised above the centre by 25 scaled units: 512 + 25 = 537 in the small window, 960 + 46.875
    // = 1006.875 in the large one.
    EXPECT_FLOAT_EQ(capture->getPositionY(), h / 2 + 25 * sy);

    // The anchor tells which point of the button the position fixes: the centre for close, the
    // lower left corner for e-mail, the lower right for save. In the 1080 x 1920 window the save
    // button's corner is at (995.625, 84.375).
    const struct {
        engine::Sprite* button;
        const char* file;
        engine::Vec2 anchor;
        engine::Vec2 position;
    } buttons[] = {
        { layer->getCloseButton(), "print_close.png", { 0.5f, 0.5f }, { w - 30 * sx, h - 30 * sy } },
        { layer->getEmailButton(), "print_email.png", { 0, 0 }, { 60 * sx, 45 * sy } },
        { layer->getSaveButton(), "print_photos.png", { 1, 0 }, { w - 60 * sx, 45 * sy } },
    };
    for (const auto& [button, file, anchor, position] : buttons) {
        // Fatal, because the next lines dereference the button.
        ASSERT_NE(button, nullptr) << file;
        EXPECT_EQ(button->getTexture()->getFileName(), file);
        EXPECT_EQ(button->getAnchorPoint(), anchor) << file;
        EXPECT_FLOAT_EQ(button->getPositionX(), position.x) << file;
        EXPECT_FLOAT_EQ(button->getPositionY(), position.y) << file;
    }
}

// The second window has different factors for the two axes, so a mix-up of sx and sy fails there
// although it passes in the first.
INSTANTIATE_TEST_SUITE_P(Windows, PrintScreenLayerTest,
    ::testing::Values(WindowCase { { 768, 1024 }, 1, 1 }, WindowCase { { 1080, 1920 }, 1.40625f, 1.875f }));

using PrintScreenTest = PrintScreenFixture;

TEST_F(PrintScreenTest, Shown_HidesTheBanner_AndClosing_RemovesItShowsTheBannerAndAsksForAnInterstitial)
{
    // Taken before the layer opens, so the calls made on entering the room do not count.
    const size_t callsBefore = javaCalls().size();
    PrintScreen* layer = openPhoto();
    EXPECT_THAT(javaCallsSince(callsBefore), ElementsAre("hideAdmobJNI"));

    tapButton(layer->getCloseButton());
    const auto& scene = GameScene::gameScene->getParent()->getChildren();
    // The pointer is compared but never dereferenced, since the layer may be gone once it is
    // closed.
    EXPECT_EQ(std::find(scene.begin(), scene.end(), layer), scene.end());
    EXPECT_THAT(javaCallsSince(callsBefore), ElementsAre("hideAdmobJNI", "showAdmobJNI", "showAdmobInterstitialAdJNI"));
    // Opening and closing alone ask for no path and send no request.
    EXPECT_TRUE(photoCalls().empty());
}

// A touch that leaked through would show as an open menu, a new sound or a new Java call, so all
// three are compared after half a second of frames.
TEST_F(PrintScreenTest, TapBesideTheButtons_IsTaken_AndReachesNothingBelow)
{
    openPhoto();
    const size_t callsBefore = javaCalls().size();
    const size_t soundsBefore = audio().getCalls().size();
    // The menu's toggle lies under the photo layer's backdrop.
    tapOn(MenuLayer::XMenuSprite);
    stepFrames(30);
    EXPECT_FALSE(GameScene::gameScene->getMenuLayer()->isMenuOpen());
    EXPECT_EQ(audio().getCalls().size(), soundsBefore);
    EXPECT_EQ(javaCalls().size(), callsBefore);
}

// --- The capture -------------------------------------------------------------------------------------------

// The cases print by name in the test list, not as raw bytes that hold pointers.
template <class Case>
requires requires(const Case& sample) { sample.name; }
// The constraint limits this overload to cases with a name member; WindowCase has none and keeps
// its own.
void PrintTo(const Case& sample, std::ostream* out) { *out << sample.name; }

// The controls a room's photo leaves out, besides the menu.
struct RoomControlsCase {
    const char* name;
    houseType room;
    /// The room's controls; the side panel, if any, last.
    std::vector<engine::Node*> (*controls)();
    /// The button that slides the side panel in; null for none.
    const char* panelOpener;
};

class PrintScreenRoomTest : public PrintScreenFixture, public ::testing::WithParamInterface<RoomControlsCase> {
protected:
    houseType startRoom() const override { return GetParam().room; }
};

// The rows of the window (from the top) that a node's subtree covers.
std::pair<int, int> rowsCovered(const engine::Node& node)
{
    // Walks the subtree and joins the rows of each node's box. World y grows upward and rows grow
    // downward, so in a 1024 high window a box from y 100 to 300 covers rows 724 to 924.
    const float height = engine::SceneManager::getInstance().getWinSize().height;
    const engine::Rect box = host::worldBox(node);
    // Starts as an empty range, top at the height and bottom at 0, so the first real box replaces
    // both ends.
    std::pair<int, int> rows { int(height), 0 };
    // A pure container without a size adds no rows of its own, but its children are still visited.
    if (box.size.width > 0 && box.size.height > 0) {
        rows = { std::max(0, int(height - box.getMaxY())), std::min(int(height), int(height - box.getMinY())) };
    }
    for (const engine::Node* child : node.getChildren()) {
        const auto [top, bottom] = rowsCovered(*child);
        rows = { std::min(rows.first, top), std::max(rows.second, bottom) };
    }
    return rows;
}

// The room drawn by hand into a new picture of the window's size.
engine::RefPtr<engine::RenderTexture> drawRoom()
{
    const engine::Size window = engine::SceneManager::getInstance().getWinSize();
    engine::RefPtr<engine::RenderTexture> picture
        = engine::RenderTexture::create(int(window.width), int(window.height));
    // Cleared to transparent, so the picture holds nothing but what the room draws and can be
    // compared byte by byte with a capture.
    picture->beginWithClear(0, 0, 0, 0);
    // Draws the game scene itself and not its parent, so a layer lying beside the scene stays out.
    picture->drawNode(*GameScene::gameScene);
    picture->end();
    return picture;
}

TEST_P(PrintScreenRoomTest, Capture_ShowsTheRoomWithoutItsMenuAndControls_WhichShowAgainAtOnce)
{
    // A side panel starts hidden, and a hidden control would prove nothing about the capture, so
    // it is slid in and given 1 s to arrive.
    if (GetParam().panelOpener) {
        ASSERT_TRUE(tapNode({ GetParam().panelOpener }));
        stepSeconds(1.0);
    }
    std::vector<engine::Node*> controls = GetParam().controls();
    // Added last, because back() is swapped for the menu's toggle further down.
    controls.push_back(GameScene::gameScene->getMenuLayer());
    for (engine::Node* node : controls) {
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(node->isVisible());
    }
    // Two reference pictures are drawn by hand, with and without the controls. They are shown
    // again before the capture, so that printScreen has to hide them itself.
    const auto withControls = drawRoom();
    for (engine::Node* node : controls) {
        node->setVisible(false);
    }
    const auto withoutControls = drawRoom();
    for (engine::Node* node : controls) {
        node->setVisible(true);
    }

    const std::vector<uint8_t> photo = pixelsOf(*PrintScreenManager::getInstance()->printScreen());
    for (engine::Node* node : controls) {
        EXPECT_TRUE(node->isVisible()) << node->getName();
    }
    // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing the pictures, about 3
    // MB each at 768 x 1024.
    EXPECT_TRUE(photo == pixelsOf(*withoutControls));
    // Where each control is (the menu's: its toggle), the photo shows the room behind it.
    const engine::Size window = engine::SceneManager::getInstance().getWinSize();
    const std::vector<uint8_t> live = pixelsOf(*withControls);
    controls.back() = MenuLayer::XMenuSprite;
    for (engine::Node* node : controls) {
        const auto [top, bottom] = rowsCovered(*node);
        // An empty range would compare two empty row lists, which are equal, and blame the capture
        // for a control that is off screen.
        ASSERT_LT(top, bottom) << node->getName();
        EXPECT_FALSE(rowsOf(photo, int(window.width), top, bottom) == rowsOf(live, int(window.width), top, bottom))
            << node->getName();
    }
}

// The lambda runs inside the test, when the room exists. The case itself is built at static
// initialisation, too early to ask the mediator for its nodes.
const RoomControlsCase kSpa { "Spa", HOUSE_MASK,
    [] {
        MaskMediator* spa = MaskMediator::makeupMediatorInstance;
        return std::vector<engine::Node*> { spa->getToolBar(), spa->getDotsLayer() };
    },
    nullptr };
const RoomControlsCase kMakeUp { "MakeUp", HOUSE_MAKEUP,
    [] {
        MakeUpMediator* makeUp = MakeUpMediator::makeupMediatorInstance;
        return std::vector<engine::Node*> { makeUp->getToolBar(), makeUp->getDotsLayer(), makeUp->getListPanel() };
    },
    "hairbox_makeup" };
const RoomControlsCase kDressUp { "DressUp", HOUSE_DRESSUP,
    [] {
        DressUpMediator* dressUp = DressUpMediator::dressupMediatorInstance;
        return std::vector<engine::Node*> { dressUp->getCategoryBar(), dressUp->getPanel() };
    },
    "button1_dressup" };
// No controls of its own, so the menu is the one thing the photo has to leave out.
const RoomControlsCase kShow { "Show", HOUSE_SHOW, [] { return std::vector<engine::Node*> {}; }, nullptr };

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rooms, PrintScreenRoomTest, ::testing::Values(kSpa, kMakeUp, kDressUp, kShow),
    [](const auto& info) { return std::string(info.param.name); });

using PrintScreenPanelTest = PrintScreenRoomTest;

TEST_P(PrintScreenPanelTest, Capture_LeavesTheSlidOutPanelHidden)
{
    // The panel is last in the controls. It is hidden before the photo, so a capture that simply
    // showed every control again afterwards would fail here.
    engine::Node* panel = GetParam().controls().back();
    ASSERT_FALSE(panel->isVisible()) << "the panel starts out of sight";
    openPhoto();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(GameScene::gameScene->getMenuLayer()->isVisible());
}

// Takes just the two rooms with a side panel; for the show room, back() would be called on an
// empty list.
INSTANTIATE_TEST_SUITE_P(Rooms, PrintScreenPanelTest, ::testing::Values(kMakeUp, kDressUp),
    [](const auto& info) { return std::string(info.param.name); });

// Takes two photos, the second with the background hidden, and compares the alpha of one corner
// pixel.
TEST_F(PrintScreenTest, SecondPhoto_KeepsNothingOfTheFirst_WhereTheRoomIsTransparent)
{
    PrintScreen* first = openPhoto();
    const engine::Vec2 corner(2, 2);
    const std::vector<uint8_t> firstPixels = pixelsOf(*PrintScreenManager::getInstance()->getRenderTexture());
    // Rows count from the top, so y = 2 is row 1021, and the pixel starts at (1021 * 768 + 2) * 4
    // = 3136520. Its alpha is the fourth byte.
    const size_t cornerByte = (size_t(1024 - 1 - int(corner.y)) * 768 + size_t(corner.x)) * 4;
    ASSERT_EQ(firstPixels[cornerByte + 3], 255) << "the backdrop covers the corner";
    tapButton(first->getCloseButton());

    // With the background gone the room leaves the corner empty, so an alpha of 255 in the second
    // photo would be a remnant of the first.
    GameScene::gameScene->getBGLayer()->setVisible(false);
    openPhoto();
    const std::vector<uint8_t> second = pixelsOf(*PrintScreenManager::getInstance()->getRenderTexture());
    EXPECT_EQ(second[cornerByte + 3], 0);
}

// --- Files and Java requests -------------------------------------------------------------------------------

enum Tap { Save, Email };

struct TapCase {
    const char* name;
    // In the order they are made; the first one causes the file to be written.
    std::vector<Tap> taps;
    /// Frames from one tap's begin to the next one's.
    int framesApart;
};

class PrintScreenRequestTest : public PrintScreenFixture, public ::testing::WithParamInterface<TapCase> { };

TEST_P(PrintScreenRequestTest, OneFilePerPhoto_AndEachTapsOwnRequest_0_2sAfterIt)
{
    PrintScreen* layer = openPhoto();
    std::vector<double> tapTimes;
    std::vector<std::string> wanted;
    for (const Tap tap : GetParam().taps) {
        // Begin times are kept per tap, because every request is timed from its own tap and not
        // from the first.
        tapTimes.push_back(tapButton(tap == Save ? layer->getSaveButton() : layer->getEmailButton()));
        wanted.push_back(tap == Save ? "savePrintScreen" : "sendEmailPrintScreen");
        // The tap itself takes two frames, so framesApart must be at least 2. At 4, two more
        // frames pass.
        stepFrames(GetParam().framesApart - 2);
    }
    // Longer than the 0.2 s delay, so the last tap's request has gone out too.
    stepSeconds(0.5);

    const auto calls = photoCalls();
    // One question for the path plus one request per tap, however many taps there are.
    ASSERT_EQ(calls.size(), wanted.size() + 1);
    EXPECT_EQ(calls[0].method, "getSDPictures");
    // The path is asked for in the first tap's own frame; the delay applies to the request that
    // follows.
    EXPECT_NEAR(calls[0].at, tapTimes[0], 1e-6);
    for (size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(calls[i + 1].method, wanted[i]);
        // The delay runs from the tap's own frame, the first of its 12.
        EXPECT_NEAR(calls[i + 1].at, tapTimes[i] + kRequestDelay - kFrame, 1e-5) << wanted[i];
    }
    EXPECT_THAT(filesWritten(), ElementsAre("photo1.png"));
    // A second tap on the same photo reuses the file and asks for no new path.
    ASSERT_EQ(paths_.size(), 1u);
    EXPECT_EQ(countLogLines("ret is " + paths_[0]), 1u);
    EXPECT_EQ(countLogLines("save file succ"), 1u);
    EXPECT_TRUE(PrintScreenManager::getInstance()->isSaved());
}

// Four frames are about 0.067 s, so the second tap falls inside the first one's delay; 30 frames
// are 0.5 s, well after it.
INSTANTIATE_TEST_SUITE_P(Taps, PrintScreenRequestTest,
    ::testing::Values(TapCase { "Save", { Save }, 2 }, TapCase { "SaveTwice", { Save, Save }, 30 },
        TapCase { "SaveThenEmailWithinTheDelay", { Save, Email }, 4 },
        TapCase { "EmailThenSaveWithinTheDelay", { Email, Save }, 4 },
        TapCase { "EmailThenSaveLater", { Email, Save }, 30 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintScreenTest, File_IsAPngWithAlphaOfTheWindowsSize_HoldingThePhoto)
{
    PrintScreen* layer = openPhoto();
    tapButton(layer->getSaveButton());
    stepSeconds(0.3);
    ASSERT_EQ(paths_.size(), 1u);
    std::ifstream file(paths_[0], std::ios::binary);
    // Eight signature bytes, then the header chunk: length, type, width and height take 16 bytes,
    // bit depth is byte 24 and colour type byte 25.
    char header[26] = {};
    file.read(header, sizeof header);
    // Also fails when the file is shorter than 26 bytes, as a short read sets the stream's fail
    // state.
    ASSERT_TRUE(file) << paths_[0];
    EXPECT_EQ(std::memcmp(header, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(header[25], 6) << "colour type RGBA";

    engine::PngPixels png;
    std::string error;
    ASSERT_TRUE(engine::decodePngFile(paths_[0], png, error)) << error;
    EXPECT_EQ(png.width, 768);
    EXPECT_EQ(png.height, 1024);
    // The file has to give back the capture's bytes unchanged, alpha and row order included.
    EXPECT_TRUE(png.rgba == pixelsOf(*PrintScreenManager::getInstance()->getRenderTexture()));
}

TEST_F(PrintScreenTest, NewPhoto_WritesANewFile)
{
    PrintScreen* first = openPhoto();
    tapButton(first->getSaveButton());
    stepSeconds(0.3);
    tapButton(first->getCloseButton());
    PrintScreen* second = openPhoto();
    // The flag belongs to the current photo: a new capture resets it, so the next tap writes
    // again.
    EXPECT_FALSE(PrintScreenManager::getInstance()->isSaved());
    tapButton(second->getEmailButton());
    stepSeconds(0.3);

    EXPECT_THAT(filesWritten(), ElementsAre("photo1.png", "photo2.png"));
    std::vector<std::string> methods;
    for (const auto& call : photoCalls()) {
        methods.push_back(call.method);
    }
    // Each photo asks for its path once, right before its own request.
    EXPECT_THAT(methods, ElementsAre("getSDPictures", "savePrintScreen", "getSDPictures", "sendEmailPrintScreen"));
}

// A Java side that gives no path, or a path that cannot be written.
struct FailureCase {
    const char* name;
    // True removes the Java method, so no path comes back; false gives a path that cannot be
    // opened.
    bool noPathMethod;
};

class PrintScreenFailedWriteTest : public PrintScreenFixture, public ::testing::WithParamInterface<FailureCase> {
protected:
    void breakThePath()
    {
        if (GetParam().noPathMethod) {
            host().getJava().removeMethod(kHelper, "getSDPictures", engine::JavaBridge::kStringSignature);
        } else {
            // A folder that is a plain file cannot hold the photo.
            std::ofstream(folder_ / "not-a-folder") << "x";
            // The failed attempt uses up photo1.png, so in this case the retry writes photo2.png.
            answerPathsIn(folder_ / "not-a-folder");
        }
    }
};

TEST_P(PrintScreenFailedWriteTest, AsksTheJavaSideNothing_AndTheNextTapWritesTheFile)
{
    // Done before the tap, since the path is asked for when the button is pressed.
    breakThePath();
    PrintScreen* layer = openPhoto();
    tapButton(layer->getSaveButton());
    stepSeconds(0.5);
    EXPECT_EQ(countJavaCalls("savePrintScreen"), 0u);
    EXPECT_EQ(countLogLines("save file succ"), 0u);
    EXPECT_EQ(countLogLines("PHOTO: no photo file to save"), 1u);
    EXPECT_FALSE(PrintScreenManager::getInstance()->isSaved());

    // The same layer stays open, so the retry saves the photo already taken.
    answerPathsIn(folder_);
    const size_t askedBefore = countJavaCalls("getSDPictures");
    tapButton(layer->getEmailButton());
    stepSeconds(0.5);
    // Compared as a difference, so it does not matter how many questions the failed attempt left
    // in the log.
    EXPECT_EQ(countJavaCalls("getSDPictures"), askedBefore + 1);
    EXPECT_EQ(countJavaCalls("sendEmailPrintScreen"), 1u);
    // The failed save is dropped, not sent late once a file exists.
    EXPECT_EQ(countJavaCalls("savePrintScreen"), 0u);
    EXPECT_EQ(countLogLines("save file succ"), 1u);
    ASSERT_FALSE(paths_.empty());
    EXPECT_TRUE(fs::exists(paths_.back()));
}

INSTANTIATE_TEST_SUITE_P(Causes, PrintScreenFailedWriteTest,
    ::testing::Values(FailureCase { "NoPathMethod", true }, FailureCase { "UnwritablePath", false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
