#include "engine/java/JavaBridge.h"
#include "hosts/android/AndroidLogSink.h"
#include "hosts/android/JniJavaBackend.h"

#include <jni.h>
#include <memory>

// The VM calls this once when the app loads the library; from then on the game's Java calls go through JNI.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/)
{
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        return JNI_ERR;
    }
    host::installAndroidLogSink();
    engine::JavaBridge::getInstance().setBackend(
        std::make_unique<engine::JniJavaBackend>(vm, env, engine::JavaBridge::kHelperClassName));
    return JNI_VERSION_1_6;
}
