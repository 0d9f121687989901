#include "game/paint/DrawManager.h"

#include "engine/image/PixelConversion.h"
#include "engine/image/Texture.h"

#include <cassert>
#include <climits>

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
    if (value == Radius) {
        return;
    }
    Radius = value;
    const int64_t radius = value;
    circleReach.resize(std::size_t(std::max(value, 1)));
    for (int64_t dy = 0; dy < radius; ++dy) {
        const int64_t room = radius * radius - dy * dy;
        auto span = int64_t(std::sqrt(double(room - 1)));
        while (span * span >= room) {
            --span;
        }
        while ((span + 1) * (span + 1) < room) {
            ++span;
        }
        circleReach[std::size_t(dy)] = span;
    }
    circleBands.clear();
    for (int64_t dy = 0; dy < radius; ++dy) {
        if (circleBands.empty() || circleBands.back().reach != circleReach[std::size_t(dy)]) {
            circleBands.push_back({ dy, dy, circleReach[std::size_t(dy)] });
        } else {
            circleBands.back().lastDy = dy;
        }
    }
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
    // made from it, that texture differs from the canvas only in the pixels written since. Converting just those keeps
    // a tick's cost near the bytes it paints rather than the whole canvas.
    engine::Texture* shown = drawSprite->getTexture();
    const bool showsLastRefresh = shown && InitImage == refreshedCanvas && shown->getPixelsId() == refreshedPixelsId;
    const int firstRow = firstWrittenRow <= lastWrittenRow ? int(firstWrittenRow) : 0;
    const auto rows
        = std::span<const engine::ColumnRange>(writtenColumns)
              .subspan(std::size_t(firstRow), std::size_t(std::max<int64_t>(lastWrittenRow - firstRow + 1, 0)));
    // A texture only this sprite holds takes the rows in place: no new texture, no copy of the rest. Where only
    // copies from the draw image were written, its words are copied instead of converting the canvas again.
    const bool copyWords = onlyCopiedSinceRefresh && drawWordCount > 0 && !copiedRuns.empty();
    if (showsLastRefresh && shown->getReferenceCount() == 1
        && (copyWords ? shown->copyRuns({ drawWords.get(), drawWordCount }, drawWordsOpaque, copiedRuns)
                      : shown->updateRows(*InitImage, firstRow, rows))) {
        startNotingWrites(shown->getPixelsId());
        return;
    }
    engine::Texture* texture = nullptr;
    if (showsLastRefresh) {
        engine::ColumnRange columns { INT_MAX, -1 };
        for (const engine::ColumnRange& row : rows) {
            if (row.first <= row.last) {
                columns = { std::min(columns.first, row.first), std::max(columns.last, row.last) };
            }
        }
        texture = engine::Texture::createWithChangedArea(
            *InitImage, *shown, columns.first, firstRow, columns.last, int(lastWrittenRow));
    } else {
        texture = engine::Texture::createWithImage(*InitImage);
    }
    if (texture) {
        drawSprite->setTexture(texture);
        refreshedCanvas = InitImage;
        startNotingWrites(texture->getPixelsId());
    }
}

void DrawManager::startNotingWrites(uint64_t pixelsId)
{
    refreshedPixelsId = pixelsId;
    const auto height = std::size_t(refreshedCanvas->getHeight());
    if (writtenColumns.size() != height) {
        writtenColumns.assign(height, {});
    } else {
        for (int64_t row = firstWrittenRow; row <= lastWrittenRow; ++row) {
            writtenColumns[std::size_t(row)] = {};
        }
    }
    firstWrittenRow = INT64_MAX;
    lastWrittenRow = -1;
    copiedRuns.clear();
    onlyCopiedSinceRefresh = true;
}

bool DrawManager::beginCopyingPass()
{
    if (!DrawImage || DrawImage == InitImage || DrawImage->isEmpty()) {
        return false;
    }
    if (drawWordCount == 0) {
        const std::size_t count = DrawImage->getDataLen() / 4;
        if (count > drawWordsRoom) {
            drawWords.reset(new uint32_t[count]);
            drawWordsRoom = count;
        }
        drawWordCount = count;
        drawWordsOpaque = engine::premultiplyRgba(DrawImage->getData(), count, drawWords.get());
    }
    copyingPass = true;
    return true;
}

int64_t DrawManager::paintablePixels() const
{
    return int64_t(std::min(InitImage->getDataLen(), DrawImage->getDataLen()) / 4);
}
