#include "engine/draw/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/draw/DrawTree.h"
#include "engine/image/Image.h"
#include "engine/image/PixelConversion.h"
#include "engine/render/PngWriteQueue.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace engine {
namespace {

uint8_t toByte(float channel) { return uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)); }

} // namespace

RenderTexture* RenderTexture::create(int width, int height)
{
    auto* texture = new RenderTexture;
    return autoreleaseIfInitialised(texture, texture->init() && texture->initWithSize(width, height));
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::initWithSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return false;
    }
    texture_ = Texture::createWithSize(width, height);
    if (!texture_) {
        return false;
    }
    sprite_ = Sprite::createWithTexture(texture_.get());
    if (!sprite_) {
        return false;
    }
    setAnchorPoint({ 0.5f, 0.5f });
    setContentSize(texture_->getContentSize());
    sprite_->setPosition(width / 2.0f, height / 2.0f);
    addChild(sprite_.get());
    return true;
}

void RenderTexture::begin()
{
    assert(!renderer_ && "begin without end");
    // The writer reads an ordered photo straight from these pixels; drawing over them waits until it has.
    if (lentToWriter_) {
        std::exchange(lentToWriter_, nullptr)->waitUntilGivenBack();
    }
    // A capture of what a window shows takes the window's kept pictures rather than resampling them all anew.
    renderer_ = std::make_unique<Renderer>(texture_->getPixmanImage(), Renderer::KeptPictures::Borrowed);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    begin();
    renderer_->clear({ toByte(r), toByte(g), toByte(b), toByte(a) });
}

void RenderTexture::drawNode(Node& node) { drawTree(getRenderer(), node); }

Renderer& RenderTexture::getRenderer()
{
    assert(renderer_ && "drawing into a render texture outside begin and end");
    return *renderer_;
}

void RenderTexture::end()
{
    assert(renderer_ && "end without begin");
    renderer_.reset();
    texture_->pixelsChanged();
}

Image* RenderTexture::createImage() const
{
    Image* image = Image::create();
    image->initWithRawData(
        unpremultiplyToRgba(texture_->getPixels(), getPixelsWide(), getPixelsHigh(), std::size_t(getPixelsWide())),
        getPixelsWide(), getPixelsHigh());
    return image;
}

bool RenderTexture::saveToFile(const std::string& path, std::function<void(bool written)> onSaved)
{
    if (path.empty()) {
        warn("RENDER: no file to save the render texture to");
        return false;
    }
    // The callback stays here on the engine thread (it may hold references); the one writer thread finishes jobs
    // in order, so results come back in the order of the calls.
    pendingSaves_.push_back(std::move(onSaved));
    lastSaveResult_ = SaveResult::Pending;
    // Held until the result is back, so the render texture may leave the scene meanwhile. The writer thread only
    // carries the raw pointer; the reference count is touched on the engine thread alone.
    retain();
    SceneManager::getInstance().orderForNextFrame([this, path] {
        lentToWriter_
            = PngWriteQueue::getInstance().write(path, getPixelsWide(), getPixelsHigh(), texture_->getPixels(),
                [this, path](bool written, const std::string& error) { finishSave(written, path, error); });
    });
    return true;
}

void RenderTexture::finishSave(bool written, const std::string& path, const std::string& error)
{
    if (!written) {
        warn("RENDER: cannot write %s (%s)", path.c_str(), error.c_str());
    }
    const std::function<void(bool)> onSaved = std::move(pendingSaves_.front());
    pendingSaves_.pop_front();
    if (pendingSaves_.empty()) {
        lastSaveResult_ = written ? SaveResult::Written : SaveResult::Failed;
    }
    if (onSaved) {
        onSaved(written);
    }
    release();
}

} // namespace engine
