#pragma once

#include "engine/base/RefPtr.h"
#include "engine/image/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Image;
class LentPixels;

/// An off-screen picture of width x height pixels (32-bit RGBA, starts transparent) that node trees are drawn
/// into, shown upright through its sprite. The node's content size is the picture's size and its anchor
/// (0.5, 0.5), so its position is where the picture's centre shows.
class RenderTexture : public Node {
public:
    /// Whole pixels; null when a side is not positive. Autoreleased.
    static RenderTexture* create(int width, int height);

    /// The child sprite that shows the pixels; owned by the render texture.
    Sprite* getSprite() const { return sprite_.get(); }
    Texture* getTexture() const { return texture_.get(); }
    int getPixelsWide() const { return texture_->getPixelsWide(); }
    int getPixelsHigh() const { return texture_->getPixelsHigh(); }

    /// Starts drawing on top of the current pixels. Calls pair with end() and do not nest.
    void begin();
    /// Starts drawing after setting every pixel to the colour (channels 0..1, straight alpha).
    void beginWithClear(float r, float g, float b, float a);
    /// Draws a node and its subtree, placed by the node's own transform as if its parent sat at the picture's
    /// bottom-left. Only between begin and end.
    void drawNode(Node& node);
    /// The renderer drawing into the picture, for trees visited by hand. Only between begin and end.
    Renderer& getRenderer();
    /// Finishes drawing; the sprite shows the new pixels from now on.
    void end();
    bool isDrawing() const { return renderer_ != nullptr; }

    /// Straight RGBA copy of the pixels, rows from the top. A new autoreleased Image.
    Image* createImage() const;

    enum class SaveResult { None, Pending, Written, Failed };
    /// Orders a PNG (with alpha) of the pixels to be written to `path` as it stands after the next frame's drawing.
    /// The writer thread reads the pixels in place and encodes them; drawing into the picture again (begin) waits
    /// until it has read them. `onSaved` runs on the engine thread with the outcome some frames later. Returns false
    /// (one log line) for an empty path.
    bool saveToFile(const std::string& path, std::function<void(bool written)> onSaved = {});
    /// Pending while any ordered write is unfinished, otherwise the outcome of the last one finished.
    SaveResult getLastSaveResult() const { return lastSaveResult_; }

protected:
    RenderTexture() = default;
    ~RenderTexture() override;
    bool initWithSize(int width, int height);

private:
    void finishSave(bool written, const std::string& path, const std::string& error);

    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
    std::unique_ptr<Renderer> renderer_;
    SaveResult lastSaveResult_ = SaveResult::None;
    std::deque<std::function<void(bool written)>> pendingSaves_;
    // The pixels as lent to the last write, until a drawing has waited for them to come back.
    std::shared_ptr<const LentPixels> lentToWriter_;
};

} // namespace engine
