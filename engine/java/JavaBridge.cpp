#include "engine/java/JavaBridge.h"

#include "engine/base/Log.h"
#include "engine/java/InProcessJavaBackend.h"

namespace engine {
namespace {

// Arguments would have to be passed through to JNI's variadic calls; the game needs none, so any other
// signature is refused rather than called with the wrong stack.
bool isCallable(
    const std::string& className, const std::string& methodName, const std::string& signature, const char* expected)
{
    if (signature == expected) {
        return true;
    }
    warn("JAVA: cannot call %s.%s%s, only %s", className.c_str(), methodName.c_str(), signature.c_str(), expected);
    return false;
}

} // namespace

JavaBridge::JavaBridge()
    : backend_(std::make_unique<InProcessJavaBackend>())
{
}

void JavaBridge::setBackend(std::unique_ptr<JavaBackend> backend)
{
    backend_ = backend ? std::move(backend) : std::make_unique<InProcessJavaBackend>();
}

bool JavaBridge::callStaticVoidMethod(
    const std::string& className, const std::string& methodName, const std::string& signature)
{
    return isCallable(className, methodName, signature, kVoidSignature)
        && backend_->callStaticVoidMethod(className, methodName);
}

std::optional<std::string> JavaBridge::callStaticStringMethod(
    const std::string& className, const std::string& methodName, const std::string& signature)
{
    if (!isCallable(className, methodName, signature, kStringSignature)) {
        return std::nullopt;
    }
    return backend_->callStaticStringMethod(className, methodName);
}

} // namespace engine
