// Test-only natives that let the JVM test drive the Android library's JavaBridge.
#include "engine/java/JavaBridge.h"

#include <jni.h>
#include <optional>
#include <string>
#include <thread>

namespace {

// The characters are copied before the release because the pointer is not valid after it. The
// result is in the modified UTF-8 that JNI uses.
std::string fromJava(JNIEnv* env, jstring text)
{
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string copy = chars ? chars : "";
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

// Runs the bridge on the Java thread that called in, in contrast to callVoidOnNativeThread, and
// hands its success flag back.
jboolean callVoid(JNIEnv* env, jclass, jstring className, jstring method, jstring signature)
{
    return engine::JavaBridge::getInstance().callStaticVoidMethod(
        fromJava(env, className), fromJava(env, method), fromJava(env, signature));
}

// Returns the text as raw bytes, since NewStringUTF would demand valid modified UTF-8. Java sees
// null when the bridge gave no result, and an empty array when it gave an empty string.
jbyteArray callString(JNIEnv* env, jclass, jstring className, jstring method, jstring signature)
{
    const std::optional<std::string> result = engine::JavaBridge::getInstance().callStaticStringMethod(
        fromJava(env, className), fromJava(env, method), fromJava(env, signature));
    if (!result) {
        return nullptr;
    }
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(result->size()));
    // A null array means the allocation failed with a Java exception pending, so nothing more may
    // be written; the exception surfaces when this native returns.
    if (bytes) {
        env->SetByteArrayRegion(
            bytes, 0, static_cast<jsize>(result->size()), reinterpret_cast<const jbyte*>(result->data()));
    }
    return bytes;
}

jboolean callVoidOnNativeThread(JNIEnv* env, jclass, jstring className, jstring method, jstring signature)
{
    // The strings are converted here, because the JNIEnv and the jstring references belong to the
    // calling thread and must not be used on the new one.
    const std::string classText = fromJava(env, className);
    const std::string methodText = fromJava(env, method);
    const std::string signatureText = fromJava(env, signature);
    bool found = false;
    // The lambda writes to locals by reference, so the join must come before the return: it keeps
    // them alive and makes the result visible here.
    std::thread([&] {
        found = engine::JavaBridge::getInstance().callStaticVoidMethod(classText, methodText, signatureText);
    }).join();
    return found;
}

// Set in JNI_OnLoad before any native can run. Unlike a JNIEnv, the VM pointer may be used from
// every thread.
JavaVM* testVm = nullptr;

// The counterpart to callVoidOnNativeThread without the bridge: a plain FindClass on a freshly
// attached thread has no Java caller, so it searches the system class loader and can miss classes
// that another loader provides.
jboolean plainFindClassOnNativeThread(JNIEnv* env, jclass, jstring className)
{
    const std::string classText = fromJava(env, className);
    bool found = false;
    std::thread([&] {
        JNIEnv* threadEnv = nullptr;
        if (testVm->AttachCurrentThread(reinterpret_cast<void**>(&threadEnv), nullptr) != JNI_OK) {
            return;
        }
        jclass owner = threadEnv->FindClass(classText.c_str());
        found = owner != nullptr;
        // A failed FindClass leaves an exception pending; it is cleared so that the thread does
        // not detach with it.
        if (threadEnv->ExceptionCheck()) {
            threadEnv->ExceptionClear();
        }
        // An attached thread must detach before it ends; this also frees the local reference in
        // owner.
        testVm->DetachCurrentThread();
    }).join();
    return found;
}

} // namespace

// Binds the natives by table, so their C++ names need not follow the JNI naming scheme. Returning
// JNI_ERR makes the library load fail in Java.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    testVm = vm;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    jclass testClass = env->FindClass("org/glimmerade/engine/test/JavaBridgeJvmTest");
    if (!testClass) {
        return JNI_ERR;
    }
    const JNINativeMethod natives[] = {
        { const_cast<char*>("callVoid"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z"),
            reinterpret_cast<void*>(callVoid) },
        { const_cast<char*>("callString"),
            const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)[B"),
            reinterpret_cast<void*>(callString) },
        { const_cast<char*>("callVoidOnNativeThread"),
            const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z"),
            reinterpret_cast<void*>(callVoidOnNativeThread) },
        { const_cast<char*>("plainFindClassOnNativeThread"), const_cast<char*>("(Ljava/lang/String;)Z"),
            reinterpret_cast<void*>(plainFindClassOnNativeThread) },
    };
    if (env->RegisterNatives(testClass, natives, sizeof natives / sizeof natives[0]) != JNI_OK) {
        return JNI_ERR;
    }
    return JNI_VERSION_1_6;
}
