/*
 * Lets the engine call static Java methods without arguments, by class and method name, returning
 * either nothing or a string. Both methods prepare a StaticMethodCall, make the call and clear any
 * exception, so Java failures come back as false or an empty optional.
 */
#include "hosts/android/JniJavaBackend.h"

#include "engine/base/Log.h"
#include "engine/java/JavaBridge.h"
#include "hosts/android/JniContext.h"

namespace engine {

JniJavaBackend::JniJavaBackend(std::shared_ptr<JniContext> context)
    : context_(std::move(context))
{
}

bool JniJavaBackend::callStaticVoidMethod(const std::string& className, const std::string& methodName)
{
    const StaticMethodCall prepared(*context_, className, methodName.c_str(), JavaBridge::kVoidSignature);
    if (!prepared) {
        return false;
    }
    prepared.env()->CallStaticVoidMethod(prepared.owner(), prepared.method());
    if (clearJavaException(prepared.env())) {
        log("JAVA: %s.%s()V threw", className.c_str(), methodName.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> JniJavaBackend::callStaticStringMethod(
    const std::string& className, const std::string& methodName)
{
    const StaticMethodCall prepared(*context_, className, methodName.c_str(), JavaBridge::kStringSignature);
    if (!prepared) {
        return std::nullopt;
    }
    JNIEnv* env = prepared.env();
    auto result = static_cast<jstring>(env->CallStaticObjectMethod(prepared.owner(), prepared.method()));
    if (clearJavaException(env)) {
        log("JAVA: %s.%s()Ljava/lang/String; threw", className.c_str(), methodName.c_str());
        return std::nullopt;
    }
    // A Java null gives the same empty result as a failed call, and utf8FromJava must not receive
    // it.
    if (!result) {
        return std::nullopt;
    }
    // The text is copied into a std::string while `prepared` still holds the frame that keeps the
    // Java string's reference valid.
    return utf8FromJava(env, result);
}

} // namespace engine
