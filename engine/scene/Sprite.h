#pragma once

#include "engine/base/RefPtr.h"
#include "engine/image/Texture.h"
#include "engine/render/BlendMode.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

#include <string>

namespace engine {

/// A node showing a rectangle of a texture, one point per pixel; its content size is the rectangle's size.
/// Anchor (0.5, 0.5) by default.
class Sprite : public Node {
public:
    /// A sprite with no texture (draws nothing) and zero size.
    static Sprite* create();
    /// The whole picture of a file, through the texture cache; null (one log line) when it cannot be loaded.
    static Sprite* create(const std::string& fileName);
    /// The whole texture; null for a null texture.
    static Sprite* createWithTexture(Texture* texture);
    /// A rectangle of the texture (pixels, y down from its top), which must lie inside it.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    /// The frame's texture and rectangle; null for a null frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    /// Shows the whole new texture and makes it the content size; anchor and position stay.
    /// Null leaves the sprite showing nothing.
    virtual void setTexture(Texture* texture);
    /// The picture of a file through the texture cache; a file that cannot be loaded leaves the sprite as it was.
    void setTexture(const std::string& fileName);
    Texture* getTexture() const { return texture_.get(); }
    /// Shows another rectangle of the current texture and takes its size as content size.
    void setTextureRect(const Rect& rect);
    /// Pixels, y down from the texture's top.
    const Rect& getTextureRect() const { return textureRect_; }
    /// Shows the frame's rectangle of its texture; null is ignored.
    virtual void setSpriteFrame(SpriteFrame* frame);
    /// A new autoreleased frame of what the sprite shows now; null without a texture.
    SpriteFrame* getSpriteFrame() const;

    /// Mirrors the picture within the content rectangle; the node's transform is unchanged.
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendMode(BlendMode mode) { blendMode_ = mode; }
    BlendMode getBlendMode() const { return blendMode_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite();
    bool initWithTexture(Texture* texture, const Rect& rect);

private:
    RefPtr<Texture> texture_;
    Rect textureRect_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendMode blendMode_ = BlendMode::Normal;
};

} // namespace engine
