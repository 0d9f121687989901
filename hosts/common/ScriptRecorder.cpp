/*
 * Turns each input call into one JSON object on a line of its own. Every recording call starts its
 * object with startLine, which puts the time first, and passes the finished text to writeLine,
 * which drops it when the file cannot take it.
 */
#include "hosts/common/ScriptRecorder.h"

#include "engine/base/JsonWriter.h"
#include "engine/base/Log.h"
#include "hosts/common/DecimalNumbers.h"
#include "hosts/common/Script.h"

#include <cassert>

namespace host {
namespace {

// The returned writer still has its object open: the caller adds its keys and must call endObject
// before str.
engine::JsonWriter startLine(double at)
{
    engine::JsonWriter writer;
    writer.beginObject().key("at").value(roundToMicroseconds(at));
    return writer;
}

} // namespace

ScriptRecorder::ScriptRecorder(const std::string& path)
    : file_(path, std::ios::binary | std::ios::trunc)
{
    if (!isOpen()) {
        engine::warn("HOST: cannot write the script %s", path.c_str());
    }
}

void ScriptRecorder::writeLine(const std::string& line)
{
    // Checked for each line, and nothing clears the stream's error state, so after one failed
    // write the later lines are dropped silently.
    if (isOpen()) {
        file_ << line << '\n';
        file_.flush();
    }
}

void ScriptRecorder::touch(engine::TouchPhase phase, double at, engine::Vec2 point, int touchId)
{
    auto writer = startLine(at);
    writer.key("touch").value(touchPhaseName(phase)).key("id").value(touchId);
    writer.key("x").value(shortestDouble(point.x)).key("y").value(shortestDouble(point.y)).endObject();
    writeLine(writer.str());
}

void ScriptRecorder::key(double at, std::string_view name)
{
    assert(name == "back");
    // Where NDEBUG removes the assert, this is what keeps another name out of the script.
    if (name != "back") {
        return;
    }
    writeLine(startLine(at).key("key").value(name).endObject().str());
}

void ScriptRecorder::background(double at) { writeLine(startLine(at).key("background").value(true).endObject().str()); }

void ScriptRecorder::foreground(double at) { writeLine(startLine(at).key("foreground").value(true).endObject().str()); }

void ScriptRecorder::banner(double at) { writeLine(startLine(at).key("banner").value(true).endObject().str()); }

void ScriptRecorder::quit(double at) { writeLine(startLine(at).key("quit").value(true).endObject().str()); }

} // namespace host
