/*
 * Feeds raw bytes to one of four readers and reports the first broken promise as text, where an
 * empty string means none. The picture, scene and particle runs open a FrameScope, which drains
 * the autorelease pool when they end, and a ScopedLogCapture, whose lines checkRejection compares
 * with the reader's tag after a refusal. Accepted input is then put to use: a picture becomes a
 * texture, a timeline is played, particles are stepped, and scenes and particles are drawn. The
 * script run needs neither helper, as it only parses text and checks positions and order.
 */
#include "fuzz/FuzzTargets.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/draw/DrawTree.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/image/TextureCache.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/scenefile/SceneReader.h"
#include "hosts/common/JsonReader.h"
#include "hosts/common/Script.h"
#include "tests/support/ScopedLogCapture.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <zlib.h>

namespace fuzz {
namespace {

using engine::RefPtr;

// Simulated seconds per step. The runs pass it to each update themselves, so playback does not
// depend on how fast the machine is.
constexpr float kFrame = 1.0f / 60;
// Small, so drawing stays cheap, yet large enough that the seeds' pictures land in it.
constexpr int kTargetWidth = 64;
constexpr int kTargetHeight = 96;

// Textures kept from run to run, so the seeds' pictures are decoded once: more than the asset folder holds. The
// cache is keyed by name, and the fuzzer spells one picture many ways ("a//b.png", "a/./b.png"), so it would
// otherwise grow without end.
constexpr std::size_t kCachedTextures = 64;

// What is made from one input dies with the run: the pool is drained as at the end of a frame.
class FrameScope {
public:
    FrameScope() = default;
    // A run declares its FrameScope first, so this runs last, after the run's own RefPtrs have let
    // go. The textures are counted after the drain: 64 stay, while 65 empty the whole cache.
    ~FrameScope()
    {
        engine::AutoreleasePool::getInstance().drain();
        if (engine::TextureCache::getInstance().getTextureCount() > kCachedTextures) {
            engine::TextureCache::getInstance().removeAllTextures();
        }
    }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
};

// Starting rfind at position 0 allows a match only there, so the rest of the text is not searched.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// A rejection keeps quiet but for exactly one line with the reader's tag.
std::string checkRejection(const std::vector<std::string>& lines, const std::string& prefix)
{
    // Silence fails as well as chatter, and the test also makes lines[0] valid below.
    if (lines.size() != 1) {
        return "a rejection wrote " + std::to_string(lines.size()) + " log lines, not one";
    }
    if (!startsWith(lines[0], prefix)) {
        return "a rejection logged \"" + lines[0] + "\", not \"" + prefix + "...\"";
    }
    return {};
}

// The pixels are thrown away with the frame buffer; the drawing itself is what is exercised.
void draw(engine::Node& node)
{
    engine::FrameBuffer target(kTargetWidth, kTargetHeight);
    engine::drawTree(engine::Renderer(target), node);
}

// libpng refuses a chunk whose checksum is off, so a mutated chunk would hardly ever reach the decoder's logic:
// the checksums are first made right, as any writer would have made them.
std::vector<uint8_t> withChunkChecksums(const uint8_t* data, std::size_t size)
{
    // The fuzzer's input is const, so the checksums are written into a copy.
    std::vector<uint8_t> bytes(data, data + size);
    constexpr std::size_t kSignature = 8;
    constexpr std::size_t kChunkFrame = 12; // length, type and checksum around a chunk's data
    // Reads a big-endian word: 00 00 00 0D gives 13. Each byte is widened before its shift, since
    // a byte of 128 or more shifted by 24 would overflow an int. The caller makes sure four bytes
    // are there.
    const auto wordAt = [&bytes](std::size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    for (std::size_t at = kSignature; at + kChunkFrame <= bytes.size();) {
        const std::size_t length = wordAt(at);
        // The loop condition keeps this subtraction from wrapping below zero. A chunk that claims
        // more data than is left ends the walk, and the remaining bytes stay as they came.
        if (length > bytes.size() - at - kChunkFrame) {
            break;
        }
        // The checksum covers type and data but not the length. For a first chunk at 8 with length
        // 13 it reads 17 bytes from 12, is stored at 29 to 32, and the next chunk starts at 33.
        const uint32_t checksum = uint32_t(crc32(0, bytes.data() + at + 4, uInt(length + 4)));
        for (int i = 0; i < 4; ++i) {
            bytes[at + 8 + length + i] = uint8_t(checksum >> (24 - 8 * i));
        }
        at += kChunkFrame + length;
    }
    return bytes;
}

std::string runPng(const uint8_t* data, std::size_t size)
{
    FrameScope frame;
    ScopedLogCapture log;
    const std::vector<uint8_t> bytes = withChunkChecksums(data, size);
    RefPtr<engine::Image> image = engine::Image::create();
    if (!image->initWithImageData(bytes.data(), bytes.size(), "fuzz.png")) {
        if (!image->isEmpty()) {
            return "a rejected picture is not empty";
        }
        return checkRejection(log.lines, "IMAGE: cannot decode fuzz.png (");
    }
    const int width = image->getWidth();
    const int height = image->getHeight();
    // Four bytes a pixel, so 2 x 3 must hold 24. The signs are tested before the casts, and the
    // casts come before the product so that it is not computed in int.
    if (width <= 0 || height <= 0 || image->getDataLen() != std::size_t(width) * std::size_t(height) * 4) {
        return "a decoded picture of " + std::to_string(width) + " x " + std::to_string(height) + " holds "
            + std::to_string(image->getDataLen()) + " bytes";
    }
    if (!log.lines.empty()) {
        return "a decoded picture logged \"" + log.lines[0] + "\"";
    }
    // Every picture the game loads becomes a texture.
    RefPtr<engine::Texture> texture = engine::Texture::createWithImage(*image, "fuzz.png");
    if (!texture || texture->getPixelsWide() != width || texture->getPixelsHigh() != height) {
        return "the texture of a decoded picture has another size";
    }
    return {};
}

// Plays the whole range looped and then once, long enough for laps, events and the end of the range.
std::string playTimeline(engine::Node& root, engine::Timeline& timeline)
{
    // Holds the first problem instead of returning at once, so the root is taken out of the scene
    // on every path. The callback refers to this local, so events may fire only while this
    // function runs.
    std::string problem;
    timeline.setFrameEventCallback([&root, &problem](const engine::FrameEvent& event) {
        if (event.node != &root && problem.empty()) {
            problem = "frame event \"" + event.name + "\" names another node";
        }
    });
    // As in the running scene: actions of nodes outside it wait.
    root.onEnter();
    root.runAction(&timeline);
    // With 10 frames this is 9, and the second play starts at 4. With no frames it is -1, and the
    // check below then accepts only -1 as the frame shown.
    const int lastFrame = timeline.getFrameCount() - 1;
    timeline.gotoFrameAndPlay(0, lastFrame, true);
    for (int step = 0; step < 40; ++step) {
        engine::ActionManager::getInstance().update(kFrame);
    }
    timeline.gotoFrameAndPlay(lastFrame / 2, lastFrame, false);
    for (int step = 0; step < 20; ++step) {
        engine::ActionManager::getInstance().update(kFrame);
    }
    const int shown = timeline.getCurrentFrame();
    if (problem.empty() && (shown < -1 || shown > lastFrame)) {
        problem = "the timeline shows frame " + std::to_string(shown) + " of " + std::to_string(lastFrame + 1);
    }
    // The ActionManager is shared by all runs, so the root leaves the scene here, before the next
    // input uses it.
    root.onExit();
    root.cleanup();
    return problem;
}

std::string runSceneFile(const uint8_t* data, std::size_t size)
{
    FrameScope frame;
    ScopedLogCapture log;
    RefPtr<engine::Node> root = engine::SceneReader::createNodeFromData(data, size, "fuzz.csb");
    // Set aside and cleared, so that each of the two readers is held to its own single line.
    const std::vector<std::string> nodeLines = log.lines;
    log.lines.clear();
    RefPtr<engine::Timeline> timeline = engine::SceneReader::createTimelineFromData(data, size, "fuzz.csb");
    // The negations turn both pointers into bools: the two readers must accept or refuse the same
    // file together.
    if (!root != !timeline) {
        return root ? "a file whose tree loads gives no timeline" : "a file whose tree fails gives a timeline";
    }
    if (!root) {
        const std::string prefix = "SCENE: cannot load fuzz.csb (";
        std::string problem = checkRejection(nodeLines, prefix);
        return problem.empty() ? checkRejection(log.lines, prefix) : problem;
    }
    // Written as !(rate > 0) because a NaN rate would pass a test for rate <= 0.
    if (timeline->getFrameCount() < 0 || !(timeline->getFrameRate() > 0)) {
        return "a loaded timeline has " + std::to_string(timeline->getFrameCount()) + " frames at "
            + std::to_string(timeline->getFrameRate()) + " a second";
    }
    std::string problem = playTimeline(*root, *timeline);
    // Drawn even when playback found a problem, in the pose the timeline left.
    draw(*root);
    return problem;
}

std::string runParticles(const uint8_t* data, std::size_t size)
{
    FrameScope frame;
    ScopedLogCapture log;
    RefPtr<engine::ParticleSystem> system = engine::ParticleSystem::createWithData(data, size, "fuzz.plist");
    if (!system) {
        return checkRejection(log.lines, "PARTICLE: cannot load fuzz.plist (");
    }
    const std::size_t most = std::size_t(system->getConfig().maxParticles);
    // Half a second in 30 steps, with the count checked after each one so that a brief excess is
    // caught too.
    for (int step = 0; step < 30; ++step) {
        system->update(kFrame);
        if (system->getParticleCount() > most) {
            return std::to_string(system->getParticleCount()) + " particles out of at most " + std::to_string(most);
        }
    }
    draw(*system);
    return {};
}

std::string runScript(const uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    host::JsonError jsonError;
    // Text that is not JSON is fine, but the error needs a message and an offset within the text;
    // the offset may equal the size, for an error at the very end.
    if (!host::JsonReader::parse(text, jsonError) && (jsonError.message.empty() || jsonError.offset > size)) {
        return "a JSON error at offset " + std::to_string(jsonError.offset) + " of " + std::to_string(size) + " says \""
            + jsonError.message + "\"";
    }

    host::ScriptError error;
    const auto script = host::Script::parse(text, error);
    // Text without a newline is one line, and "a\n" counts as two, so an error just after the last
    // newline is still in range.
    const std::size_t lines = 1 + std::size_t(std::count(text.begin(), text.end(), '\n'));
    if (!script) {
        if (error.line < 1 || error.line > lines || error.message.empty()) {
            return "a script error at line " + std::to_string(error.line) + " of " + std::to_string(lines) + " says \""
                + error.message + "\"";
        }
        return {};
    }
    double previousAt = 0;
    std::size_t previousLine = 0;
    for (const host::ScriptEvent& event : script->getEvents()) {
        if (event.at < previousAt || event.line <= previousLine || event.line > lines) {
            return "event of line " + std::to_string(event.line) + " is out of order";
        }
        previousAt = event.at;
        previousLine = event.line;
    }
    const double end = script->getLastEventTime();
    // Finiteness is tested by itself because NaN would slip through both comparisons.
    if (!std::isfinite(end) || end < 0 || end > 2 * host::Script::kMaxSeconds) {
        return "a script ends at " + std::to_string(end) + " s";
    }
    return {};
}

constexpr FuzzTarget kTargets[] = {
    { "png", runPng },
    { "scenefile", runSceneFile },
    { "particles", runParticles },
    { "script", runScript },
};

} // namespace

std::span<const FuzzTarget> fuzzTargets() { return kTargets; }

// The result points into the static table, so a caller may keep it for the life of the process.
const FuzzTarget* findFuzzTarget(std::string_view name)
{
    for (const FuzzTarget& target : kTargets) {
        if (name == target.name) {
            return &target;
        }
    }
    return nullptr;
}

} // namespace fuzz
