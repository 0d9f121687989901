#pragma once

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/image/Texture.h"

#include <string>

namespace engine {

/// A rectangle of a texture: pixels, origin at the texture's top-left, y down. Always inside the texture.
class SpriteFrame : public Ref {
public:
    /// A rectangle of a picture file (through the texture cache). Null, with one log line, when the picture is
    /// missing or the rectangle is not inside it.
    static SpriteFrame* create(const std::string& fileName, const Rect& rect);
    /// The same with a texture at hand; a null texture gives null.
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }

private:
    SpriteFrame() = default;
    bool initWithTexture(Texture* texture, const Rect& rect);

    RefPtr<Texture> texture_;
    Rect rect_;
};

} // namespace engine
