/*
 * Answers static Java calls within the process from a table of C++ functions keyed by class,
 * method and signature. Both callStatic methods go through call(), which records the attempt in
 * calls_ and then runs the body found under that exact key; writeJson and toJson write the record
 * out.
 */
#include "engine/java/InProcessJavaBackend.h"

#include "engine/base/JsonWriter.h"
#include "engine/base/Log.h"
#include "engine/java/JavaBridge.h"

namespace engine {

InProcessJavaBackend::InProcessJavaBackend(Clock clock)
    : clock_(std::move(clock))
{
}

void InProcessJavaBackend::setClock(Clock clock) { clock_ = std::move(clock); }

void InProcessJavaBackend::addVoidMethod(
    const std::string& className, const std::string& name, std::function<void()> body)
{
    // The wrapper returns an empty string so that void and string bodies share one table. Adding
    // the same key again replaces the earlier body.
    methods_[{ className, name, JavaBridge::kVoidSignature }] = [body = std::move(body)] {
        if (body) {
            body();
        }
        return std::string();
    };
}

void InProcessJavaBackend::addStringMethod(
    const std::string& className, const std::string& name, std::function<std::string()> body)
{
    methods_[{ className, name, JavaBridge::kStringSignature }]
        = [body = std::move(body)] { return body ? body() : std::string(); };
}

void InProcessJavaBackend::removeMethod(
    const std::string& className, const std::string& name, const std::string& signature)
{
    methods_.erase({ className, name, signature });
}

std::optional<std::string> InProcessJavaBackend::call(
    const std::string& className, const std::string& methodName, const char* signature)
{
    const auto found = methods_.find({ className, methodName, signature });
    // Recorded before the body runs, so missing methods are kept too and a nested call comes after
    // its caller. Without a clock the time is 0.0.
    calls_.push({ clock_ ? clock_() : 0.0, className, methodName, signature, found != methods_.end() });
    if (found == methods_.end()) {
        warn("JAVA: cannot find %s.%s%s", className.c_str(), methodName.c_str(), signature);
        return std::nullopt;
    }
    // A copy, so that a method may replace or remove itself while it runs.
    const auto body = found->second;
    return body();
}

bool InProcessJavaBackend::callStaticVoidMethod(const std::string& className, const std::string& methodName)
{
    // True means the method was found, since a void body's empty string still counts as a value.
    return call(className, methodName, JavaBridge::kVoidSignature).has_value();
}

std::optional<std::string> InProcessJavaBackend::callStaticStringMethod(
    const std::string& className, const std::string& methodName)
{
    return call(className, methodName, JavaBridge::kStringSignature);
}

void InProcessJavaBackend::writeJson(JsonWriter& writer) const
{
    writer.beginArray();
    for (const Call& call : calls_.entries()) {
        writer.beginObject()
            .key("at")
            .value(call.at)
            .key("method")
            .value(call.method)
            .key("sig")
            .value(call.signature)
            .key("found")
            .value(call.found)
            .endObject();
    }
    writer.endArray();
}

std::string InProcessJavaBackend::toJson() const
{
    JsonWriter writer;
    writeJson(writer);
    return writer.str();
}

} // namespace engine
