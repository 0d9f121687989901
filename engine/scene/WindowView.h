#pragma once

#include "engine/base/Ref.h"

#include <string>

namespace engine {

/// The surface the game draws on; the host owns the real window, this names it.
class WindowView : public Ref {
public:
    static WindowView* create(const std::string& name);

    const std::string& getViewName() const { return name_; }

    /// Red, green, blue, alpha, depth and stencil bits asked of the drawing surface.
    struct ContextAttributes {
        int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
        bool operator==(const ContextAttributes&) const = default;
    };
    static void setContextAttributes(const ContextAttributes& attributes);
    static ContextAttributes getContextAttributes();

private:
    explicit WindowView(std::string name)
        : name_(std::move(name))
    {
    }
    std::string name_;
};

} // namespace engine
