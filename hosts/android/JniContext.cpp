/*
 * Gives native code a usable JNIEnv on the current thread, the app's classes, and strings
 * converted between UTF-8 and Java's UTF-16. The constructor keeps a class loader while the app's
 * classes can still be seen; findClass later loads through it from other threads and caches global
 * references. A StaticMethodCall ties this together: environment first, then a local frame, then
 * class and method. Failing steps clear their exception before returning, since most JNI calls are
 * forbidden while one is pending.
 */
#include "hosts/android/JniContext.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Threads attached here leave the VM when they end, or the VM would wait for them at shutdown.
struct AttachedThread {
    // Set only by usableEnv after it attached the thread itself; threads that Java created keep
    // null here and are not detached.
    JavaVM* vm = nullptr;
    ~AttachedThread()
    {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }
};
thread_local AttachedThread attachedThread;

char attachedThreadName[] = "glimmerade-native";

// The references made here are not deleted one by one: the constructor's LocalFrame, in which this
// runs, frees them.
jobject callObjectMethod(JNIEnv* env, jobject target, const char* className, const char* name, const char* signature)
{
    jclass owner = env->FindClass(className);
    if (clearJavaException(env) || !owner) {
        return nullptr;
    }
    jmethodID method = env->GetMethodID(owner, name, signature);
    if (clearJavaException(env) || !method) {
        return nullptr;
    }
    jobject result = env->CallObjectMethod(target, method);
    return clearJavaException(env) ? nullptr : result;
}

jobject contextClassLoader(JNIEnv* env)
{
    jclass threadClass = env->FindClass("java/lang/Thread");
    if (clearJavaException(env) || !threadClass) {
        return nullptr;
    }
    jmethodID currentThread = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    if (clearJavaException(env) || !currentThread) {
        return nullptr;
    }
    jobject thread = env->CallStaticObjectMethod(threadClass, currentThread);
    if (clearJavaException(env) || !thread) {
        return nullptr;
    }
    return callObjectMethod(env, thread, "java/lang/Thread", "getContextClassLoader", "()Ljava/lang/ClassLoader;");
}

// The caller passes a length that utf8SequenceLength accepted, so the bytes are not checked again.
// E2 82 AC, for example, gives 0x2000 | 0x80 | 0x2C = U+20AC.
char32_t decodeUtf8(const std::string& text, size_t at, size_t length)
{
    const auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[at + i])); };
    switch (length) {
    case 1:
        return byte(0);
    case 2:
        return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
        return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
        return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    }
}

} // namespace

bool clearJavaException(JNIEnv* env)
{
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

LocalFrame::LocalFrame(JNIEnv* env, jint capacity)
    : env_(env)
    , pushed_(env->PushLocalFrame(capacity) == 0)
{
    // A failed PushLocalFrame leaves an OutOfMemoryError pending. It is cleared here, and the
    // destructor then pops nothing, as popping would remove a frame that belongs to someone else.
    if (!pushed_) {
        clearJavaException(env);
    }
}

LocalFrame::~LocalFrame()
{
    if (pushed_) {
        env_->PopLocalFrame(nullptr);
    }
}

StaticMethodCall::StaticMethodCall(
    JniContext& context, const std::string& className, const char* method, const char* signature)
    : env_(context.usableEnv())
{
    if (!env_) {
        return;
    }
    // The frame must exist before the lookups and the caller's arguments, so that their local
    // references land in it.
    frame_.emplace(env_);
    if (!frame_->isPushed()) {
        return;
    }
    // A null class is passed on as it is: findStaticMethod logs it and returns null, which makes
    // this object false.
    owner_ = context.findClass(env_, className);
    method_ = context.findStaticMethod(env_, owner_, className, method, signature);
}

JniContext::JniContext(JavaVM* vm, JNIEnv* env, const char* anchorClassName)
    : vm_(vm)
{
    LocalFrame frame(env);
    if (!frame.isPushed()) {
        return;
    }
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (clearJavaException(env) || !loaderClass) {
        // An early return here or below leaves classLoader_ null, and findClass then falls back on
        // plain FindClass.
        return;
    }
    loadClass_ = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (clearJavaException(env)) {
        loadClass_ = nullptr;
        return;
    }
    jobject loader = nullptr;
    jclass anchor = env->FindClass(anchorClassName);
    if (!clearJavaException(env) && anchor) {
        loader = callObjectMethod(env, anchor, "java/lang/Class", "getClassLoader", "()Ljava/lang/ClassLoader;");
    } else {
        log("JAVA: no class %s at load time, classes come from the thread's loader", anchorClassName);
        loader = contextClassLoader(env);
    }
    if (loader) {
        // The local reference ends with the frame above, so a global one is needed for later calls
        // and other threads.
        classLoader_ = env->NewGlobalRef(loader);
    }
}

JNIEnv* JniContext::usableEnv()
{
    if (!vm_) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint status = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) {
        return env->ExceptionCheck() ? nullptr : env;
    }
    if (status != JNI_EDETACHED) {
        warn("JAVA: no JNI environment (%d)", static_cast<int>(status));
        return nullptr;
    }
    JavaVMAttachArgs arguments { JNI_VERSION_1_6, attachedThreadName, nullptr };
#if defined(__ANDROID__)
    // Android's jni.h declares AttachCurrentThread with a JNIEnv**, the JDK's with a void**.
    JNIEnv** target = &env;
#else
    void** target = reinterpret_cast<void**>(&env);
#endif
    if (vm_->AttachCurrentThread(target, &arguments) != JNI_OK) {
        warn("JAVA: cannot attach this thread to the VM");
        return nullptr;
    }
    // From now on GetEnv succeeds on this thread, so it is attached once, and the thread_local's
    // destructor detaches it at thread end.
    attachedThread.vm = vm_;
    return env;
}

jclass JniContext::findClass(JNIEnv* env, const std::string& className)
{
    {
        std::lock_guard<std::mutex> lock(classesMutex_);
        const auto known = classes_.find(className);
        if (known != classes_.end()) {
            // Only classes that were found are cached, so a missing one is looked up again at each
            // call.
            return known->second;
        }
    }
    // No lock while Java runs: the loader may call back into native code that calls Java again.
    LocalFrame frame(env);
    if (!frame.isPushed()) {
        return nullptr;
    }
    jobject found = nullptr;
    if (classLoader_ && loadClass_) {
        // loadClass wants dots where FindClass wants slashes: java/lang/Thread becomes
        // java.lang.Thread.
        std::string dotted = className;
        std::replace(dotted.begin(), dotted.end(), '/', '.');
        jstring name = env->NewStringUTF(dotted.c_str());
        if (clearJavaException(env) || !name) {
            return nullptr;
        }
        found = env->CallObjectMethod(classLoader_, loadClass_, name);
    } else {
        found = env->FindClass(className.c_str());
    }
    if (clearJavaException(env) || !found) {
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(found));
    if (!global) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(classesMutex_);
    const auto [entry, inserted] = classes_.try_emplace(className, global);
    // Another thread may have stored the same class while the lock was open. Its reference wins
    // and this one is deleted, so all callers share one.
    if (!inserted) {
        env->DeleteGlobalRef(global);
    }
    return entry->second;
}

jmethodID JniContext::findStaticMethod(
    JNIEnv* env, jclass owner, const std::string& className, const char* name, const char* signature)
{
    if (!owner) {
        warn("JAVA: cannot find class %s", className.c_str());
        return nullptr;
    }
    jmethodID id = env->GetStaticMethodID(owner, name, signature);
    if (clearJavaException(env) || !id) {
        warn("JAVA: cannot find %s.%s%s", className.c_str(), name, signature);
        return nullptr;
    }
    return id;
}

jstring javaStringFromUtf8(JNIEnv* env, const std::string& text)
{
    std::vector<jchar> units;
    // One unit per byte is enough: even a four-byte sequence becomes just two units.
    units.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t length = utf8SequenceLength(text, at);
        const char32_t codePoint = length ? decodeUtf8(text, at, length) : 0xFFFD;
        // An ill-formed byte has length 0 but still moves one byte on, or the loop would not end.
        at += length ? length : 1;
        if (codePoint >= 0x10000) {
            // Beyond U+FFFF a character takes two units: U+1F600 less 0x10000 is 0xF600, whose
            // upper bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
            units.push_back(static_cast<jchar>(0xD800 + ((codePoint - 0x10000) >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(codePoint));
        }
    }
    jstring result = env->NewString(units.data(), static_cast<jsize>(units.size()));
    return clearJavaException(env) ? nullptr : result;
}

std::optional<std::string> utf8FromJava(JNIEnv* env, jstring text)
{
    // The text must not be null; start and callStaticStringMethod test that before calling. The
    // length is asked for separately because the units need not end in a zero.
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (clearJavaException(env) || !units) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        const jchar unit = units[i];
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // counts as unpaired and becomes U+FFFD.
        if (isHighSurrogate(unit) && i + 1 < length && isLowSurrogate(units[i + 1])) {
            appendUtf8(out, codePointFromSurrogates(unit, units[i + 1]));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    // Must be reached on every path after GetStringChars succeeded, or the VM keeps the units
    // pinned or copied.
    env->ReleaseStringChars(text, units);
    return out;
}

} // namespace engine
