/*
 * Makes sprite frames that pass one check at creation: both factories go through initWithTexture,
 * which stores the texture and rectangle only when the rectangle has an area and lies inside the
 * picture.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/image/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& fileName, const Rect& rect)
{
    Texture* texture = TextureCache::getInstance().addImage(fileName);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect)
{
    auto* frame = new SpriteFrame;
    return autoreleaseIfInitialised(frame, frame->initWithTexture(texture, rect));
}

bool SpriteFrame::initWithTexture(Texture* texture, const Rect& rect)
{
    if (!texture) {
        return false;
    }
    // Frames come from scene files, so a rectangle that leaves the picture is bad content, not a programmer error.
    const bool inside = rect.getMinX() >= 0 && rect.getMinY() >= 0 && rect.size.width > 0 && rect.size.height > 0
        && rect.getMaxX() <= float(texture->getPixelsWide()) && rect.getMaxY() <= float(texture->getPixelsHigh());
    // The far edge may touch the border: on a 64x64 picture, x 32 with width 32 ends at 64 and
    // passes, x 33 ends at 65 and fails. A NaN fails its comparisons too.
    if (!inside) {
        warn("SPRITE: frame %g,%g %gx%g is outside %s (%dx%d)", rect.getMinX(), rect.getMinY(), rect.size.width,
            rect.size.height, texture->getFileName().c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
        return false;
    }
    texture_ = texture;
    rect_ = rect;
    return true;
}

} // namespace engine
