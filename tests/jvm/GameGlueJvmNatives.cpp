// Test-only natives that play our engine's part around the Android library in a real JVM: they call the
// app-init entry as the Java glue does, launch the application and step frames as the render thread does, and
// show the test every log line with the thread that wrote it.
#include "engine/base/Log.h"
#include "engine/scene/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/GameScene.h"
#include "hosts/android/ExportedEntries.h"

#include <dlfcn.h>
#include <jni.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct CapturedLine {
    engine::LogLine line;
    std::thread::id thread;
};

std::mutex capturedMutex;
std::vector<CapturedLine> captured;

std::string fromJava(JNIEnv* env, jstring text)
{
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string copy = chars ? chars : "";
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

jbyteArray bytesToJava(JNIEnv* env, const std::string& bytes)
{
    jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
    if (array) {
        env->SetByteArrayRegion(
            array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
    }
    return array;
}

jboolean appInit(JNIEnv* env, jclass, jstring libraryPath, jobject activity)
{
    // Looked up by name in the library the VM loaded, as the Java glue finds it.
    void* library = dlopen(fromJava(env, libraryPath).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!library) {
        return false;
    }
    auto* entry
        = reinterpret_cast<decltype(&glimmerade_android_app_init)>(dlsym(library, "glimmerade_android_app_init"));
    if (entry) {
        entry(env, activity);
    }
    dlclose(library);
    return entry != nullptr;
}

jboolean launch(JNIEnv*, jclass)
{
    engine::Application* application = engine::Application::getInstance();
    if (!application) {
        return false;
    }
    application->initGLContextAttrs();
    return application->applicationDidFinishLaunching();
}

void pumpFrames(JNIEnv*, jclass, jint count)
{
    engine::SceneManager& manager = engine::SceneManager::getInstance();
    for (jint frame = 0; frame < count; ++frame) {
        manager.mainLoop(static_cast<float>(manager.getAnimationInterval()));
    }
}

jfloat menuOffY(JNIEnv*, jclass) { return GameScene::menuOffY; }

/// Each line as the UTF-8 bytes of "<same|other>|<priority>|<tag>|<text>": "same" when the calling thread
/// wrote it. Bytes, because a log line need not be valid modified UTF-8.
jobjectArray takeLogLines(JNIEnv* env, jclass)
{
    std::vector<CapturedLine> lines;
    {
        std::lock_guard<std::mutex> lock(capturedMutex);
        lines.swap(captured);
    }
    jclass bytesClass = env->FindClass("[B");
    if (!bytesClass) {
        return nullptr;
    }
    jobjectArray result = env->NewObjectArray(static_cast<jsize>(lines.size()), bytesClass, nullptr);
    for (size_t i = 0; result && i < lines.size(); ++i) {
        const CapturedLine& entry = lines[i];
        const std::string text = std::string(entry.thread == std::this_thread::get_id() ? "same" : "other") + "|"
            + std::to_string(static_cast<int>(entry.line.priority)) + "|" + entry.line.tag + "|" + entry.line.text;
        jbyteArray bytes = bytesToJava(env, text);
        if (!bytes) {
            return nullptr;
        }
        env->SetObjectArrayElement(result, static_cast<jsize>(i), bytes);
        env->DeleteLocalRef(bytes);
    }
    return result;
}

} // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    jclass testClass = env->FindClass("org/glimmerade/engine/test/GameGlueJvmTest");
    if (!testClass) {
        return JNI_ERR;
    }
    const JNINativeMethod natives[] = {
        { const_cast<char*>("appInit"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/Object;)Z"),
            reinterpret_cast<void*>(appInit) },
        { const_cast<char*>("launch"), const_cast<char*>("()Z"), reinterpret_cast<void*>(launch) },
        { const_cast<char*>("pumpFrames"), const_cast<char*>("(I)V"), reinterpret_cast<void*>(pumpFrames) },
        { const_cast<char*>("menuOffY"), const_cast<char*>("()F"), reinterpret_cast<void*>(menuOffY) },
        { const_cast<char*>("takeLogLines"), const_cast<char*>("()[[B"), reinterpret_cast<void*>(takeLogLines) },
    };
    if (env->RegisterNatives(testClass, natives, sizeof natives / sizeof natives[0]) != JNI_OK) {
        return JNI_ERR;
    }
    // From here on, before the app-init entry runs, every line of the library comes to the test.
    engine::setLogSink([](const engine::LogLine& line) {
        std::lock_guard<std::mutex> lock(capturedMutex);
        captured.push_back({ line, std::this_thread::get_id() });
    });
    return JNI_VERSION_1_6;
}
