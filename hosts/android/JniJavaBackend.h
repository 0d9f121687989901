#pragma once

#include "engine/java/JavaBackend.h"

#include <jni.h>
#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {

/// JavaBridge's backend on Android: static calls through JNI from any thread. A thread that is not attached to
/// the JavaVM is attached for the call and detached when it ends. Classes are loaded through the class loader
/// of the anchor class, found at load time, because a thread attached from native code sees only the system
/// class loader. Every pending exception is cleared and reported as a failed call.
class JniJavaBackend : public JavaBackend {
public:
    /// `env` belongs to the loading thread (JNI_OnLoad); `anchorClassName` in JNI form names a class of the app.
    /// When that class is missing, the loading thread's context class loader serves instead.
    JniJavaBackend(JavaVM* vm, JNIEnv* env, const char* anchorClassName);
    /// Keeps its global references: at process exit the VM may already be gone.
    ~JniJavaBackend() override = default;
    JniJavaBackend(const JniJavaBackend&) = delete;
    JniJavaBackend& operator=(const JniJavaBackend&) = delete;

    bool callStaticVoidMethod(const std::string& className, const std::string& methodName) override;
    std::optional<std::string> callStaticStringMethod(
        const std::string& className, const std::string& methodName) override;

private:
    struct Method {
        jclass owner = nullptr;
        jmethodID id = nullptr;
    };

    JNIEnv* currentEnv();
    jclass findClass(JNIEnv* env, const std::string& className);
    /// The method, or nothing (logged) when its class or the method is missing.
    std::optional<Method> findStaticMethod(
        JNIEnv* env, const std::string& className, const std::string& methodName, const char* signature);

    JavaVM* vm_ = nullptr;
    jobject classLoader_ = nullptr;
    jmethodID loadClass_ = nullptr;
    std::mutex classesMutex_;
    std::unordered_map<std::string, jclass> classes_;
};

} // namespace engine
