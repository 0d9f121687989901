#include "game/rooms/PrintScreen.h"

#include "engine/actions/Actions.h"
#include "engine/draw/RenderTexture.h"
#include "engine/image/TextureCache.h"
#include "engine/input/Touch.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "game/core/ADManager.h"
#include "game/framework/GameOther.h"
#include "game/rooms/PrintScreenManager.h"

namespace {

// Margins in points of the 768 x 1024 backdrop, scaled with it.
constexpr float kCardMargin = 30;
constexpr float kButtonInset = 60;
constexpr float kButtonBottom = 45;
constexpr float kCaptureRaise = 25;
constexpr float kCaptureScale = 0.85f;

constexpr const char* kBackdropPicture = "print_bg.png";
constexpr const char* kCardPicture = "print_white.png";
constexpr const char* kClosePicture = "print_close.png";
constexpr const char* kEmailPicture = "print_email.png";
constexpr const char* kSavePicture = "print_photos.png";

// Adds a picture to the parent and returns it, or returns null and adds nothing when the sprite
// cannot be made. Callers have to test the result before they change the sprite.
engine::Sprite* addPicture(engine::Node& parent, const char* file, engine::Vec2 anchor, engine::Vec2 position)
{
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (sprite) {
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(position);
        parent.addChild(sprite);
    }
    return sprite;
}

// The backdrop, centred and stretched to fill the window exactly; null when its picture is missing.
engine::Sprite* createBackdrop(const engine::Size& window)
{
    engine::Sprite* backdrop = engine::Sprite::create(kBackdropPicture);
    if (backdrop) {
        backdrop->setAnchorPoint({ 0.5f, 0.5f });
        backdrop->setPosition(window.width / 2, window.height / 2);
        const engine::Size size = backdrop->getContentSize();
        if (size.width > 0 && size.height > 0) {
            backdrop->setScaleX(window.width / size.width);
            backdrop->setScaleY(window.height / size.height);
        }
    }
    return backdrop;
}

} // namespace

std::vector<std::string> PrintScreen::getPictureFiles()
{
    return { kBackdropPicture, kCardPicture, kClosePicture, kEmailPicture, kSavePicture };
}

void PrintScreen::prepareAhead()
{
    // Taken from the decodes the room's loading picture hid, or decoded now, in the room's building frame.
    for (const std::string& file : getPictureFiles()) {
        engine::TextureCache::getInstance().addImage(file);
    }
    PrintScreenManager& photos = *PrintScreenManager::getInstance();
    // The backdrop drawn once into the capture's picture, which every photo clears first: its window-scale copy is
    // made now rather than in the frame that opens the layer.
    engine::Sprite* backdrop = createBackdrop(engine::SceneManager::getInstance().getWinSize());
    if (photos.prepareCapture() && backdrop) {
        engine::RenderTexture& capture = *photos.getRenderTexture();
        capture.begin();
        capture.drawNode(*backdrop);
        capture.end();
    }
}

PrintScreen* PrintScreen::create()
{
    auto* layer = new PrintScreen();
    return engine::autoreleaseIfInitialised(layer, layer->init());
}

void PrintScreen::onEnter()
{
    ADManager::hideBanner();
    // Each run adds a full set of children, so it belongs to a single entry of a new layer.
    onRun();
    setSwallowTouches(true);
    GameMediator::onEnter();
}

void PrintScreen::onExit()
{
    ADManager::showBanner();
    ADManager::showAmobInterstial();
    GameMediator::onExit();
}

void PrintScreen::onRun()
{
    const engine::Size window = engine::SceneManager::getInstance().getWinSize();
    const engine::Vec2 centre(window.width / 2, window.height / 2);

    // The backdrop fills the window exactly; its two scales size every margin.
    float sx = 1;
    float sy = 1;
    if (engine::Sprite* backdrop = createBackdrop(window)) {
        sx = backdrop->getScaleX();
        sy = backdrop->getScaleY();
        addChild(backdrop);
    }
    // One white pixel stretched to a card inside the window's edges.
    if (engine::Sprite* card = addPicture(*this, kCardPicture, { 0.5f, 0.5f }, centre)) {
        card->setScaleX(window.width - 2 * kCardMargin * sx);
        card->setScaleY(window.height - 2 * kCardMargin * sy);
    }
    if (engine::RenderTexture* capture = PrintScreenManager::getInstance()->printScreen()) {
        // The capture is kept for every photo; a photo layer that has not gone yet gives it up.
        if (capture->getParent()) {
            capture->removeFromParentAndCleanup(false);
        }
        capture->setPosition(centre.x, centre.y + kCaptureRaise * sy);
        capture->setScale(kCaptureScale);
        addChild(capture);
    }
    closeButton_ = addPicture(
        *this, kClosePicture, { 0.5f, 0.5f }, { window.width - kCardMargin * sx, window.height - kCardMargin * sy });
    emailButton_ = addPicture(*this, kEmailPicture, { 0, 0 }, { kButtonInset * sx, kButtonBottom * sy });
    saveButton_ = addPicture(*this, kSavePicture, { 1, 0 }, { window.width - kButtonInset * sx, kButtonBottom * sy });
}

bool PrintScreen::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    const engine::Vec2 point = touch->getLocation();
    // The buttons are tested one after the other and the first hit wins, so one touch starts at
    // most one action.
    if (GameOther::getIsClickNode(closeButton_, point)) {
        runAction(engine::RemoveSelf::create(true));
    } else if (GameOther::getIsClickNode(saveButton_, point)) {
        PrintScreenManager::getInstance()->savePrintScreen();
    } else if (GameOther::getIsClickNode(emailButton_, point)) {
        PrintScreenManager::getInstance()->sendEmailPrintScreen();
    }
    return true;
}

void PrintScreen::onTouchMoved(engine::Touch*, engine::Event*) { }

void PrintScreen::onTouchEnded(engine::Touch*, engine::Event*) { }

void PrintScreen::onTouchCancelled(engine::Touch*, engine::Event*) { }
