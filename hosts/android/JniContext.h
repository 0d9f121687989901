#pragma once

#include <jni.h>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {

/// What every JNI call of the library needs: the thread's JNIEnv (attaching a native thread for its lifetime)
/// and the app's classes, loaded through the class loader of an anchor class found at load time, because a
/// thread attached from native code sees only the system class loader. Shared by the library's JNI backends.
class JniContext {
public:
    /// `env` belongs to the loading thread (JNI_OnLoad); `anchorClassName` in JNI form names a class of the app.
    /// When that class is missing, the loading thread's context class loader serves instead.
    JniContext(JavaVM* vm, JNIEnv* env, const char* anchorClassName);
    /// Keeps its global references: at process exit the VM may already be gone.
    ~JniContext() = default;
    JniContext(const JniContext&) = delete;
    JniContext& operator=(const JniContext&) = delete;

    /// This thread's environment, or null (logged) when the VM refuses it. Null also while an exception is pending:
    /// no JNI call may be made over the caller's exception.
    JNIEnv* usableEnv();
    /// A global reference to the class (JNI form), kept for the process; null, with nothing pending, when missing.
    jclass findClass(JNIEnv* env, const std::string& className);
    /// A static method of the class, or null (logged once per call) when the class or the method is missing.
    jmethodID findStaticMethod(
        JNIEnv* env, jclass owner, const std::string& className, const char* name, const char* signature);

private:
    JavaVM* vm_ = nullptr;
    jobject classLoader_ = nullptr;
    jmethodID loadClass_ = nullptr;
    std::mutex classesMutex_;
    std::unordered_map<std::string, jclass> classes_;
};

/// Clears a pending exception; true when there was one.
bool clearJavaException(JNIEnv* env);

/// A Java string of UTF-8 text (ill-formed bytes become U+FFFD); null when the VM cannot make one.
jstring javaStringFromUtf8(JNIEnv* env, const std::string& text);
/// The string in UTF-8; nothing when it cannot be read. JNI's own "UTF" is modified UTF-8 (NUL as two bytes,
/// characters beyond U+FFFF as two three-byte halves), which file systems would not read as the same name.
std::optional<std::string> utf8FromJava(JNIEnv* env, jstring text);

/// Local references made on a thread that never returns to Java would pile up; each call frees its own.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env, jint capacity = 16);
    ~LocalFrame();
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool isPushed() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

/// A static method found for one call, in a local frame of its own that lasts as long as this object. False when
/// the call cannot be made: no usable environment, no frame, no class or no method (each logged where it is found).
class StaticMethodCall {
public:
    StaticMethodCall(JniContext& context, const std::string& className, const char* method, const char* signature);
    StaticMethodCall(const StaticMethodCall&) = delete;
    StaticMethodCall& operator=(const StaticMethodCall&) = delete;

    explicit operator bool() const { return method_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jclass owner() const { return owner_; }
    jmethodID method() const { return method_; }

private:
    JNIEnv* env_ = nullptr;
    std::optional<LocalFrame> frame_;
    jclass owner_ = nullptr;
    jmethodID method_ = nullptr;
};

} // namespace engine
