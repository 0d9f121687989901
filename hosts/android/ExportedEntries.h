#pragma once

#include <jni.h>

// The game's entries in libglimmerade_android.so. The library exports only JNI_OnLoad and the Java_ entries; the
// app-init entry is called inside it, by the engine class's start native.
extern "C" {

/// The app-init entry: the start native calls it once, before launch. Writes its own name under the tag "main"
/// and makes the one GameApplication. `env` and `activity` belong to the calling thread and are not kept.
JNIEXPORT void JNICALL glimmerade_android_app_init(JNIEnv* env, jobject activity);

/// `org.glimmerade.engine.ADBannerManager.callback()`: the Java side reports a banner on screen, on any Java
/// thread. The game hears of it on the engine thread during the next frame. The second argument is the class
/// or the object, whether the Java side declares the method static or not.
JNIEXPORT void JNICALL Java_org_glimmerade_engine_ADBannerManager_callback(JNIEnv* env, jobject caller);

} // extern "C"
