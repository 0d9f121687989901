#pragma once

#include "engine/base/RefPtr.h"
#include "engine/image/PicturePrefetch.h"
#include "engine/image/Texture.h"

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Textures of picture files, keyed by the file name the game uses; the cache holds one reference to each.
class TextureCache {
public:
    /// The current engine's texture cache (engine::Engine owns it).
    static TextureCache& getInstance();

    TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of a picture file, loaded on first use. Null when the file is missing or broken (one log line);
    /// failures are not cached, so a file that appears later loads then.
    Texture* addImage(const std::string& fileName);
    /// Starts decoding picture files on background threads, so that their addImage later, typically while a
    /// loading picture or the logo is up, only takes the pixels. Files cached already or not found are skipped.
    /// The cache is not changed and nothing is logged until addImage asks for a file.
    void prefetch(const std::vector<std::string>& fileNames);
    /// Where no decoder threads run (one core), decodes prefetched files on this thread until `deadline`, a few rows
    /// at a time; then, with any time left, prepares memory for the next large scaled copy (takeCopyMemory). The frame
    /// loop calls it with what is left of a frame.
    void decodeAheadUntil(std::chrono::steady_clock::time_point deadline);
    /// The cached texture of a file, or null; never loads.
    Texture* getTextureForKey(const std::string& fileName) const;
    void removeTextureForKey(const std::string& fileName);
    /// Drops the cache's reference to every texture (textures still shown stay alive through their sprites) and
    /// every prefetch not yet taken.
    void removeAllTextures();
    /// Drops textures that nothing but the cache holds, and every prefetch not yet taken.
    void removeUnusedTextures();
    std::size_t getTextureCount() const { return textures_.size(); }
    /// Prefetched files not yet taken by addImage.
    std::size_t getPrefetchCount() const { return prefetch_.getPendingCount(); }

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    PicturePrefetch prefetch_;
};

} // namespace engine
