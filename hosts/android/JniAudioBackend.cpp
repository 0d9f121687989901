/*
 * Forwards the engine's sound requests to static Java methods. Nearly all go through call, which
 * looks up the method, converts the arguments with the toJava overloads and clears whatever the
 * Java side throws, so a failed request costs a sound and not the next JNI call.
 * isBackgroundMusicPlaying does the same steps itself because it needs a result.
 */
#include "hosts/android/JniAudioBackend.h"

#include "engine/base/Log.h"
#include "hosts/android/JniContext.h"

namespace engine {
namespace {

// What a C++ argument becomes in the Java call; the strings live in the caller's local frame.
jobject toJava(JNIEnv* env, const std::string& text) { return javaStringFromUtf8(env, text); }
jboolean toJava(JNIEnv*, bool value) { return value ? JNI_TRUE : JNI_FALSE; }
// Varargs promote floats to double, as JNI's Call...Method expects.
jdouble toJava(JNIEnv*, float value) { return value; }
// Only effect ids come this way, and playEffect keeps them within a Java int's positive range.
jint toJava(JNIEnv*, unsigned value) { return static_cast<jint>(value); }

} // namespace

JniAudioBackend::JniAudioBackend(std::shared_ptr<JniContext> context)
    : context_(std::move(context))
{
}

template <typename... Arguments>
void JniAudioBackend::call(const char* method, const char* signature, const Arguments&... arguments) const
{
    // This object owns the local frame, so it must outlive the call below: the Java strings made
    // for the arguments are freed with it.
    const StaticMethodCall prepared(*context_, kAudioClassName, method, signature);
    if (!prepared) {
        return;
    }
    JNIEnv* env = prepared.env();
    // The arguments travel as varargs, unchecked by the compiler, so their number, order and types
    // must match the signature string.
    env->CallStaticVoidMethod(prepared.owner(), prepared.method(), toJava(env, arguments)...);
    if (clearJavaException(env)) {
        log("AUDIO: %s.%s%s threw", kAudioClassName, method, signature);
    }
}

void JniAudioBackend::preloadBackgroundMusic(const SoundFile& file)
{
    call("preloadMusic", "(Ljava/lang/String;Ljava/lang/String;)V", file.name, file.path);
}

void JniAudioBackend::playBackgroundMusic(const SoundFile& file, bool loop)
{
    call("playMusic", "(Ljava/lang/String;Ljava/lang/String;Z)V", file.name, file.path, loop);
}

void JniAudioBackend::pauseBackgroundMusic() { call("pauseMusic", "()V"); }
void JniAudioBackend::resumeBackgroundMusic() { call("resumeMusic", "()V"); }
void JniAudioBackend::stopBackgroundMusic() { call("stopMusic", "()V"); }

bool JniAudioBackend::isBackgroundMusicPlaying() const
{
    const StaticMethodCall prepared(*context_, kAudioClassName, "isMusicPlaying", "()Z");
    if (!prepared) {
        return false;
    }
    const jboolean playing = prepared.env()->CallStaticBooleanMethod(prepared.owner(), prepared.method());
    // The exception is cleared first because the returned value means nothing after a throw; the
    // music then counts as not playing.
    return !clearJavaException(prepared.env()) && playing == JNI_TRUE;
}

void JniAudioBackend::preloadEffect(const SoundFile& file)
{
    call("preloadEffect", "(Ljava/lang/String;Ljava/lang/String;)V", file.name, file.path);
}

unsigned JniAudioBackend::playEffect(const SoundFile& file, const EffectOptions& options)
{
    // Ids stay positive as Java ints and are never 0.
    lastEffectId_ = lastEffectId_ >= 0x7FFFFFFFu ? 1 : lastEffectId_ + 1;
    call("playEffect", "(ILjava/lang/String;Ljava/lang/String;ZFFF)V", lastEffectId_, file.name, file.path,
        options.loop, options.pitch, options.pan, options.gain);
    // The id is returned even when the Java call failed, so the caller cannot tell from it whether
    // the effect plays.
    return lastEffectId_;
}

void JniAudioBackend::stopEffect(unsigned id) { call("stopEffect", "(I)V", id); }
void JniAudioBackend::pauseAllEffects() { call("pauseAllEffects", "()V"); }
void JniAudioBackend::resumeAllEffects() { call("resumeAllEffects", "()V"); }
void JniAudioBackend::stopAllEffects() { call("stopAllEffects", "()V"); }

} // namespace engine
