/*
 * Checks the built asset folder as files on disk, using libpng, FlatBuffers, pugixml and a
 * hand-written MP3 frame walk. The decoding helpers report trouble as false, null or 0, which the
 * tests turn into failures. Some tests go by the lists of required assets, scenes and music,
 * others by whatever files with an extension the folder holds. Where later checks depend on a
 * result, an ASSERT ends the test; with EXPECT the loop goes on, so one run can report several bad
 * files.
 */
#include "AssetFiles.h"
#include "RequiredAssets.h"
#include "SceneFile_generated.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <png.h>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace sf = glimmerade::scenefile;

// Decodes the whole picture with libpng; false when it is not a readable PNG.
bool decodePng(const fs::path& path, int& width, int& height)
{
    // libpng's simplified API needs a zeroed struct with the version set before the first call.
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Set before the buffer is sized, because PNG_IMAGE_SIZE depends on the format: RGBA takes
    // four bytes a pixel, so 768 by 1024 needs 3145728.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    const bool decoded = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return decoded;
}

// The verified scene file, or null; the bytes must outlive the result.
const sf::SceneFile* verifiedScene(const std::vector<uint8_t>& bytes)
{
    flatbuffers::Verifier verifier(bytes.data(), bytes.size());
    // The verifier checks that offsets stay within the buffer, which the tests rely on when they
    // follow the accessors.
    if (!sf::SceneFileBufferHasIdentifier(bytes.data()) || !sf::VerifySceneFileBuffer(verifier))
        return nullptr;
    return sf::GetSceneFile(bytes.data());
}

void forEachNode(const sf::NodeData* node, const std::function<void(const sf::NodeData*)>& visit)
{
    // Parent first, then its subtree; an absent children vector reads as null.
    visit(node);
    if (node->children())
        for (const sf::NodeData* child : *node->children())
            forEachNode(child, visit);
}

// Seconds of an MPEG-1 Layer III stream, counted frame by frame; 0 when a frame header is broken.
double mp3Seconds(const std::vector<uint8_t>& bytes)
{
    // Kilobits per second by header index; the zeros at both ends, free format and the invalid
    // index, count as broken.
    static const int kBitrates[] = { 0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0 };
    static const int kRates[] = { 44100, 48000, 32000, 0 };
    size_t pos = 0;
    // Skips an ID3v2 tag: ten header bytes plus a size stored seven bits to a byte. Size bytes 0,
    // 0, 2, 1 give 2 * 128 + 1 = 257, so the first frame is at 267.
    if (bytes.size() > 10 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3')
        pos = 10 + ((bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 | (bytes[9] & 0x7f));
    double seconds = 0;
    while (pos + 4 <= bytes.size()) {
        const bool sync = bytes[pos] == 0xFF && (bytes[pos + 1] & 0xFE) == 0xFA; // MPEG-1, Layer III
        const int bitrate = kBitrates[bytes[pos + 2] >> 4], rate = kRates[(bytes[pos + 2] >> 2) & 3];
        // Also keeps a zero rate out of the divisions below.
        if (!sync || bitrate == 0 || rate == 0)
            return 0;
        // Frame length in bytes, rounded down, plus the padding bit. A third header byte of 0x90
        // means 128 kbit/s at 44100 Hz without padding: 144 * 128000 / 44100 gives 417. Such a
        // frame holds 1152 samples, about 0.026 s.
        pos += 144 * bitrate * 1000 / rate + ((bytes[pos + 2] >> 1) & 1);
        seconds += 1152.0 / rate;
    }
    // The last frame must end exactly at the end of the data, so a cut-off frame or a few stray
    // bytes give 0.
    return pos == bytes.size() ? seconds : 0;
}

TEST(AssetFolder, HoldsEveryFileTheGameNames)
{
    for (const RequiredAsset& asset : requiredAssets())
        EXPECT_TRUE(fs::is_regular_file(kAssetDir / asset.name)) << asset.name;
}

TEST(AssetFolder, RequiredPicturesDecodeAtTheirSize)
{
    for (const RequiredAsset& asset : requiredAssets()) {
        if (fs::path(asset.name).extension() != ".png")
            continue;
        int width = 0, height = 0;
        // Ends the test here, since the sizes mean nothing for a picture that did not decode.
        ASSERT_TRUE(decodePng(kAssetDir / asset.name, width, height)) << asset.name;
        EXPECT_EQ(width, asset.width) << asset.name;
        EXPECT_EQ(height, asset.height) << asset.name;
    }
}

TEST(AssetFolder, EveryPictureDecodes)
{
    const auto pictures = filesWithExtension(".png");
    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(pictures.empty());
    for (const std::string& name : pictures) {
        int width = 0, height = 0;
        EXPECT_TRUE(decodePng(kAssetDir / name, width, height)) << name;
    }
}

TEST(AssetFolder, TransparentPictureHasNoVisiblePixel)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (kAssetDir / "touming.png").c_str()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    // Alpha is the fourth byte of each RGBA pixel; byte 7 belongs to pixel 1.
    for (size_t i = 3; i < pixels.size(); i += 4)
        ASSERT_EQ(pixels[i], 0) << "pixel " << i / 4;
}

TEST(AssetFolder, SceneFilesVerifyAndAreDesignFrames)
{
    const auto scenes = filesWithExtension(".csb");
    ASSERT_FALSE(scenes.empty());
    for (const std::string& name : scenes) {
        const auto bytes = readBytes(kAssetDir / name);
        const sf::SceneFile* scene = verifiedScene(bytes);
        ASSERT_NE(scene, nullptr) << name << " fails verification";
        const sf::Size* size = scene->root()->size();
        ASSERT_NE(size, nullptr) << name << " root has no size";
        EXPECT_EQ(size->width(), 768) << name;
        EXPECT_EQ(size->height(), 1024) << name;
    }
}

TEST(AssetFolder, SceneFilesShowOnlyPicturesThatExist)
{
    for (const std::string& name : filesWithExtension(".csb")) {
        const auto bytes = readBytes(kAssetDir / name);
        const sf::SceneFile* scene = verifiedScene(bytes);
        ASSERT_NE(scene, nullptr) << name;
        forEachNode(scene->root(), [&](const sf::NodeData* node) {
            const std::string nodeName = node->name() ? node->name()->str() : "";
            if (node->texture()) {
                EXPECT_TRUE(fs::is_regular_file(kAssetDir / node->texture()->str()))
                    << name << ": node " << nodeName << " shows missing " << node->texture()->str();
            }
            // A picture may also come from a frame, which names its own file; that path too starts
            // at the asset folder.
            if (node->frame()) {
                EXPECT_TRUE(fs::is_regular_file(kAssetDir / node->frame()->file()->str()))
                    << name << ": node " << nodeName << " shows missing " << node->frame()->file()->str();
            }
            if (std::string(sf::EnumNameNodeType(node->type())) == "Sprite") {
                EXPECT_TRUE(node->texture() || node->frame()) << name << ": sprite " << nodeName << " has no picture";
            }
        });
    }
}

TEST(AssetFolder, SceneFilesHoldTheNamedNodesAndEvents)
{
    for (const RequiredScene& required : requiredScenes()) {
        const auto bytes = readBytes(kAssetDir / required.file);
        const sf::SceneFile* scene = verifiedScene(bytes);
        ASSERT_NE(scene, nullptr) << required.file;
        std::vector<std::string> children;
        if (scene->root()->children())
            for (const sf::NodeData* child : *scene->root()->children())
                children.push_back(child->name() ? child->name()->str() : "");
        for (const char* name : required.rootChildren)
            EXPECT_NE(std::find(children.begin(), children.end(), name), children.end())
                << required.file << " lacks root child " << name;
        // A last frame of 0 skips the timeline checks, events included.
        if (required.lastFrame == 0)
            continue;
        const sf::Timeline* timeline = scene->timeline();
        ASSERT_NE(timeline, nullptr) << required.file;
        // Strictly more: a last frame of 60 needs a count of at least 61.
        EXPECT_GT(timeline->frame_count(), required.lastFrame) << required.file;
        for (const char* event : required.events) {
            bool found = false;
            // An event of the right name that comes after the last frame does not count; one on it
            // does.
            if (timeline->events())
                for (const sf::FrameEvent* frameEvent : *timeline->events())
                    found = found || (frameEvent->name()->str() == event && frameEvent->frame() <= required.lastFrame);
            EXPECT_TRUE(found) << required.file << " lacks event " << event;
        }
    }
}

TEST(AssetFolder, TimelineTracksNameNodesOfTheirFile)
{
    for (const std::string& name : filesWithExtension(".csb")) {
        const auto bytes = readBytes(kAssetDir / name);
        const sf::SceneFile* scene = verifiedScene(bytes);
        ASSERT_NE(scene, nullptr) << name;
        if (!scene->timeline() || !scene->timeline()->tracks())
            continue;
        std::vector<std::string> names;
        // Collects from the whole tree, root included, so a track may name a node at any depth.
        forEachNode(scene->root(), [&](const sf::NodeData* node) {
            if (node->name())
                names.push_back(node->name()->str());
        });
        for (const sf::Track* track : *scene->timeline()->tracks()) {
            EXPECT_NE(std::find(names.begin(), names.end(), track->node()->str()), names.end())
                << name << ": track for missing node " << track->node()->str();
        }
    }
}

TEST(AssetFolder, ParticleFilesAreEmittersWithTheirTextures)
{
    const auto plists = filesWithExtension(".plist");
    ASSERT_FALSE(plists.empty());
    for (const std::string& name : plists) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((kAssetDir / name).c_str())) << name;
        std::string texture;
        double maxParticles = 0;
        bool hasDuration = false;
        // A plist dict is a flat run of key and value elements, so the value is the sibling right
        // after its key and the loop hops from key to key.
        for (pugi::xml_node key = document.child("plist").child("dict").child("key"); key;
             key = key.next_sibling("key")) {
            const std::string keyName = key.text().as_string();
            const pugi::xml_node value = key.next_sibling();
            if (keyName == "textureFileName")
                texture = value.text().as_string();
            else if (keyName == "maxParticles")
                maxParticles = value.text().as_double();
            else if (keyName == "duration")
                hasDuration = true;
        }
        EXPECT_GT(maxParticles, 0) << name;
        EXPECT_TRUE(hasDuration) << name;
        ASSERT_FALSE(texture.empty()) << name;
        // Texture names resolve from the plist's own folder: "fx/a.plist" with "b.png" means
        // "fx/b.png".
        EXPECT_TRUE(fs::is_regular_file(kAssetDir / fs::path(name).parent_path() / texture)) << name << ": " << texture;
    }
}

TEST(AssetFolder, SoundsAreRealMp3AndWav)
{
    // At 44100 Hz two frames last 0.052 s, so one lone frame is not enough.
    for (const std::string& name : filesWithExtension(".mp3"))
        EXPECT_GT(mp3Seconds(readBytes(kAssetDir / name)), 0.05) << name << " is not a clean MP3 stream";
    for (const std::string& name : filesWithExtension(".wav")) {
        const auto bytes = readBytes(kAssetDir / name);
        // Guards the indexing below; 44 bytes is the usual header size, so a file of that header
        // alone fails.
        ASSERT_GT(bytes.size(), 44u) << name;
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF") << name;
        // The fmt chunk must come directly after the WAVE mark, which fixes the place of the
        // format tag read next.
        EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ") << name;
        // Little-endian format tag: bytes 1 and 0 make 1, which is PCM.
        EXPECT_EQ(bytes[20] | bytes[21] << 8, 1) << name << " is not PCM";
    }
}

TEST(AssetFolder, MusicLoopsLastTwentyToFortySeconds)
{
    for (const char* name : musicFiles()) {
        // A broken stream comes back as 0 seconds and fails the lower bound.
        const double seconds = mp3Seconds(readBytes(kAssetDir / name));
        EXPECT_GE(seconds, 20) << name;
        EXPECT_LE(seconds, 40) << name;
    }
}

} // namespace
