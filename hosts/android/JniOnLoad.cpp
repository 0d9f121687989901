#include "engine/java/JavaBridge.h"
#include "hosts/android/AndroidLogSink.h"
#include "hosts/android/EngineNatives.h"
#include "hosts/android/JniContext.h"
#include "hosts/android/JniJavaBackend.h"
#include "hosts/android/PhoneRuntime.h"

#include <jni.h>
#include <memory>

// The VM calls this once when the app loads the library: the game's Java calls go through JNI from here on, and
// the engine class's natives are registered. A missing engine class leaves only those natives out.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    host::installAndroidLogSink();
    auto context = std::make_shared<engine::JniContext>(vm, env, engine::JavaBridge::kHelperClassName);
    engine::JavaBridge::getInstance().setBackend(std::make_unique<engine::JniJavaBackend>(context));
    host::PhoneRuntime::getInstance().setJniContext(context);
    host::registerEngineNatives(env);
    return JNI_VERSION_1_6;
}
