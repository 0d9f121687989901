/*
 * Turns the state of a running game into one JSON text. writeStateDump() opens the outer object,
 * writes the clock, frame and window, then lets each source write its own section; the scene
 * section comes from writeNodeJson(), which calls itself for every child. The writer is a stream:
 * a key must be followed by exactly one value, and each begin needs its matching end, or the
 * nesting breaks. The sources are only read, through const pointers.
 */
#include "hosts/headless/StateDump.h"

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/JsonWriter.h"
#include "engine/java/InProcessJavaBackend.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "hosts/common/DecimalNumbers.h"
#include "hosts/headless/LogCapture.h"
#include "hosts/headless/NodeLookup.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace host {
namespace {

// Gives the engine type a node is or derives from, so a game's own subclass of Sprite still
// reports "Sprite". The first match wins, which makes the order of the tests matter for a class
// that passes more than one.
const char* typeName(const engine::Node& node)
{
    if (dynamic_cast<const engine::Scene*>(&node)) {
        return "Scene";
    }
    if (dynamic_cast<const engine::Sprite*>(&node)) {
        return "Sprite";
    }
    if (dynamic_cast<const engine::Layer*>(&node)) {
        return "Layer";
    }
    return "Node";
}

// Gives the most derived class, unlike typeName(): engine::Sprite becomes "Sprite", while a class
// outside that namespace keeps its full name.
std::string className(const engine::Node& node)
{
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it must be released with free, not delete.
    // If demangling fails, the mangled name is used.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    constexpr std::string_view enginePrefix = "engine::";
    if (name.starts_with(enginePrefix)) {
        name.erase(0, enginePrefix.size());
    }
    return name;
}

void writePair(engine::JsonWriter& writer, const char* key, float first, float second)
{
    writer.key(key).beginArray().value(shortestDouble(first)).value(shortestDouble(second)).endArray();
}

// Only where a list lost entries, so a short run's dump reads as before.
void writeDropped(engine::JsonWriter& writer, const char* key, uint64_t dropped)
{
    if (dropped != 0) {
        writer.key(key).value(dropped);
    }
}

} // namespace

void writeNodeJson(engine::JsonWriter& writer, const engine::Node& node)
{
    writer.beginObject();
    writer.key("type").value(typeName(node));
    writer.key("class").value(className(node));
    writer.key("name").value(node.getName());
    writer.key("tag").value(node.getTag());
    writer.key("z").value(node.getLocalZOrder());
    writePair(writer, "pos", node.getPositionX(), node.getPositionY());
    writePair(writer, "anchor", node.getAnchorPoint().x, node.getAnchorPoint().y);
    writePair(writer, "size", node.getContentSize().width, node.getContentSize().height);
    writePair(writer, "scale", node.getScaleX(), node.getScaleY());
    writer.key("rot").value(shortestDouble(node.getRotation()));
    writer.key("visible").value(node.isVisible());
    writer.key("opacity").value(node.getOpacity());
    const engine::Color3B& color = node.getColor();
    writer.key("color").beginArray().value(color.r).value(color.g).value(color.b).endArray();
    if (const auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        // A sprite without a texture still gets the key, with an empty string, so the key's
        // presence marks a sprite.
        writer.key("texture").value(sprite->getTexture() ? sprite->getTexture()->getFileName() : std::string());
    }
    writer.key("user").value(node.getUserValue());
    writer.key("actions").value(node.getNumberOfRunningActions());
    const engine::Rect box = worldBox(node);
    writer.key("world").beginArray();
    // Lower corner first, then the upper one: a box at (10, 20) of size 30 by 40 gives [10, 20,
    // 40, 60].
    for (const float edge : { box.getMinX(), box.getMinY(), box.getMaxX(), box.getMaxY() }) {
        writer.value(shortestDouble(edge));
    }
    writer.endArray();
    writer.key("children").beginArray();
    for (const engine::Node* child : node.getChildren()) {
        writeNodeJson(writer, *child);
    }
    writer.endArray();
    writer.endObject();
}

std::string writeStateDump(const StateDumpSources& sources)
{
    engine::JsonWriter writer;
    writer.beginObject();
    writer.key("time").value(roundToMicroseconds(sources.time));
    writer.key("frame").value(sources.frame);
    writer.key("window").beginArray().value(shortestDouble(sources.window.width));
    writer.value(shortestDouble(sources.window.height)).endArray();
    writer.key("scene");
    // The scene key is written even without a scene, as null; audio, java and log are instead left
    // out together with their keys.
    if (sources.scene) {
        writeNodeJson(writer, *sources.scene);
    } else {
        writer.null();
    }
    if (sources.audio) {
        writer.key("audio");
        sources.audio->writeJson(writer);
    }
    if (sources.java) {
        writer.key("java");
        sources.java->writeJson(writer);
        writeDropped(writer, "javaDropped", sources.java->getDroppedCalls());
    }
    if (sources.log) {
        writer.key("log");
        sources.log->writeJson(writer);
        writeDropped(writer, "logDropped", sources.log->getDroppedLines());
    }
    writer.key("game");
    // An empty std::function throws when called, hence the test. The named string keeps the text
    // alive for the view taken of it below.
    const std::string game = sources.game ? sources.game() : std::string();
    // Goes in verbatim, without quoting or escaping, so malformed text from the callback would
    // spoil the whole dump. Empty text becomes an empty object to keep the key paired with a
    // value.
    writer.rawValue(game.empty() ? std::string_view("{}") : std::string_view(game));
    writer.endObject();
    return writer.str();
}

} // namespace host
