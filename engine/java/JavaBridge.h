#pragma once

#include "engine/java/JavaBackend.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

/// Calls static methods of the app's Java side, found by class, name and signature. A missing class or method
/// is reported to the caller (false or nothing) with one "JAVA:" log line, never a crash.
/// Until a host sets a backend, an empty InProcessJavaBackend stands in (every method missing).
class JavaBridge {
public:
    /// The Java side's helper class that the game's calls go to.
    static constexpr const char* kHelperClassName = "org/glimmerade/engine/GlimmeradeHelper";
    static constexpr const char* kVoidSignature = "()V";
    static constexpr const char* kStringSignature = "()Ljava/lang/String;";

    /// The current engine's Java bridge (engine::Engine owns it).
    static JavaBridge& getInstance();

    JavaBridge();
    JavaBridge(const JavaBridge&) = delete;
    JavaBridge& operator=(const JavaBridge&) = delete;

    /// Takes ownership; null puts back the empty stand-in.
    void setBackend(std::unique_ptr<JavaBackend> backend);
    JavaBackend& getBackend() { return *backend_; }

    /// Calls a static method returning nothing; true when it was found and returned normally.
    /// Only the signature "()V" can be called this way; any other is reported as missing.
    bool callStaticVoidMethod(
        const std::string& className, const std::string& methodName, const std::string& signature = kVoidSignature);
    /// Calls a static method returning a string; only the signature "()Ljava/lang/String;".
    std::optional<std::string> callStaticStringMethod(
        const std::string& className, const std::string& methodName, const std::string& signature = kStringSignature);

private:
    std::unique_ptr<JavaBackend> backend_;
};

} // namespace engine
