/*
 * Carries out static Java calls for the engine in a fixed order: get this thread's JNI
 * environment, open a local reference frame, resolve class and method, call, then clear and report
 * any exception. Loaded classes are kept as global references in a map shared by the calling
 * threads and guarded by a mutex. The class loader and its loadClass method are found once in the
 * constructor; if either is missing, lookups fall back to plain FindClass.
 */
#include "hosts/android/JniJavaBackend.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/java/JavaBridge.h"

#include <algorithm>

namespace engine {
namespace {

// Threads attached here leave the VM when they end, or the VM would wait for them at shutdown.
struct AttachedThread {
    JavaVM* vm = nullptr;
    // Runs as the thread ends. On threads this code did not attach vm stays null, so a thread that
    // belongs to Java is never detached here.
    ~AttachedThread()
    {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }
};
thread_local AttachedThread attachedThread;

// A writable array because some jni.h headers declare the name in JavaVMAttachArgs as a plain
// char*, which a string literal does not convert to.
char attachedThreadName[] = "glimmerade-native";

/// Clears a pending exception; true when there was one.
bool failed(JNIEnv* env)
{
    if (!env->ExceptionCheck()) {
        return false;
    }
    env->ExceptionClear();
    return true;
}

// Local references made on a thread that never returns to Java would pile up; each call frees its own.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* env)
        : env_(env)
        , pushed_(env->PushLocalFrame(16) == 0)
    {
        if (!pushed_) {
            // A failed push leaves an OutOfMemoryError pending; it is cleared so that the caller
            // can simply give up.
            failed(env);
        }
    }
    ~LocalFrame()
    {
        if (pushed_) {
            // Popping with null lets no reference survive the frame. Whatever must outlive it has
            // to be copied out or made global before the scope ends.
            env_->PopLocalFrame(nullptr);
        }
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool isPushed() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

// For instance methods without arguments that return an object. The result is a local reference in
// the caller's frame, and null stands both for a failure and for a null returned by Java.
jobject callObjectMethod(JNIEnv* env, jobject target, const char* className, const char* name, const char* signature)
{
    jclass owner = env->FindClass(className);
    if (failed(env) || !owner) {
        return nullptr;
    }
    jmethodID method = env->GetMethodID(owner, name, signature);
    if (failed(env) || !method) {
        return nullptr;
    }
    jobject result = env->CallObjectMethod(target, method);
    return failed(env) ? nullptr : result;
}

// Goes through Thread.currentThread() because the context loader belongs to a thread, not to a
// class.
jobject contextClassLoader(JNIEnv* env)
{
    jclass threadClass = env->FindClass("java/lang/Thread");
    if (failed(env) || !threadClass) {
        return nullptr;
    }
    jmethodID currentThread = env->GetStaticMethodID(threadClass, "currentThread", "()Ljava/lang/Thread;");
    if (failed(env) || !currentThread) {
        return nullptr;
    }
    jobject thread = env->CallStaticObjectMethod(threadClass, currentThread);
    if (failed(env) || !thread) {
        return nullptr;
    }
    return callObjectMethod(env, thread, "java/lang/Thread", "getContextClassLoader", "()Ljava/lang/ClassLoader;");
}

// JNI's own "UTF" strings are modified UTF-8 (NUL as two bytes, characters beyond U+FFFF as two
// three-byte halves), which file systems would not read as the same name; convert from UTF-16 instead.
std::optional<std::string> utf8FromJava(JNIEnv* env, jstring text)
{
    // Counts UTF-16 units, not characters, so a character beyond U+FFFF counts as two.
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (failed(env) || !units) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        const jchar unit = units[i];
        // A surrogate pair becomes one code point: D83D followed by DE00 is U+1F600, written as
        // four bytes. The length test keeps a high half at the very end from reading past the
        // array, and the extra step skips the low half just used.
        if (isHighSurrogate(unit) && i + 1 < length && isLowSurrogate(units[i + 1])) {
            appendUtf8(out, codePointFromSurrogates(unit, units[i + 1]));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            // Half a pair on its own is no character and has no valid UTF-8 form, so the
            // replacement character takes its place.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    env->ReleaseStringChars(text, units);
    return out;
}

} // namespace

// Any early return leaves a usable object: with classLoader_ or loadClass_ null, findClass uses
// FindClass instead.
JniJavaBackend::JniJavaBackend(JavaVM* vm, JNIEnv* env, const char* anchorClassName)
    : vm_(vm)
{
    LocalFrame frame(env);
    if (!frame.isPushed()) {
        return;
    }
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (failed(env) || !loaderClass) {
        return;
    }
    // The method ID may be kept after the local class reference is gone, since it stays valid
    // while its class is loaded and java.lang.ClassLoader is not unloaded.
    loadClass_ = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (failed(env)) {
        loadClass_ = nullptr;
        return;
    }
    jobject loader = nullptr;
    jclass anchor = env->FindClass(anchorClassName);
    if (!failed(env) && anchor) {
        loader = callObjectMethod(env, anchor, "java/lang/Class", "getClassLoader", "()Ljava/lang/ClassLoader;");
    } else {
        log("JAVA: no class %s at load time, classes come from the thread's loader", anchorClassName);
        loader = contextClassLoader(env);
    }
    if (loader) {
        // The local reference dies with the frame and is valid on this thread only; the global one
        // serves later calls from other threads.
        classLoader_ = env->NewGlobalRef(loader);
    }
}

// An environment pointer is valid only on its own thread, so it is asked for at each call and
// never stored.
JNIEnv* JniJavaBackend::currentEnv()
{
    if (!vm_) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    const jint status = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) {
        return env;
    }
    if (status != JNI_EDETACHED) {
        log("JAVA: no JNI environment (%d)", static_cast<int>(status));
        return nullptr;
    }
    JavaVMAttachArgs arguments { JNI_VERSION_1_6, attachedThreadName, nullptr };
#if defined(__ANDROID__)
    // Android's jni.h declares the first parameter of AttachCurrentThread as JNIEnv**, the JDK's
    // as void**.
    JNIEnv** target = &env;
#else
    void** target = reinterpret_cast<void**>(&env);
#endif
    if (vm_->AttachCurrentThread(target, &arguments) != JNI_OK) {
        log("JAVA: cannot attach this thread to the VM");
        return nullptr;
    }
    // Set only after a successful attach, so the thread detaches itself when it ends. Until then
    // later calls find it attached and return early above.
    attachedThread.vm = vm_;
    return env;
}

// Returns a global reference owned by the map, which callers must not delete. A failed lookup is
// not remembered, so the next call tries again.
jclass JniJavaBackend::findClass(JNIEnv* env, const std::string& className)
{
    {
        std::lock_guard<std::mutex> lock(classesMutex_);
        const auto known = classes_.find(className);
        if (known != classes_.end()) {
            return known->second;
        }
    }
    // No lock while Java runs: the loader may call back into native code that calls Java again.
    jobject found = nullptr;
    if (classLoader_ && loadClass_) {
        // loadClass expects dots where JNI uses slashes: "java/lang/String" becomes
        // "java.lang.String".
        std::string dotted = className;
        std::replace(dotted.begin(), dotted.end(), '/', '.');
        jstring name = env->NewStringUTF(dotted.c_str());
        if (failed(env) || !name) {
            return nullptr;
        }
        found = env->CallObjectMethod(classLoader_, loadClass_, name);
    } else {
        found = env->FindClass(className.c_str());
    }
    if (failed(env) || !found) {
        return nullptr;
    }
    // The cache outlives the caller's local frame, so it can only hold global references.
    auto global = static_cast<jclass>(env->NewGlobalRef(found));
    if (!global) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(classesMutex_);
    // Two threads may have loaded the same class while the lock was free. The first entry stays,
    // and the later thread drops its own reference and returns the stored one.
    const auto [entry, inserted] = classes_.try_emplace(className, global);
    if (!inserted) {
        env->DeleteGlobalRef(global);
    }
    return entry->second;
}

std::optional<JniJavaBackend::Method> JniJavaBackend::findStaticMethod(
    JNIEnv* env, const std::string& className, const std::string& methodName, const char* signature)
{
    jclass owner = findClass(env, className);
    if (!owner) {
        log("JAVA: cannot find class %s", className.c_str());
        return std::nullopt;
    }
    // Looking up a static method can run the class's static initialiser, so an exception here may
    // come from the app's own code.
    jmethodID id = env->GetStaticMethodID(owner, methodName.c_str(), signature);
    if (failed(env) || !id) {
        log("JAVA: cannot find %s.%s%s", className.c_str(), methodName.c_str(), signature);
        return std::nullopt;
    }
    return Method { owner, id };
}

bool JniJavaBackend::callStaticVoidMethod(const std::string& className, const std::string& methodName)
{
    JNIEnv* env = currentEnv();
    if (!env || env->ExceptionCheck()) {
        // A caller's pending exception is theirs to handle; no JNI call may be made over it.
        return false;
    }
    // Opened before the lookup so that the local references made while finding the class are
    // released too.
    LocalFrame frame(env);
    if (!frame.isPushed()) {
        return false;
    }
    const auto method = findStaticMethod(env, className, methodName, JavaBridge::kVoidSignature);
    if (!method) {
        return false;
    }
    env->CallStaticVoidMethod(method->owner, method->id);
    if (failed(env)) {
        log("JAVA: %s.%s()V threw", className.c_str(), methodName.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> JniJavaBackend::callStaticStringMethod(
    const std::string& className, const std::string& methodName)
{
    JNIEnv* env = currentEnv();
    if (!env || env->ExceptionCheck()) {
        return std::nullopt;
    }
    LocalFrame frame(env);
    if (!frame.isPushed()) {
        return std::nullopt;
    }
    const auto method = findStaticMethod(env, className, methodName, JavaBridge::kStringSignature);
    if (!method) {
        return std::nullopt;
    }
    auto result = static_cast<jstring>(env->CallStaticObjectMethod(method->owner, method->id));
    // Checked before the result is looked at, because the returned value means nothing after an
    // exception.
    if (failed(env)) {
        log("JAVA: %s.%s()Ljava/lang/String; threw", className.c_str(), methodName.c_str());
        return std::nullopt;
    }
    // A null string from Java gives the same empty answer as a failure, but without a log line.
    if (!result) {
        return std::nullopt;
    }
    // The text is copied into a std::string before the frame's destructor releases the Java
    // string.
    return utf8FromJava(env, result);
}

} // namespace engine
