#pragma once

#include <optional>
#include <string>

namespace engine {

/// What reaches the Java side for JavaBridge: JNI on Android, a table of C++ functions elsewhere.
/// Class names are in JNI form ("org/glimmerade/engine/GlimmeradeHelper"); methods take no arguments.
class JavaBackend {
public:
    virtual ~JavaBackend() = default;

    /// Calls a static method of signature "()V"; false when the class or method is missing or the call failed.
    virtual bool callStaticVoidMethod(const std::string& className, const std::string& methodName) = 0;
    /// Calls a static method of signature "()Ljava/lang/String;" and gives its result in UTF-8; nothing when
    /// the class or method is missing, the call failed or it returned null.
    virtual std::optional<std::string> callStaticStringMethod(
        const std::string& className, const std::string& methodName)
        = 0;
};

} // namespace engine
