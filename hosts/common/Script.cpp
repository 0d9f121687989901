/*
 * Reads a script into a time-ordered list of events, stopping at the first problem. load() gathers
 * a file's bytes within the size limits and hands them to parse(), which cuts them into lines, has
 * JsonReader parse each non-blank one and passes the object to a fresh LineReader. That reader
 * fills the event and returns a message, empty on success, to which parse() adds the line number.
 * Times must not go back from one event to the next.
 */
#include "hosts/common/Script.h"

#include "hosts/common/JsonReader.h"
#include "hosts/common/MessageQuote.h"

#include <array>
#include <cassert>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace host {
namespace {

struct KindName {
    const char* key;
    ScriptEvent::Kind kind;
};

// The order here decides which key is named first when a line holds two events. The list in
// readKind()'s "no event" message is written by hand and has to follow this table.
constexpr std::array kKinds {
    KindName { "touch", ScriptEvent::Kind::Touch },
    KindName { "drag", ScriptEvent::Kind::Drag },
    KindName { "key", ScriptEvent::Kind::Key },
    KindName { "background", ScriptEvent::Kind::Background },
    KindName { "foreground", ScriptEvent::Kind::Foreground },
    KindName { "banner", ScriptEvent::Kind::Banner },
    KindName { "shot", ScriptEvent::Kind::Shot },
    KindName { "dump", ScriptEvent::Kind::Dump },
    KindName { "quit", ScriptEvent::Kind::Quit },
};

struct PhaseName {
    const char* name;
    engine::TouchPhase phase;
};

// Read in both directions: readTouch() goes from name to phase, touchPhaseName() from phase to
// name.
constexpr std::array kPhases {
    PhaseName { "begin", engine::TouchPhase::Began },
    PhaseName { "move", engine::TouchPhase::Moved },
    PhaseName { "end", engine::TouchPhase::Ended },
    PhaseName { "cancel", engine::TouchPhase::Cancelled },
};

std::string quoted(std::string_view key) { return quoteForMessage(key); }

// Reads one line's object into an event; the first problem found is kept as the message.
class LineReader {
public:
    // Keeps references to both arguments, so they must outlive the reader.
    LineReader(const JsonValue& object, ScriptEvent& event)
        : object_(object)
        , event_(event)
    {
    }

    // Returns an empty string on success. readKind() has to succeed before the switch, because the
    // readers below look their member up by the key it found. Unknown keys come last, so a fault
    // in the event itself is reported ahead of a stray key.
    std::string read()
    {
        if (!readTime() || !readKind()) {
            return problem_;
        }
        switch (event_.kind) {
        case ScriptEvent::Kind::Touch:
            readTouch();
            break;
        case ScriptEvent::Kind::Drag:
            readDrag();
            break;
        case ScriptEvent::Kind::Key:
            readKey();
            break;
        case ScriptEvent::Kind::Shot:
        case ScriptEvent::Kind::Dump:
            readFile();
            break;
        case ScriptEvent::Kind::Background:
        case ScriptEvent::Kind::Foreground:
        case ScriptEvent::Kind::Banner:
        case ScriptEvent::Kind::Quit:
            readTrue();
            break;
        }
        if (problem_.empty()) {
            refuseUnknownKeys();
        }
        return problem_;
    }

private:
    // Returns false so that a bool reader can report and fail in one statement.
    bool complain(std::string message)
    {
        if (problem_.empty()) {
            problem_ = std::move(message);
        }
        return false;
    }

    bool readTime()
    {
        const JsonValue* at = object_.find("at");
        if (!at) {
            return complain("\"at\" is missing");
        }
        if (!at->isNumber()) {
            return complain("\"at\" must be a number of seconds");
        }
        if (at->asNumber() < 0 || at->asNumber() > Script::kMaxSeconds) {
            return complain("\"at\" must be 0 to 86400 seconds");
        }
        event_.at = at->asNumber();
        return true;
    }

    bool readKind()
    {
        const KindName* found = nullptr;
        // The loop goes on after a match to catch a second event:
        // {"at":1,"key":"back","quit":true} is refused, naming "key" and "quit".
        for (const KindName& kind : kKinds) {
            if (!object_.find(kind.key)) {
                continue;
            }
            if (found) {
                return complain("two events in one line: " + quoted(found->key) + " and " + quoted(kind.key));
            }
            found = &kind;
        }
        if (!found) {
            return complain("no event: one of touch, drag, key, background, foreground, banner, shot, dump, quit");
        }
        event_.kind = found->kind;
        kindKey_ = found->key;
        return true;
    }

    // The allowed keys depend on the kind: "id" passes in a touch or a drag but not beside "quit",
    // and "x" passes in a touch but not beside "drag".
    void refuseUnknownKeys()
    {
        for (const auto& [key, value] : object_.asObject()) {
            const bool isTouch = event_.kind == ScriptEvent::Kind::Touch;
            const bool known = key == "at" || key == kindKey_
                || (isTouch && (key == "x" || key == "y" || key == "node" || key == "texture"))
                || ((isTouch || event_.kind == ScriptEvent::Kind::Drag) && key == "id");
            if (!known) {
                complain("unknown key " + quoted(key) + " in a " + kindKey_ + " event");
                return;
            }
        }
    }

    void readTrue()
    {
        // readKind() found this member, so find() cannot return null here.
        const JsonValue& flag = *object_.find(kindKey_);
        if (!flag.isBool() || !flag.asBool()) {
            complain(quoted(kindKey_) + " must be true");
        }
    }

    void readFile()
    {
        const JsonValue& file = *object_.find(kindKey_);
        if (!file.isString() || file.asString().empty()) {
            complain(quoted(kindKey_) + " must name a file");
            return;
        }
        // The system would end the name at the NUL and write another file than the one named.
        if (file.asString().find('\0') != std::string::npos) {
            complain(quoted(kindKey_) + " must name a file without a NUL character");
            return;
        }
        event_.file = file.asString();
    }

    void readKey()
    {
        const JsonValue& key = *object_.find("key");
        if (!key.isString() || key.asString() != "back") {
            complain("\"key\" must be \"back\"");
            return;
        }
        event_.key = engine::KeyCode::Back;
    }

    static bool isFiniteNumber(const JsonValue* value)
    {
        return value && value->isNumber() && std::isfinite(value->asNumber());
    }

    // The finger of a touch or drag: 0 unless the line names one.
    bool readTouchId(const JsonValue* id)
    {
        // With no id the event keeps its default finger, 0.
        if (!id) {
            return true;
        }
        // Truncation exposes a fraction: 1.5 becomes 1 and differs, so it is refused, while 2.0
        // passes.
        const bool whole
            = id->isNumber() && std::isfinite(id->asNumber()) && std::trunc(id->asNumber()) == id->asNumber();
        // The range is checked before the cast below, since converting a double that int cannot
        // hold is undefined. 31 passes, 32 does not.
        if (!whole || id->asNumber() < 0 || id->asNumber() > Script::kMaxTouchId) {
            return complain("\"id\" must be a whole number from 0 to " + std::to_string(Script::kMaxTouchId));
        }
        event_.touchId = int(id->asNumber());
        return true;
    }

    // Points are floats; a double beyond them has no float to become.
    static bool isCoordinate(const JsonValue* value)
    {
        // 1e39 is a finite double but exceeds the largest float, about 3.4e38, so it is refused
        // before the callers cast it. A missing member arrives as null and is refused by the first
        // test.
        return isFiniteNumber(value) && std::fabs(value->asNumber()) <= std::numeric_limits<float>::max();
    }

    bool readPath(const JsonValue& value, const std::string& what, TouchTarget& target)
    {
        std::vector<std::string> path;
        if (value.isArray()) {
            for (const JsonValue& name : value.asArray()) {
                if (!name.isString()) {
                    // Emptying the path lets the single check below cover a value that is no
                    // array, an empty array and a mixed one such as ["page1", 2].
                    path.clear();
                    break;
                }
                path.push_back(name.asString());
            }
        }
        if (path.empty()) {
            return complain(what + " must be a non-empty list of node names");
        }
        target = TouchTarget::node(std::move(path));
        return true;
    }

    bool readTexture(const JsonValue& value, const std::string& what, TouchTarget& target)
    {
        if (!value.isString() || value.asString().empty()) {
            return complain(what + " must name a picture file");
        }
        target = TouchTarget::showing(value.asString());
        return true;
    }

    void readTouch()
    {
        const JsonValue& phase = *object_.find("touch");
        const PhaseName* found = nullptr;
        for (const PhaseName& candidate : kPhases) {
            // The type is tested first because asString() throws on a value of another type.
            if (phase.isString() && phase.asString() == candidate.name) {
                found = &candidate;
            }
        }
        if (!found) {
            complain("\"touch\" must be begin, move, end or cancel");
            return;
        }
        event_.phase = found->phase;
        if (!readTouchId(object_.find("id"))) {
            return;
        }

        const JsonValue* x = object_.find("x");
        const JsonValue* y = object_.find("y");
        const JsonValue* node = object_.find("node");
        const JsonValue* texture = object_.find("texture");
        // x and y together count as one target, and so does either alone: {"x":1} gives 1 and is
        // refused below for its missing y, while x beside "node" gives 2.
        const int targets = int(x || y) + int(node != nullptr) + int(texture != nullptr);
        if (targets > 1) {
            complain("a touch takes one of x and y, \"node\" or \"texture\"");
        } else if (x || y) {
            if (!isCoordinate(x) || !isCoordinate(y)) {
                complain("a touch at a point needs both \"x\" and \"y\" as numbers within a float's range");
            } else {
                event_.target = TouchTarget::at({ float(x->asNumber()), float(y->asNumber()) });
            }
        } else if (node) {
            readPath(*node, "\"node\"", event_.target);
        } else if (texture) {
            readTexture(*texture, "\"texture\"", event_.target);
        } else if (event_.phase == engine::TouchPhase::Began) {
            complain("a touch begin needs \"x\" and \"y\", a \"node\" or a \"texture\"");
        }
    }

    // The shape of the value picks the target: an object is a texture, an array starting with a
    // number is a point, another array is a node path.
    bool readDragEnd(const JsonValue& drag, const char* key, TouchTarget& target)
    {
        const JsonValue* end = drag.find(key);
        const std::string what = "the drag's " + quoted(key);
        if (!end) {
            return complain(what + " is missing");
        }
        if (end->isObject()) {
            const JsonValue* texture = end->find("texture");
            // One member in total, with "texture" present, means nothing else stands beside it.
            if (!texture || end->asObject().size() != 1) {
                return complain(what + " as an object takes only \"texture\"");
            }
            return readTexture(*texture, what + "'s \"texture\"", target);
        }
        // The first item alone decides between point and path, so [384,"a"] gets the message about
        // points. An empty array falls through to readPath(), which refuses it.
        if (end->isArray() && !end->asArray().empty() && end->asArray()[0].isNumber()) {
            const auto& items = end->asArray();
            if (items.size() != 2 || !isCoordinate(&items[0]) || !isCoordinate(&items[1])) {
                return complain(what + " as a point must be [x, y], numbers within a float's range");
            }
            target = TouchTarget::at({ float(items[0].asNumber()), float(items[1].asNumber()) });
            return true;
        }
        if (end->isArray()) {
            return readPath(*end, what, target);
        }
        return complain(what + " must be a point [x, y], a node path or {\"texture\": file}");
    }

    void readDrag()
    {
        const JsonValue& drag = *object_.find("drag");
        if (!drag.isObject()) {
            complain("\"drag\" must be an object with \"from\", \"to\" and \"seconds\"");
            return;
        }
        for (const auto& [key, value] : drag.asObject()) {
            if (key != "from" && key != "to" && key != "seconds" && key != "id") {
                complain("unknown key " + quoted(key) + " in a drag");
                return;
            }
        }
        // The finger may be named beside "drag", as for a touch, or inside it, beside "seconds".
        const JsonValue* lineId = object_.find("id");
        const JsonValue* dragId = drag.find("id");
        if (lineId && dragId) {
            complain("a drag names its \"id\" once");
            return;
        }
        // At most one of the two is set here; with neither, null is passed and the default finger
        // stays.
        if (!readTouchId(lineId ? lineId : dragId)) {
            return;
        }
        if (!readDragEnd(drag, "from", event_.target) || !readDragEnd(drag, "to", event_.to)) {
            return;
        }
        const JsonValue* seconds = drag.find("seconds");
        // isFiniteNumber() also refuses a missing "seconds", so the comparisons after it never
        // follow a null pointer. 0 is allowed.
        if (!isFiniteNumber(seconds) || seconds->asNumber() < 0 || seconds->asNumber() > Script::kMaxSeconds) {
            complain("the drag's \"seconds\" must be 0 to 86400");
            return;
        }
        event_.seconds = seconds->asNumber();
    }

    const JsonValue& object_;
    ScriptEvent& event_;
    std::string kindKey_;
    std::string problem_;
};

// "\r" counts as blank, so an empty line of a file with CRLF endings is skipped too.
bool isBlank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

} // namespace

const char* touchPhaseName(engine::TouchPhase phase)
{
    for (const PhaseName& candidate : kPhases) {
        if (candidate.phase == phase) {
            return candidate.name;
        }
    }
    // Reached only if a phase is absent from kPhases; with assertions compiled out, the name falls
    // back to "cancel".
    assert(false && "every touch phase has a name in the script");
    return "cancel";
}

std::optional<Script> Script::parse(std::string_view text, ScriptError& error)
{
    Script script;
    size_t lineNumber = 0;
    double previousAt = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t newline = text.find('\n');
        // Without a newline the count is npos, and substr() takes the rest of the text as the last
        // line.
        std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
        // Tested ahead of the blank check, so an overlong line of spaces is an error as well.
        if (line.size() > kMaxLineBytes) {
            error = { lineNumber, "a line may hold at most " + std::to_string(kMaxLineBytes) + " bytes" };
            return std::nullopt;
        }
        if (isBlank(line)) {
            continue;
        }
        JsonError jsonError;
        const auto value = JsonReader::parse(line, jsonError);
        if (!value) {
            error = { lineNumber, "column " + std::to_string(jsonError.column) + ": " + jsonError.message };
            return std::nullopt;
        }
        if (!value->isObject()) {
            error = { lineNumber, "an event is a JSON object" };
            return std::nullopt;
        }
        ScriptEvent event;
        event.line = lineNumber;
        if (std::string problem = LineReader(*value, event).read(); !problem.empty()) {
            error = { lineNumber, std::move(problem) };
            return std::nullopt;
        }
        // Equal times are accepted, and such events keep the order of their lines.
        if (event.at < previousAt) {
            std::ostringstream message;
            message << "\"at\" " << event.at << " comes before the previous event's " << previousAt;
            error = { lineNumber, message.str() };
            return std::nullopt;
        }
        previousAt = event.at;
        script.events_.push_back(std::move(event));
    }
    return script;
}

std::optional<Script> Script::load(const std::string& path, ScriptError& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = { 0, "cannot read the script" };
        return std::nullopt;
    }
    // Read in pieces, so that a file without end (a device, a pipe) stops at the first line too long, which
    // parse() then names, or at the size limit.
    std::string text;
    std::array<char, 1 << 16> piece;
    size_t lineStart = 0;
    // The last piece usually falls short, which makes read() fail with bytes still delivered,
    // hence the gcount() test. A file of 70000 bytes comes as 65536 and then 4464; the next read
    // gives 0 and ends the loop.
    while (file.read(piece.data(), piece.size()) || file.gcount() > 0) {
        const std::string_view read(piece.data(), size_t(file.gcount()));
        if (const size_t newline = read.rfind('\n'); newline != std::string_view::npos) {
            // Computed before the piece is appended, so text.size() is still the piece's offset in
            // the file. With 65536 bytes held and the last newline at 9, the unfinished line
            // starts at 65546.
            lineStart = text.size() + newline + 1;
        }
        text += read;
        if (text.size() > kMaxBytes) {
            error = { 0, "a script may hold at most " + std::to_string(kMaxBytes) + " bytes" };
            return std::nullopt;
        }
        // Measures just the line still open at the end of the text. A long line that already ended
        // is left for parse() to refuse.
        if (text.size() - lineStart > kMaxLineBytes) {
            break;
        }
    }
    // Reaching the end of the file sets eof and fail but not bad, so this catches real read
    // errors.
    if (file.bad()) {
        error = { 0, "cannot read the script" };
        return std::nullopt;
    }
    return parse(text, error);
}

double Script::getLastEventTime() const
{
    double last = 0;
    // Checks all events, since an early drag can outlast later ones: a drag at 1 lasting 5 seconds
    // ends at 6, after an event at 2.
    for (const ScriptEvent& event : events_) {
        last = std::max(last, event.kind == ScriptEvent::Kind::Drag ? event.at + event.seconds : event.at);
    }
    return last;
}

} // namespace host
