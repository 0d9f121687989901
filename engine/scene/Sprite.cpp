/*
 * Shows a rectangle of a texture as a node. Creation from a file, a frame or a texture leads to
 * createWithTexture(), which gives null when there is no texture. Later changes of picture go
 * through setTextureRect(), which keeps the content size equal to the rectangle's size, and draw()
 * reads that state to issue a single renderer call.
 */
#include "engine/scene/Sprite.h"

#include "engine/image/TextureCache.h"
#include "engine/render/Renderer.h"

#include <cassert>

namespace engine {
namespace {

Rect wholeTexture(const Texture* texture) { return texture ? Rect(Vec2(), texture->getContentSize()) : Rect(); }

} // namespace

Sprite::Sprite() { setAnchorPoint({ 0.5f, 0.5f }); }

Sprite* Sprite::create()
{
    auto* sprite = new Sprite;
    return autoreleaseIfInitialised(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& fileName)
{
    Texture* texture = TextureCache::getInstance().addImage(fileName);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) { return createWithTexture(texture, wholeTexture(texture)); }

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect)
{
    if (!texture) {
        return nullptr;
    }
    auto* sprite = new Sprite;
    return autoreleaseIfInitialised(sprite, sprite->init() && sprite->initWithTexture(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return frame ? createWithTexture(frame->getTexture(), frame->getRect()) : nullptr;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect)
{
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture* texture)
{
    // Null is accepted here and takes the picture away, after which draw() does nothing.
    texture_ = texture;
    setTextureRect(wholeTexture(texture));
}

void Sprite::setTexture(const std::string& fileName)
{
    // When addImage() gives null, the present picture and size stay.
    if (Texture* texture = TextureCache::getInstance().addImage(fileName)) {
        setTexture(texture);
    }
}

void Sprite::setTextureRect(const Rect& rect)
{
    // The rectangle must lie inside the texture; the check is gone under NDEBUG, and without a
    // texture any rectangle passes.
    assert(!texture_
        || (rect.getMinX() >= 0 && rect.getMinY() >= 0 && rect.getMaxX() <= texture_->getContentSize().width
            && rect.getMaxY() <= texture_->getContentSize().height));
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (frame) {
        // The texture goes first because setTextureRect() checks the rectangle against the current
        // one.
        texture_ = frame->getTexture();
        setTextureRect(frame->getRect());
    }
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    // Built from the current texture and rectangle, as the frame passed to setSpriteFrame() is not
    // itself kept.
    return texture_ ? SpriteFrame::createWithTexture(texture_.get(), textureRect_) : nullptr;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld)
{
    if (!texture_ || textureRect_.size.width <= 0 || textureRect_.size.height <= 0) {
        return;
    }
    // A flip mirrors the picture inside the content rectangle, so it is folded in before the node's transform.
    AffineTransform quadToWorld = nodeToWorld;
    if (flippedX_ || flippedY_) {
        // With a rectangle 100 wide, flipping x maps x to 100 - x, so 0 goes to 100 and 30 to 70;
        // without the shift by the width the picture would land left of the content rectangle.
        const AffineTransform mirror { flippedX_ ? -1.0f : 1.0f, 0, 0, flippedY_ ? -1.0f : 1.0f,
            flippedX_ ? textureRect_.size.width : 0, flippedY_ ? textureRect_.size.height : 0 };
        quadToWorld = mirror.concat(nodeToWorld);
    }
    renderer.drawTexture(
        *texture_, textureRect_, quadToWorld, { getDisplayedOpacity(), getDisplayedColor(), blendMode_ });
}

} // namespace engine
