// The natives of org.glimmerade.engine.GlimmeradeEngine, registered by JNI_OnLoad. Their Java declarations and
// threads are listed in ANDROID.md; every one checks what Java hands it.
#include "hosts/android/EngineNatives.h"

#include "engine/base/Log.h"
#include "hosts/android/JniContext.h"
#include "hosts/android/PhoneRuntime.h"

#include <array>
#include <iterator>
#include <vector>

namespace host {
namespace {

PhoneRuntime& runtime() { return PhoneRuntime::getInstance(); }

jboolean start(JNIEnv* env, jclass, jstring assetFolder, jstring picturesFolder, jint width, jint height)
{
    // utf8FromJava reads the string without a null test, so both are tested here.
    if (!assetFolder || !picturesFolder) {
        engine::log("ANDROID: start needs the asset and pictures folders");
        return JNI_FALSE;
    }
    const auto assets = engine::utf8FromJava(env, assetFolder);
    const auto pictures = engine::utf8FromJava(env, picturesFolder);
    // Either path may have failed to convert, so both are checked before they are dereferenced;
    // the runtime's own refusal reaches Java as the same false.
    return assets && pictures && runtime().start(*assets, *pictures, width, height) ? JNI_TRUE : JNI_FALSE;
}

void surfaceChanged(JNIEnv*, jclass, jint width, jint height) { runtime().resizeSurface(width, height); }

// `changed` receives the rectangle written as left, top, right, bottom (exclusive), as android.graphics.Rect.
jboolean frame(JNIEnv* env, jclass, jlong frameTimeNanos, jobject pixels, jintArray changed)
{
    // Four ints are required up front because SetIntArrayRegion below writes four and would throw
    // on a shorter array.
    if (!pixels || !changed || env->GetArrayLength(changed) < 4) {
        engine::log("ANDROID: a frame needs a direct buffer and a rectangle of four ints");
        return JNI_FALSE;
    }
    // For a buffer that is not direct, JNI gives a null address and a capacity of -1. Cast to
    // size_t, -1 would become a huge size, so the runtime is told 0 bytes instead.
    auto* address = static_cast<uint8_t*>(env->GetDirectBufferAddress(pixels));
    const jlong capacity = env->GetDirectBufferCapacity(pixels);
    const auto box
        = runtime().frame(frameTimeNanos, address, address && capacity > 0 ? static_cast<size_t>(capacity) : 0);
    // False covers both a frame that was not run and one that changed no pixel; `changed` then
    // keeps its old contents, so Java must read it only after true.
    if (!box || box->isEmpty()) {
        return JNI_FALSE;
    }
    const std::array<jint, 4> rectangle { box->x0, box->y0, box->x1, box->y1 };
    env->SetIntArrayRegion(changed, 0, 4, rectangle.data());
    return JNI_TRUE;
}

// One MotionEvent's fingers: their pointer ids and their x, y pairs in surface pixels.
void touches(JNIEnv* env, jclass, jint phase, jintArray ids, jfloatArray points)
{
    // The range is tested while phase is still an int, before the cast to TouchPhase further down.
    if (phase < 0 || phase > static_cast<jint>(engine::TouchPhase::Cancelled) || !ids || !points) {
        engine::log("ANDROID: touches need a phase 0..3, the pointer ids and their points");
        return;
    }
    const jsize count = env->GetArrayLength(ids);
    // Each finger has one id and two coordinates: 3 ids need exactly 6 floats. The equality also
    // keeps the region copy and the indexing below within bounds.
    if (env->GetArrayLength(points) != 2 * count) {
        engine::log("ANDROID: %d pointer ids need %d coordinates", int(count), int(2 * count));
        return;
    }
    std::vector<jint> idValues(static_cast<size_t>(count));
    std::vector<jfloat> coordinates(static_cast<size_t>(2 * count));
    // The region calls copy into the vectors, so nothing has to be released and the runtime works
    // without touching Java's arrays.
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(points, 0, 2 * count, coordinates.data());
    std::vector<PointerTouch> pointers;
    pointers.reserve(idValues.size());
    for (size_t i = 0; i < idValues.size(); ++i) {
        // Finger i has its x at 2i and its y at 2i + 1, so finger 1 takes coordinates 2 and 3.
        pointers.push_back({ idValues[i], coordinates[2 * i], coordinates[2 * i + 1] });
    }
    runtime().touches(static_cast<engine::TouchPhase>(phase), pointers);
}

void backKey(JNIEnv*, jclass) { runtime().pressBackKey(); }
void pause(JNIEnv*, jclass) { runtime().pause(); }
void resume(JNIEnv*, jclass) { runtime().resume(); }

// JNINativeMethod holds an untyped pointer, so the compiler cannot compare a function with its
// signature string. When a native's parameters change, the table below and the Java declaration
// must change with it.
template <typename Function> void* native(Function function) { return reinterpret_cast<void*>(function); }

} // namespace

bool registerEngineNatives(JNIEnv* env)
{
    jclass engineClass = env->FindClass(kEngineClassName);
    // The clearing call stands first in the condition so that it runs even when the class is null;
    // FindClass leaves an exception pending when it fails.
    if (engine::clearJavaException(env) || !engineClass) {
        engine::warn("ANDROID: no class %s, its natives are not registered", kEngineClassName);
        return false;
    }
    const JNINativeMethod natives[] = {
        { const_cast<char*>("start"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;II)Z"), native(start) },
        { const_cast<char*>("surfaceChanged"), const_cast<char*>("(II)V"), native(surfaceChanged) },
        { const_cast<char*>("frame"), const_cast<char*>("(JLjava/nio/ByteBuffer;[I)Z"), native(frame) },
        { const_cast<char*>("touches"), const_cast<char*>("(I[I[F)V"), native(touches) },
        { const_cast<char*>("backKey"), const_cast<char*>("()V"), native(backKey) },
        { const_cast<char*>("pause"), const_cast<char*>("()V"), native(pause) },
        { const_cast<char*>("resume"), const_cast<char*>("()V"), native(resume) },
    };
    const bool registered = env->RegisterNatives(engineClass, natives, jint(std::size(natives))) == JNI_OK;
    // DeleteLocalRef is among the few calls JNI allows while an exception is pending, so it may
    // come before the check for one left by RegisterNatives.
    env->DeleteLocalRef(engineClass);
    if (engine::clearJavaException(env) || !registered) {
        engine::warn("ANDROID: cannot register the natives of %s", kEngineClassName);
        return false;
    }
    return true;
}

} // namespace host
