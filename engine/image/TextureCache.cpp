#include "engine/image/TextureCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/UsableCores.h"
#include "engine/image/CopyMemory.h"
#include "engine/image/Image.h"

#include <algorithm>

namespace engine {
namespace {

// A few decoders are enough to hide a room's pictures behind its loading picture; the rest of the machine is
// left to the engine thread and the photo writer. With one core there are none: the engine thread decodes between
// frames.
constexpr unsigned kMostPrefetchThreads = 4;

unsigned prefetchThreads() { return std::min(usableCoreCount() - 1, kMostPrefetchThreads); }

} // namespace

TextureCache::TextureCache()
    : prefetch_(prefetchThreads())
{
}

void TextureCache::decodeAheadUntil(std::chrono::steady_clock::time_point deadline)
{
    prefetch_.decodeQueuedUntil(deadline);
    prepareCopyMemory(deadline);
}

void TextureCache::prefetch(const std::vector<std::string>& fileNames)
{
    auto& files = FileUtils::getInstance();
    for (const std::string& fileName : fileNames) {
        if (!getTextureForKey(fileName) && files.isFileExist(fileName)) {
            prefetch_.request(files.fullPathForFilename(fileName));
        }
    }
}

Texture* TextureCache::addImage(const std::string& fileName)
{
    if (Texture* cached = getTextureForKey(fileName)) {
        return cached;
    }
    auto* texture = new Texture;
    // Keyed by the path, so a prefetch made under another asset folder is never taken for this one.
    std::optional<TexturePixels> prefetched;
    if (prefetch_.getPendingCount() > 0) {
        prefetched = prefetch_.take(FileUtils::getInstance().fullPathForFilename(fileName));
    }
    bool loaded = false;
    if (prefetched) {
        loaded = texture->initWithPixels(std::move(*prefetched), fileName);
    } else {
        auto* image = new Image;
        loaded = image->initWithImageFile(fileName) && texture->initWithImage(*image, fileName);
        image->release();
    }
    if (!loaded) {
        texture->release();
        return nullptr;
    }
    textures_.emplace(fileName, texture);
    texture->release();
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& fileName) const
{
    const auto found = textures_.find(fileName);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& fileName) { textures_.erase(fileName); }

void TextureCache::removeAllTextures()
{
    textures_.clear();
    prefetch_.clear();
}

void TextureCache::removeUnusedTextures()
{
    std::erase_if(textures_, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
    prefetch_.clear();
}

} // namespace engine
