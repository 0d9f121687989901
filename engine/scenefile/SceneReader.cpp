/*
 * Turns FlatBuffers scene files into node trees and timelines. Bytes pass through verifiedFile,
 * which checks their structure and then the values the verifier cannot judge; the builders after
 * it (makeNode, tracksOf, eventsOf) read the fields without repeating those checks. A field that a
 * builder starts to rely on therefore needs its check there first. The file object is a view into
 * the caller's bytes, which have to stay alive until the build has returned.
 */
#include "engine/scenefile/SceneReader.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/image/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scenefile/SceneFile_generated.h"

#include <cmath>
#include <optional>

namespace engine {
namespace {

namespace schema = glimmerade::scenefile;

// The verifier counts the file table and a sprite frame's table as levels too.
constexpr unsigned kVerifierDepth = SceneReader::kMaxNodeDepth + 2;

bool isFinite(float value) { return std::isfinite(value); }
// An absent struct passes, because makeNode deals with a missing position, anchor or size itself.
bool isFinite(const schema::Vec2* v) { return !v || (isFinite(v->x()) && isFinite(v->y())); }
bool isFinite(const schema::Size* s) { return !s || (isFinite(s->width()) && isFinite(s->height())); }
bool isFinite(const schema::Rect* r)
{
    return !r || (isFinite(r->x()) && isFinite(r->y()) && isFinite(r->width()) && isFinite(r->height()));
}

std::string nameOf(const schema::NodeData& node) { return node.name() ? node.name()->str() : std::string(); }

// Sanity of what the verifier cannot know: numbers that must be finite, enum values this build knows.
std::optional<std::string> checkNode(const schema::NodeData& node, int level)
{
    // The root is level 1, so a tree of exactly kMaxNodeDepth levels passes. The verifier alone
    // would let one more through: its depth is kMaxNodeDepth + 2 and the file table takes one, so
    // kMaxNodeDepth + 1 nested nodes still fit when the deepest has no sprite frame. This limit
    // also bounds the recursion in makeNode and collectPictures.
    if (level > SceneReader::kMaxNodeDepth) {
        return "nodes nested deeper than " + std::to_string(SceneReader::kMaxNodeDepth) + " levels";
    }
    if (node.type() < schema::NodeType_MIN || node.type() > schema::NodeType_MAX) {
        return "unknown type " + std::to_string(node.type()) + " of node \"" + nameOf(node) + "\"";
    }
    if (!isFinite(node.position()) || !isFinite(node.anchor()) || !isFinite(node.size()) || !isFinite(node.scale_x())
        || !isFinite(node.scale_y()) || !isFinite(node.rotation())
        || (node.frame() && !isFinite(node.frame()->rect()))) {
        return "a number of node \"" + nameOf(node) + "\" is not finite";
    }
    if (node.children()) {
        for (const schema::NodeData* child : *node.children()) {
            if (auto problem = checkNode(*child, level + 1)) {
                return problem;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> checkTimeline(const schema::Timeline& timeline)
{
    // A NaN compares false against both limits, so only the isFinite test catches it. A rate equal
    // to the upper limit is accepted.
    if (!isFinite(timeline.frame_rate()) || timeline.frame_rate() <= 0
        || timeline.frame_rate() > SceneReader::kMaxFrameRate) {
        return "frame rate " + std::to_string(timeline.frame_rate());
    }
    if (timeline.frame_count() < 0) {
        return "frame count " + std::to_string(timeline.frame_count());
    }
    if (timeline.tracks()) {
        for (const schema::Track* track : *timeline.tracks()) {
            if (track->property() < schema::TrackProperty_MIN || track->property() > schema::TrackProperty_MAX) {
                return "unknown property " + std::to_string(track->property()) + " of track \"" + track->node()->str()
                    + "\"";
            }
            // A track without keyframes is valid and becomes an empty track in tracksOf.
            if (!track->keyframes()) {
                continue;
            }
            for (const schema::Keyframe* key : *track->keyframes()) {
                if (key->easing() < schema::Easing_MIN || key->easing() > schema::Easing_MAX) {
                    return "unknown easing " + std::to_string(key->easing()) + " in track \"" + track->node()->str()
                        + "\"";
                }
                if (!isFinite(key->x()) || !isFinite(key->y())) {
                    return "a number in track \"" + track->node()->str() + "\" is not finite";
                }
            }
        }
    }
    return std::nullopt;
}

// Quiet serves prefetchPictures, where a bad file just means nothing is prefetched; loading the
// same file for real still logs the reason.
enum class Report { Log, Quiet };

// The verified file, or null after the one log line that says why not (unless quiet).
const schema::SceneFile* verifiedFile(
    const uint8_t* data, std::size_t size, const std::string& nameForLog, Report report = Report::Log)
{
    const auto reject = [&nameForLog, report](const std::string& why) -> const schema::SceneFile* {
        if (report == Report::Log) {
            warn("SCENE: cannot load %s (%s)", nameForLog.c_str(), why.c_str());
        }
        return nullptr;
    };
    // The identifier test below reads bytes 4 to 7 without knowing the size, so this check has to
    // come first. The root offset and the identifier take 4 bytes each: 7 bytes are rejected here,
    // 8 go on to the next checks.
    if (!data || size < sizeof(flatbuffers::uoffset_t) + flatbuffers::kFileIdentifierLength) {
        return reject("too short");
    }
    // The verifier asserts its size limit instead of reporting it, so an oversized buffer has to
    // be turned away before one is constructed.
    if (size >= FLATBUFFERS_MAX_BUFFER_SIZE) {
        return reject("too big");
    }
    if (!schema::SceneFileBufferHasIdentifier(data)) {
        return reject("not a scene file");
    }
    flatbuffers::Verifier verifier(data, size, kVerifierDepth);
    if (!schema::VerifySceneFileBuffer(verifier)) {
        return reject("fails verification");
    }
    // Reading through the file follows offsets stored in the data, so the value checks may start
    // only after the verifier has found those offsets in range.
    const schema::SceneFile* file = schema::GetSceneFile(data);
    if (auto problem = checkNode(*file->root(), 1)) {
        return reject(*problem);
    }
    if (file->timeline()) {
        if (auto problem = checkTimeline(*file->timeline())) {
            return reject("timeline: " + *problem);
        }
    }
    return file;
}

// A frame takes precedence over a texture name. When the frame cannot be made, the texture is not
// tried instead and the result is an empty sprite.
Sprite* makeSprite(const schema::NodeData& data)
{
    // A missing picture still gives a sprite, so the tree keeps its names; the image loader has logged it.
    if (const schema::SpriteFrame* frameData = data.frame()) {
        const schema::Rect* r = frameData->rect();
        if (SpriteFrame* frame
            = SpriteFrame::create(frameData->file()->str(), Rect(r->x(), r->y(), r->width(), r->height()))) {
            return Sprite::createWithSpriteFrame(frame);
        }
    } else if (data.texture() && data.texture()->size() > 0) {
        if (Texture* texture = TextureCache::getInstance().addImage(data.texture()->str())) {
            return Sprite::createWithTexture(texture);
        }
    }
    return Sprite::create();
}

Node* makeNode(const schema::NodeData& data)
{
    Node* node = nullptr;
    Vec2 defaultAnchor;
    // Each type that checkNode lets through needs a case here, since node is dereferenced right
    // after the switch.
    switch (data.type()) {
    case schema::NodeType_Sprite:
        node = makeSprite(data);
        defaultAnchor = { 0.5f, 0.5f };
        break;
    case schema::NodeType_Layer:
        node = Layer::create();
        break;
    case schema::NodeType_Node:
        node = Node::create();
        break;
    }
    auto* sprite = data.type() == schema::NodeType_Sprite ? static_cast<Sprite*>(node) : nullptr;

    if (data.name()) {
        node->setName(data.name()->str());
    }
    node->setTag(data.tag());
    node->setLocalZOrder(data.z());
    if (data.position()) {
        node->setPosition(data.position()->x(), data.position()->y());
    }
    // Set even when the file gives no anchor, so the default chosen above decides and not whatever
    // the node type's own constructor picked.
    node->setAnchorPoint(data.anchor() ? Vec2(data.anchor()->x(), data.anchor()->y()) : defaultAnchor);
    // A sprite with a picture keeps the size of its rectangle; the file's size counts for other
    // nodes and for sprites left without a picture. A sprite showing 64x32 pixels stays 64x32 even
    // if the file says 100x100, but takes 100x100 when its picture is missing.
    if (!sprite || !sprite->getTexture()) {
        node->setContentSize(data.size() ? Size(data.size()->width(), data.size()->height()) : Size());
    }
    node->setScale(data.scale_x(), data.scale_y());
    node->setRotation(data.rotation());
    if (sprite) {
        sprite->setFlippedX(data.flip_x());
        sprite->setFlippedY(data.flip_y());
    }
    node->setVisible(data.visible());
    node->setOpacity(data.opacity());
    node->setColor(
        data.color() ? Color3B { data.color()->r(), data.color()->g(), data.color()->b() } : Color3B::white());
    node->setCascadeOpacityEnabled(data.cascade_opacity());
    node->setCascadeColorEnabled(data.cascade_color());
    if (data.user()) {
        node->setUserValue(data.user()->str());
    }
    if (data.children()) {
        for (const schema::NodeData* childData : *data.children()) {
            Node* child = makeNode(*childData);
            // The child comes back complete, with its own subtree and its z already set; that z is
            // handed on so that addChild works with the file's value. Siblings are added in file
            // order.
            node->addChild(child, child->getLocalZOrder());
        }
    }
    return node;
}

std::vector<TimelineTrack> tracksOf(const schema::Timeline& timeline)
{
    std::vector<TimelineTrack> tracks;
    if (!timeline.tracks()) {
        return tracks;
    }
    for (const schema::Track* trackData : *timeline.tracks()) {
        TimelineTrack track;
        track.nodeName = trackData->node()->str();
        // A plain cast, as is the one for easing below: the schema enums and the timeline enums
        // must number their values alike. checkTimeline has only confirmed that the number is in
        // the schema's range.
        track.property = static_cast<TimelineProperty>(trackData->property());
        if (trackData->keyframes()) {
            for (const schema::Keyframe* key : *trackData->keyframes()) {
                track.keyframes.push_back(
                    { key->frame(), key->x(), key->y(), static_cast<TimelineEasing>(key->easing()) });
            }
        }
        tracks.push_back(std::move(track));
    }
    return tracks;
}

std::vector<FrameEvent> eventsOf(const schema::Timeline& timeline)
{
    std::vector<FrameEvent> events;
    if (timeline.events()) {
        for (const schema::FrameEvent* event : *timeline.events()) {
            events.push_back({ event->name()->str(), event->frame(), nullptr });
        }
    }
    return events;
}

// Lists a node's picture before those of its children. The choice between frame and texture has to
// match makeSprite, or the wrong picture would be prefetched. Duplicates stay: a file used by ten
// sprites is listed ten times.
void collectPictures(const schema::NodeData& data, std::vector<std::string>& pictures)
{
    if (const schema::SpriteFrame* frame = data.frame()) {
        pictures.push_back(frame->file()->str());
    } else if (data.texture() && data.texture()->size() > 0) {
        pictures.push_back(data.texture()->str());
    }
    if (data.children()) {
        for (const schema::NodeData* child : *data.children()) {
            collectPictures(*child, pictures);
        }
    }
}

// Logs a missing file itself, so callers just return null and the failure gives one line here.
std::optional<std::vector<uint8_t>> readSceneFile(const std::string& fileName)
{
    auto bytes = FileUtils::getInstance().readFile(fileName);
    if (!bytes) {
        warn("SCENE: cannot load %s (missing)", fileName.c_str());
    }
    return bytes;
}

} // namespace

Node* SceneReader::createNode(const std::string& fileName)
{
    const auto bytes = readSceneFile(fileName);
    return bytes ? createNodeFromData(bytes->data(), bytes->size(), fileName) : nullptr;
}

Timeline* SceneReader::createTimeline(const std::string& fileName)
{
    const auto bytes = readSceneFile(fileName);
    return bytes ? createTimelineFromData(bytes->data(), bytes->size(), fileName) : nullptr;
}

void SceneReader::prefetchPictures(const std::string& fileName)
{
    // Read directly and not through readSceneFile, which would log a missing file.
    const auto bytes = FileUtils::getInstance().readFile(fileName);
    const schema::SceneFile* file
        = bytes ? verifiedFile(bytes->data(), bytes->size(), fileName, Report::Quiet) : nullptr;
    if (!file) {
        return;
    }
    std::vector<std::string> pictures;
    collectPictures(*file->root(), pictures);
    TextureCache::getInstance().prefetch(pictures);
}

Node* SceneReader::createNodeFromData(const uint8_t* data, std::size_t size, const std::string& nameForLog)
{
    // The whole file is checked, whichever part is wanted: a bad timeline makes the node load fail
    // as well, and a bad node makes the timeline load fail.
    const schema::SceneFile* file = verifiedFile(data, size, nameForLog);
    return file ? makeNode(*file->root()) : nullptr;
}

Timeline* SceneReader::createTimelineFromData(const uint8_t* data, std::size_t size, const std::string& nameForLog)
{
    const schema::SceneFile* file = verifiedFile(data, size, nameForLog);
    if (!file) {
        return nullptr;
    }
    const schema::Timeline* timeline = file->timeline();
    if (!timeline) {
        // A valid file without a timeline gives one of 0 frames at rate 60, with no tracks or
        // events, where a rejected file gives null.
        return Timeline::create(60, 0, {}, {});
    }
    // Tracks and events are copied into vectors and strings of their own, so nothing passed on
    // here points into the file's bytes.
    return Timeline::create(timeline->frame_rate(), timeline->frame_count(), tracksOf(*timeline), eventsOf(*timeline));
}

} // namespace engine
