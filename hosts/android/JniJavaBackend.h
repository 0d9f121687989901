#pragma once

#include "engine/java/JavaBackend.h"

#include <memory>

namespace engine {

class JniContext;

/// JavaBridge's backend on Android: static calls through JNI from any thread (see JniContext). Every pending
/// exception is cleared and reported as a failed call.
class JniJavaBackend : public JavaBackend {
public:
    explicit JniJavaBackend(std::shared_ptr<JniContext> context);

    bool callStaticVoidMethod(const std::string& className, const std::string& methodName) override;
    std::optional<std::string> callStaticStringMethod(
        const std::string& className, const std::string& methodName) override;

private:
    std::shared_ptr<JniContext> context_;
};

} // namespace engine
