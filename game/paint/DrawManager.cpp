#include "game/paint/DrawManager.h"

#include "engine/image/Texture.h"

#include <cassert>

namespace {

engine::Image* findOrLoad(std::vector<DrawImageIcon>& cache, const std::string& name)
{
    for (const DrawImageIcon& icon : cache) {
        if (icon.name == name) {
            return icon.image.get();
        }
    }
    // A picture that cannot be loaded stays cached as an empty image, so a stroke never retries the file.
    engine::RefPtr<engine::Image> image = engine::Image::create();
    image->initWithImageFile(name);
    cache.push_back({ name, image });
    return image.get();
}

} // namespace

void DrawManager::setRadius(int value)
{
    assert(value > 0 && "a brush radius is at least one pixel");
    Radius = value;
}

engine::Image* DrawManager::getInitImageIcon(const std::string& name) { return findOrLoad(initImageCache, name); }

engine::Image* DrawManager::getDrawImageIcon(const std::string& name) { return findOrLoad(drawImageCache, name); }

engine::Image* DrawManager::getRangeImageIcon(const std::string& name)
{
    if (name.find(".png") == std::string::npos) {
        return nullptr;
    }
    return findOrLoad(rangeImageCache, name);
}

void DrawManager::clearDrawImage(const std::string& name)
{
    for (const DrawImageIcon& icon : initImageCache) {
        if (icon.name == name) {
            icon.image->initWithImageFile(name);
        }
    }
}

void DrawManager::addSpriteTexture()
{
    if (!changed || !drawSprite || !InitImage) {
        return;
    }
    if (engine::Texture* texture = engine::Texture::createWithImage(*InitImage)) {
        drawSprite->setTexture(texture);
    }
}

int64_t DrawManager::paintablePixels() const
{
    return int64_t(std::min(InitImage->getDataLen(), DrawImage->getDataLen()) / 4);
}
