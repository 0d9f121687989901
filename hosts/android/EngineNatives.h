#pragma once

#include <jni.h>

namespace host {

/// The Java class whose static natives drive the game (JNI form).
constexpr const char* kEngineClassName = "org/glimmerade/engine/GlimmeradeEngine";

/// Registers the natives on kEngineClassName; false (logged, nothing pending) when the class or a method is missing.
bool registerEngineNatives(JNIEnv* env);

} // namespace host
