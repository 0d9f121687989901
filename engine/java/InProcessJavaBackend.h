#pragma once

#include "engine/base/RecentEntries.h"
#include "engine/java/JavaBackend.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

class JsonWriter;

/// The Java side played by C++ functions, for the desktop and headless hosts and tests: a table of static
/// methods by (class, name, signature), and a log of every call with its game time. Engine thread only.
class InProcessJavaBackend : public JavaBackend {
public:
    /// Game time in seconds.
    using Clock = std::function<double()>;

    struct Call {
        double at = 0;
        std::string className;
        std::string method;
        std::string signature;
        bool found = false; ///< false when the table had no such method
    };

    /// Without a clock every call happens at time 0.
    explicit InProcessJavaBackend(Clock clock = {});
    void setClock(Clock clock);

    /// Adds or replaces the "()V" method `name` of `className`.
    void addVoidMethod(const std::string& className, const std::string& name, std::function<void()> body);
    /// Adds or replaces the "()Ljava/lang/String;" method `name` of `className`.
    void addStringMethod(const std::string& className, const std::string& name, std::function<std::string()> body);
    void removeMethod(const std::string& className, const std::string& name, const std::string& signature);

    /// The last calls (RecentEntries::kDefaultCapacity of them), found or not, in order.
    const std::deque<Call>& getCalls() const { return calls_.entries(); }
    /// How many older calls are no longer kept.
    uint64_t getDroppedCalls() const { return calls_.dropped(); }
    /// The dump's "java" value: [{"at","method","sig","found"}] of the calls kept.
    void writeJson(JsonWriter& writer) const;
    std::string toJson() const;

    bool callStaticVoidMethod(const std::string& className, const std::string& methodName) override;
    std::optional<std::string> callStaticStringMethod(
        const std::string& className, const std::string& methodName) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;

    std::optional<std::string> call(const std::string& className, const std::string& methodName, const char* signature);

    Clock clock_;
    std::map<Key, std::function<std::string()>> methods_;
    RecentEntries<Call> calls_;
};

} // namespace engine
