#pragma once

#include "engine/base/RefPtr.h"
#include "engine/image/Texture.h"

#include <string>
#include <unordered_map>

namespace engine {

/// Textures of picture files, keyed by the file name the game uses; the cache holds one reference to each.
class TextureCache {
public:
    static TextureCache& getInstance();

    /// The texture of a picture file, loaded on first use. Null when the file is missing or broken (one log line);
    /// failures are not cached, so a file that appears later loads then.
    Texture* addImage(const std::string& fileName);
    /// The cached texture of a file, or null; never loads.
    Texture* getTextureForKey(const std::string& fileName) const;
    void removeTextureForKey(const std::string& fileName);
    /// Drops the cache's reference to every texture; textures still shown stay alive through their sprites.
    void removeAllTextures();
    /// Drops textures that nothing but the cache holds.
    void removeUnusedTextures();
    std::size_t getTextureCount() const { return textures_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

} // namespace engine
