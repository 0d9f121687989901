/*
 * Renders a touch target as compact JSON for messages, choosing the shape by its kind.
 */
#include "hosts/common/ScriptEvent.h"

#include "engine/base/JsonWriter.h"
#include "hosts/common/DecimalNumbers.h"

namespace host {

std::string describeTarget(const TouchTarget& target)
{
    engine::JsonWriter writer;
    switch (target.kind) {
    case TouchTarget::Kind::None:
        // The one kind with no JSON form, so it returns plain words and leaves the writer unused.
        return "the finger's last point";
    case TouchTarget::Kind::Point:
        // Coordinates go through shortestDouble() before the writer takes them.
        writer.beginArray().value(shortestDouble(target.point.x)).value(shortestDouble(target.point.y)).endArray();
        break;
    case TouchTarget::Kind::NodePath:
        writer.beginArray();
        for (const std::string& name : target.path) {
            writer.value(name);
        }
        writer.endArray();
        break;
    case TouchTarget::Kind::Texture:
        writer.beginObject().key("texture").value(target.texture).endObject();
        break;
    }
    return writer.str();
}

} // namespace host
