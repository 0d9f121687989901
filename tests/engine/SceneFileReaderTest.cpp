/*
 * Loads binary scene files through SceneReader and checks the node tree, the timeline and the log
 * lines that come out. Good content comes from a compiled fixture file; content for limits and
 * rejected values is built in memory with a flatbuffer builder, or made by damaging the fixture's
 * bytes, then written to the test's asset folder and loaded by name. Pictures live in that folder
 * too, and reach the sprites through the shared texture cache, which is emptied after each test. A
 * rejected file gives null and one log line, while a missing picture costs only that sprite its
 * texture.
 */
#include "engine/base/RefPtr.h"
#include "engine/image/Image.h"
#include "engine/image/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scenefile/SceneFile_generated.h"
#include "engine/scenefile/SceneReader.h"
#include "tests/support/ScopedAssetFolder.h"
#include "tests/support/ScopedLogCapture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>

namespace {

namespace schema = glimmerade::scenefile;
using engine::Node;
using engine::RefPtr;
using engine::SceneReader;

const std::string kFixtures = GLIMMERADE_SCENEFILE_TEST_DATA;

std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>() };
}

/// An asset root of its own with the two pictures the fixture names.
class SceneFileReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder_.path() / "pictures");
        // The sizes matter to the tests: 20 x 10 comes back as the girl sprite's content size, and
        // 16 x 16 leaves room for the sheet rectangle (4, 2, 8, 6), which ends at (12, 8).
        writePicture("pictures/girl.png", 20, 10);
        writePicture("pictures/sheet.png", 16, 16);
    }
    // The cache is one object for the whole process, so textures left in it could answer a later
    // test's load from a folder that is gone.
    void TearDown() override { engine::TextureCache::getInstance().removeAllTextures(); }
    void writePicture(const std::string& name, int width, int height) const
    {
        RefPtr<engine::Image> image = engine::Image::create();
        ASSERT_TRUE(image->initWithRawData(std::vector<uint8_t>(size_t(width) * height * 4, 200), width, height));
        ASSERT_TRUE(image->saveToFile((folder_.path() / name).string()));
    }
    // Gives back the name relative to the asset folder, not the full path, so that it can be
    // passed to the reader and is what its log line quotes.
    std::string writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the name is returned.
        std::ofstream(folder_.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return name;
    }

    ScopedAssetFolder folder_ { "scenefile" };
};

TEST_F(SceneFileReader, BuildsEveryPropertyOfTheTree_WhenLoadingTheCompiledFixture)
{
    ScopedLogCapture log;
    RefPtr<Node> root = SceneReader::createNode(kFixtures + "/every_property.csb");
    ASSERT_TRUE(root);
    // The one missing picture is the only complaint, and it comes from the image loader.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("pictures/nothing.png"), std::string::npos);

    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getTag(), 7);
    EXPECT_EQ(root->getPosition(), engine::Vec2(10, 20));
    EXPECT_EQ(root->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(root->getContentSize(), engine::Size(768, 1024));
    EXPECT_FALSE(root->isIgnoreAnchorPointForPosition());

    // Children in draw order: z -1, then z 0, then z 2 in file order.
    const auto& children = root->getChildren();
    ASSERT_EQ(children.size(), 5u);
    EXPECT_EQ(children[0]->getName(), "panel");
    EXPECT_EQ(children[1]->getName(), "from_sheet");
    EXPECT_EQ(children[2]->getName(), "no_picture");
    EXPECT_EQ(children[3]->getName(), "girl");
    EXPECT_EQ(children[4]->getName(), "first_at_z2");

    auto* girl = dynamic_cast<engine::Sprite*>(children[3]);
    ASSERT_NE(girl, nullptr);
    // This sprite's values differ from the schema's defaults, which from_sheet shows below, so a
    // field that the reader skips would be noticed: tag 11 against -1, opacity 128 against 255,
    // and both cascade flags the other way round.
    EXPECT_EQ(girl->getTag(), 11);
    EXPECT_EQ(girl->getLocalZOrder(), 2);
    EXPECT_EQ(girl->getPosition(), engine::Vec2(100, 200));
    EXPECT_EQ(girl->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(girl->getContentSize(), engine::Size(20, 10)) << "a sprite with a picture keeps the picture's size";
    EXPECT_EQ(girl->getScaleX(), 1.5f);
    EXPECT_EQ(girl->getScaleY(), 0.5f);
    EXPECT_EQ(girl->getRotation(), 30);
    EXPECT_TRUE(girl->isFlippedX());
    EXPECT_TRUE(girl->isFlippedY());
    EXPECT_FALSE(girl->isVisible());
    EXPECT_EQ(girl->getOpacity(), 128);
    EXPECT_EQ(girl->getColor(), (engine::Color3B { 255, 128, 0 }));
    EXPECT_FALSE(girl->isCascadeOpacityEnabled());
    EXPECT_TRUE(girl->isCascadeColorEnabled());
    EXPECT_EQ(girl->getUserValue(), "frame");
    ASSERT_NE(girl->getTexture(), nullptr);
    EXPECT_EQ(girl->getTexture()->getFileName(), "pictures/girl.png");

    auto* sheet = dynamic_cast<engine::Sprite*>(children[1]);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->getTexture(), nullptr);
    EXPECT_EQ(sheet->getTextureRect(), engine::Rect(4, 2, 8, 6));
    EXPECT_EQ(sheet->getContentSize(), engine::Size(8, 6));
    EXPECT_EQ(sheet->getAnchorPoint(), engine::Vec2(0, 1));
    // Defaults of the schema.
    EXPECT_EQ(sheet->getTag(), -1);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->getOpacity(), 255);
    EXPECT_EQ(sheet->getColor(), engine::Color3B::white());
    EXPECT_TRUE(sheet->isCascadeOpacityEnabled());
    EXPECT_FALSE(sheet->isCascadeColorEnabled());
    EXPECT_FALSE(sheet->isFlippedX());

    auto* noPicture = dynamic_cast<engine::Sprite*>(children[2]);
    ASSERT_NE(noPicture, nullptr) << "a sprite whose picture is missing is still a sprite";
    EXPECT_EQ(noPicture->getTexture(), nullptr);
    EXPECT_EQ(noPicture->getContentSize(), engine::Size(30, 40));

    auto* panel = dynamic_cast<engine::Layer*>(children[0]);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(panel->getContentSize(), engine::Size(0, 0));
    ASSERT_EQ(panel->getChildrenCount(), 2u);
    Node* title = panel->getChildren()[0];
    EXPECT_EQ(title->getName(), "title");
    EXPECT_EQ(title->getAnchorPoint(), engine::Vec2(0.25f, 0.75f));
    EXPECT_EQ(title->getContentSize(), engine::Size(50, 60));
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(title), nullptr);
    EXPECT_EQ(panel->getChildren()[1]->getName(), "later_at_same_z");
}

TEST_F(SceneFileReader, ReadsTheTimelineOfTheFile)
{
    RefPtr<engine::Timeline> timeline = SceneReader::createTimeline(kFixtures + "/every_property.csb");
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->getFrameRate(), 60);
    // Frames count from 0, so 56 of them end at frame 55.
    EXPECT_EQ(timeline->getFrameCount(), 56);
    ASSERT_EQ(timeline->getTracks().size(), 2u);
    const engine::TimelineTrack& title = timeline->getTracks()[0];
    EXPECT_EQ(title.nodeName, "title");
    EXPECT_EQ(title.property, engine::TimelineProperty::Position);
    ASSERT_EQ(title.keyframes.size(), 2u);
    EXPECT_EQ(title.keyframes[0].frame, 10);
    EXPECT_EQ(title.keyframes[0].easing, engine::TimelineEasing::BackOut);
    EXPECT_EQ(title.keyframes[1].x, 100);
    EXPECT_EQ(title.keyframes[1].y, 50);
    EXPECT_EQ(timeline->getTracks()[1].property, engine::TimelineProperty::Visible);
    ASSERT_EQ(timeline->getEvents().size(), 5u);
    EXPECT_EQ(timeline->getEvents()[1].name, "upgirl_e");
    EXPECT_EQ(timeline->getEvents()[1].frame, 20);
}

// A flatbuffer made in code, for content that the JSON compiler would refuse to write.
struct BuiltFile {
    flatbuffers::FlatBufferBuilder builder;
    // Copies the buffer, so the result outlives the builder. The file must be finished first, as
    // the builder has no valid start pointer before that.
    std::vector<uint8_t> bytes() const
    {
        return { builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize() };
    }
};

// Builds a chain of nodes from the inside out, because a flatbuffer child has to be written before
// the parent that refers to it. The first node counts as one level, so levels = 3 wraps it twice.
std::vector<uint8_t> nestedFile(int levels)
{
    BuiltFile file;
    flatbuffers::Offset<schema::NodeData> node = schema::CreateNodeDataDirect(file.builder);
    for (int level = 1; level < levels; ++level) {
        std::vector<flatbuffers::Offset<schema::NodeData>> children { node };
        node = schema::CreateNodeDataDirect(file.builder, schema::NodeType_Node, nullptr, -1, 0, nullptr, nullptr,
            nullptr, 1, 1, 0, false, false, true, 255, nullptr, true, false, nullptr, 0, nullptr, &children);
    }
    schema::FinishSceneFileBuffer(file.builder, schema::CreateSceneFile(file.builder, node));
    return file.bytes();
}

// Builds a file with a single root node. The position goes in as given and the type is not
// checked, which lets callers write values that the reader must refuse. The frame rate counts only
// when a timeline is asked for.
std::vector<uint8_t> rootFile(schema::NodeType type, schema::Vec2 position, bool withTimeline, float frameRate = 60)
{
    BuiltFile file;
    const auto root = schema::CreateNodeDataDirect(file.builder, type, "root", -1, 0, &position);
    // Offset 0 leaves the field out of the file, which is how a scene without a timeline is
    // stored.
    const auto timeline = withTimeline ? schema::CreateTimeline(file.builder, frameRate, 10) : 0;
    schema::FinishSceneFileBuffer(file.builder, schema::CreateSceneFile(file.builder, root, timeline));
    return file.bytes();
}

TEST_F(SceneFileReader, AcceptsTheDeepestNestingAllowed_AndRejectsOneLevelMore)
{
    ScopedLogCapture log;
    RefPtr<Node> deepest = SceneReader::createNode(writeFile("deepest.csb", nestedFile(SceneReader::kMaxNodeDepth)));
    ASSERT_TRUE(deepest);
    int levels = 1;
    // Each node in the chain has one child at most, so following the first child visits every
    // level; the count starts at 1 for the root.
    for (Node* node = deepest; !node->getChildren().empty(); node = node->getChildren()[0]) {
        ++levels;
    }
    EXPECT_EQ(levels, SceneReader::kMaxNodeDepth);
    EXPECT_TRUE(log.lines.empty());

    EXPECT_EQ(SceneReader::createNode(writeFile("deeper.csb", nestedFile(SceneReader::kMaxNodeDepth + 1))), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("SCENE: cannot load deeper.csb (", 0), 0u) << log.lines[0];
}

TEST_F(SceneFileReader, GivesAnEmptyTimeline_WhenTheFileHasNone)
{
    RefPtr<engine::Timeline> timeline
        = SceneReader::createTimeline(writeFile("still.csb", rootFile(schema::NodeType_Node, { 0, 0 }, false)));
    // A file without a timeline gives an object with zero frames instead of null, so null is left
    // to mean a failed load.
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->getFrameCount(), 0);
    EXPECT_TRUE(timeline->getEvents().empty());
}

// One way to make a file bad. The function gets its own copy of the good bytes and may change it,
// or ignore it and return another file; the label names the case in the output.
struct BadFile {
    const char* label;
    std::function<std::vector<uint8_t>(std::vector<uint8_t> good)> spoil;
};

// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.label; }

class SceneFileBadBytes : public SceneFileReader, public ::testing::WithParamInterface<BadFile> { };

TEST_P(SceneFileBadBytes, GivesNoNodeAndOneLogLine)
{
    std::vector<uint8_t> bytes = GetParam().spoil(readBytes(kFixtures + "/every_property.csb"));
    const std::string name = writeFile("spoilt.csb", bytes);
    ScopedLogCapture log;
    EXPECT_EQ(SceneReader::createNode(name), nullptr);
    // Both loads check the whole file: a bad frame rate also stops the node tree, and a bad node
    // also stops the timeline, with the same message.
    EXPECT_EQ(SceneReader::createTimeline(name), nullptr);
    ASSERT_EQ(log.lines.size(), 2u) << "one line for each of the two loads";
    EXPECT_EQ(log.lines[0].rfind("SCENE: cannot load spoilt.csb (", 0), 0u) << log.lines[0];
    EXPECT_EQ(log.lines[0], log.lines[1]);
}

// Writes four bytes in the machine's order, which matches the flatbuffer format on little-endian
// hardware. memcpy allows any alignment; the caller must keep at + 4 within the vector.
void writeWord(std::vector<uint8_t>& bytes, size_t at, uint32_t word) { std::memcpy(bytes.data() + at, &word, 4); }

INSTANTIATE_TEST_SUITE_P(Cases, SceneFileBadBytes,
    ::testing::Values(BadFile { "empty", [](std::vector<uint8_t>) { return std::vector<uint8_t>(); } },
        BadFile { "truncated to half",
            [](std::vector<uint8_t> good) {
                // The root offset and identifier at the front survive, so the loss has to be found
                // by checks that go beyond the header.
                good.resize(good.size() / 2);
                return good;
            } },
        BadFile { "wrong identifier",
            [](std::vector<uint8_t> good) {
                // The identifier is bytes 4 to 7, after the four-byte root offset.
                good[4] = 'X';
                return good;
            } },
        BadFile { "root offset past the end",
            [](std::vector<uint8_t> good) {
                // The first word is the position of the root table; here it points 64 bytes past
                // the end.
                writeWord(good, 0, uint32_t(good.size() + 64));
                return good;
            } },
        BadFile { "root table's vtable offset garbled",
            [](std::vector<uint8_t> good) {
                uint32_t root = 0;
                std::memcpy(&root, good.data(), 4);
                // A table starts with the signed distance to its vtable, so this value sends the
                // lookup far outside the buffer.
                writeWord(good, root, 0x7fff0000u);
                return good;
            } },
        BadFile { "every byte after the header flipped",
            [](std::vector<uint8_t> good) {
                // Starting at 8 leaves the root offset and identifier intact, so the file still
                // looks like a scene file from its header.
                for (size_t at = 8; at < good.size(); ++at) {
                    good[at] ^= 0xA5;
                }
                return good;
            } },
        BadFile { "not a number in a position",
            [](std::vector<uint8_t>) {
                // From here on the bytes form a well-built flatbuffer, so only a check of the
                // values themselves can reject them.
                return rootFile(schema::NodeType_Node, { std::numeric_limits<float>::quiet_NaN(), 0 }, false);
            } },
        BadFile { "unknown node type",
            [](std::vector<uint8_t>) {
                return rootFile(static_cast<schema::NodeType>(9), { 0, 0 }, false);
            } },
        BadFile { "frame rate zero",
            [](std::vector<uint8_t>) {
                return rootFile(schema::NodeType_Node, { 0, 0 }, true, 0);
            } },
        BadFile { "frame rate of millions",
            [](std::vector<uint8_t>) {
                return rootFile(schema::NodeType_Node, { 0, 0 }, true, 1e9f);
            } }),
    [](const ::testing::TestParamInfo<BadFile>& info) {
        std::string name = info.param.label;
        // GoogleTest takes only letters, digits and underscores in a case name, so "frame rate
        // zero" becomes frame_rate_zero. Labels must stay different from one another after this,
        // as names have to be unique.
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

TEST_F(SceneFileReader, PrefetchDecodesTheFilesPicturesSilently_AndBuildingTheTreeTakesThem)
{
    auto& cache = engine::TextureCache::getInstance();
    ScopedLogCapture log;
    SceneReader::prefetchPictures("nowhere.csb");
    SceneReader::prefetchPictures(kFixtures + "/every_property.csb");
    EXPECT_TRUE(log.lines.empty()) << "a prefetch reports nothing; the load that follows does";
    EXPECT_EQ(cache.getPrefetchCount(), 2u) << "girl.png and sheet.png; the missing picture is skipped";
    EXPECT_EQ(cache.getTextureCount(), 0u);

    RefPtr<Node> root = SceneReader::createNode(kFixtures + "/every_property.csb");
    ASSERT_TRUE(root);
    EXPECT_EQ(cache.getPrefetchCount(), 0u);
    ASSERT_EQ(log.lines.size(), 1u) << "the same one complaint as without the prefetch";
    EXPECT_NE(log.lines[0].find("pictures/nothing.png"), std::string::npos);
    auto* girl = dynamic_cast<engine::Sprite*>(root->getChildByName("girl"));
    ASSERT_TRUE(girl && girl->getTexture());
    EXPECT_EQ(girl->getTexture()->getPixelsWide(), 20);
    RefPtr<engine::Image> loaded = engine::Image::create();
    ASSERT_TRUE(loaded->initWithImageFile("pictures/girl.png"));
    // The same file loaded without the cache serves as the reference, so the prefetched route must
    // give the same first pixel.
    EXPECT_EQ(girl->getTexture()->getPixels()[0], engine::Texture::createWithImage(*loaded)->getPixels()[0]);
}

TEST_F(SceneFileReader, GivesNoNodeAndOneLogLine_WhenTheFileIsMissing)
{
    ScopedLogCapture log;
    EXPECT_EQ(SceneReader::createNode("nowhere.csb"), nullptr);
    EXPECT_EQ(log.lines, std::vector<std::string> { "SCENE: cannot load nowhere.csb (missing)" });
}

} // namespace
