#include "game/paint/DrawManager.h"

#include "engine/image/Texture.h"

#include <cassert>

namespace {

enum class Reset { FromFile, FromCopy };

engine::Image* findOrLoad(std::vector<DrawImageIcon>& cache, const std::string& name, Reset reset = Reset::FromFile)
{
    for (const DrawImageIcon& icon : cache) {
        if (icon.name == name) {
            return icon.image.get();
        }
    }
    // A picture that cannot be loaded stays cached as an empty image, so a stroke never retries the file.
    engine::RefPtr<engine::Image> image = engine::Image::create();
    image->initWithImageFile(name);
    engine::RefPtr<engine::Image> asLoaded;
    if (reset == Reset::FromCopy && !image->isEmpty()) {
        asLoaded = engine::Image::create();
        asLoaded->initWithRawData(std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen()),
            image->getWidth(), image->getHeight());
    }
    cache.push_back({ name, image, asLoaded });
    return image.get();
}

} // namespace

void DrawManager::setRadius(int value)
{
    assert(value > 0 && "a brush radius is at least one pixel");
    Radius = value;
}

engine::Image* DrawManager::getInitImageIcon(const std::string& name)
{
    return findOrLoad(initImageCache, name, Reset::FromCopy);
}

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
            // Copying the loaded pixels back is many times quicker than inflating the file anew, and a reset
            // happens in the frame of a tap.
            if (icon.asLoaded) {
                icon.image->initWithRawData(std::vector<uint8_t>(icon.asLoaded->getData(),
                                                icon.asLoaded->getData() + icon.asLoaded->getDataLen()),
                    icon.asLoaded->getWidth(), icon.asLoaded->getHeight());
            } else {
                icon.image->initWithImageFile(name);
            }
            // Every row may have changed, so no texture made before shows any of it.
            if (icon.image.get() == refreshedCanvas) {
                refreshedCanvas = nullptr;
            }
        }
    }
}

void DrawManager::addSpriteTexture()
{
    if (!changed || !drawSprite || !InitImage) {
        return;
    }
    // The canvas changes only through the painters and clearDrawImage, so while the sprite shows the last texture
    // made from it, that texture differs from the canvas only in the rows written since. Converting just those keeps
    // a tick's cost near the bytes it paints rather than the whole canvas.
    engine::Texture* shown = drawSprite->getTexture();
    const Area& area = writtenSinceRefresh;
    const bool showsLastRefresh = shown && InitImage == refreshedCanvas && shown->getPixelsId() == refreshedPixelsId;
    // A texture only this sprite holds takes the rows in place: no new texture, no copy of the rest.
    if (showsLastRefresh && shown->getReferenceCount() == 1
        && shown->updateArea(
            *InitImage, int(area.firstColumn), int(area.firstRow), int(area.lastColumn), int(area.lastRow))) {
        refreshedPixelsId = shown->getPixelsId();
        writtenSinceRefresh = {};
        return;
    }
    engine::Texture* texture = showsLastRefresh ? engine::Texture::createWithChangedArea(*InitImage, *shown,
                                   int(area.firstColumn), int(area.firstRow), int(area.lastColumn), int(area.lastRow))
                                                : engine::Texture::createWithImage(*InitImage);
    if (texture) {
        drawSprite->setTexture(texture);
        refreshedCanvas = InitImage;
        refreshedPixelsId = texture->getPixelsId();
        writtenSinceRefresh = {};
    }
}

void DrawManager::noteWrittenArea(int64_t firstColumn, int64_t firstRow, int64_t lastColumn, int64_t lastRow)
{
    if (InitImage == refreshedCanvas) {
        writtenSinceRefresh.add({ firstColumn, firstRow, lastColumn, lastRow });
    }
}

void DrawManager::Area::add(const Area& other)
{
    if (other.isEmpty()) {
        return;
    }
    if (isEmpty()) {
        *this = other;
        return;
    }
    firstColumn = std::min(firstColumn, other.firstColumn);
    firstRow = std::min(firstRow, other.firstRow);
    lastColumn = std::max(lastColumn, other.lastColumn);
    lastRow = std::max(lastRow, other.lastRow);
}

int64_t DrawManager::paintablePixels() const
{
    return int64_t(std::min(InitImage->getDataLen(), DrawImage->getDataLen()) / 4);
}
