#include "engine/image/TextureCache.h"

#include "engine/image/Image.h"

namespace engine {

TextureCache& TextureCache::getInstance()
{
    // Never destroyed: nodes and textures still alive at exit reach it from their destructors.
    static auto* instance = new TextureCache();
    return *instance;
}

Texture* TextureCache::addImage(const std::string& fileName)
{
    if (Texture* cached = getTextureForKey(fileName)) {
        return cached;
    }
    auto* image = new Image;
    auto* texture = new Texture;
    const bool loaded = image->initWithImageFile(fileName) && texture->initWithImage(*image, fileName);
    image->release();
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

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::removeUnusedTextures()
{
    std::erase_if(textures_, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

} // namespace engine
