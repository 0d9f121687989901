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
    JNIEnv* env = context_->usableEnv();
    if (!env) {
        return false;
    }
    LocalFrame frame(env);
    if (!frame.isPushed()) {
        return false;
    }
    jclass owner = context_->findClass(env, className);
    jmethodID method
        = context_->findStaticMethod(env, owner, className, methodName.c_str(), JavaBridge::kVoidSignature);
    if (!method) {
        return false;
    }
    env->CallStaticVoidMethod(owner, method);
    if (clearJavaException(env)) {
        log("JAVA: %s.%s()V threw", className.c_str(), methodName.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> JniJavaBackend::callStaticStringMethod(
    const std::string& className, const std::string& methodName)
{
    JNIEnv* env = context_->usableEnv();
    if (!env) {
        return std::nullopt;
    }
    LocalFrame frame(env);
    if (!frame.isPushed()) {
        return std::nullopt;
    }
    jclass owner = context_->findClass(env, className);
    jmethodID method
        = context_->findStaticMethod(env, owner, className, methodName.c_str(), JavaBridge::kStringSignature);
    if (!method) {
        return std::nullopt;
    }
    auto result = static_cast<jstring>(env->CallStaticObjectMethod(owner, method));
    if (clearJavaException(env)) {
        log("JAVA: %s.%s()Ljava/lang/String; threw", className.c_str(), methodName.c_str());
        return std::nullopt;
    }
    if (!result) {
        return std::nullopt;
    }
    return utf8FromJava(env, result);
}

} // namespace engine
