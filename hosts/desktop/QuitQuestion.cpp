/*
 * Builds a small scene with a shade, a card and two buttons, draws it into a transparent frame of
 * its own and passes the user's choice to the waiting callbacks. The list of callbacks is also the
 * open state: ask() adds to it, and answer() empties it. The scene is built at the first
 * successful ask() and reused afterwards. A press marks a button, and a release on that same
 * button answers.
 */
#include "hosts/desktop/QuitQuestion.h"

#include "engine/base/Log.h"
#include "engine/draw/DrawTree.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <utility>

namespace host {
namespace {

constexpr const char* kCardPicture = "desktop/quit_card.png";
constexpr const char* kQuitPicture = "desktop/quit_quit.png";
constexpr const char* kStayPicture = "desktop/quit_stay.png";
// Plum at a little over half strength: the game stays visible behind the question, but clearly paused.
constexpr uint8_t kDimmer[4] = { 0x5B, 0x3A, 0x6E, 150 };

// The card is drawn for a 640 x 960 window, as the splash is; other windows scale it with their smaller side.
float layoutScale(engine::Size window)
{
    // The smaller ratio wins, so the card fits both ways: a 1280 x 960 window gives min(2, 1) = 1.
    // The clamp keeps the scale between 0.25 and 3.
    return std::clamp(std::min(window.width / 640.0f, window.height / 960.0f), 0.25f, 3.0f);
}

// One translucent pixel stretched over the window. With the anchor at the bottom-left corner, the
// scale equals the window's size in points.
engine::Sprite* dimmer(engine::Size window)
{
    engine::Image* pixel = engine::Image::create();
    pixel->initWithRawData({ kDimmer[0], kDimmer[1], kDimmer[2], kDimmer[3] }, 1, 1);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(engine::Texture::createWithImage(*pixel));
    if (sprite) {
        sprite->setAnchorPoint({ 0, 0 });
        sprite->setScale(window.width, window.height);
    }
    return sprite;
}

} // namespace

QuitQuestion::QuitQuestion(engine::Size windowSize)
    : windowSize_(windowSize)
{
}

QuitQuestion::~QuitQuestion() = default;

void QuitQuestion::ask(std::function<void(bool quit)> answered)
{
    // A failed build leaves root_ null, so the next ask() tries again.
    if (!root_ && !build()) {
        engine::warn("DESKTOP: cannot ask whether to quit (no pictures for the question); the game stays");
        if (answered) {
            answered(false);
        }
        return;
    }
    engine::log("DESKTOP: asking whether to quit");
    // Even an empty callback is stored, because the entry is what opens the question; answer()
    // skips it when calling.
    answerers_.push_back(std::move(answered));
}

bool QuitQuestion::build()
{
    engine::Sprite* card = engine::Sprite::create(kCardPicture);
    engine::Sprite* quit = engine::Sprite::create(kQuitPicture);
    engine::Sprite* stay = engine::Sprite::create(kStayPicture);
    engine::Sprite* shade = dimmer(windowSize_);
    if (!card || !quit || !stay || !shade) {
        return false;
    }
    // In a 640 x 960 window the scale is 1: the card sits at (320, 550), Quit at (225, 370) and
    // Stay at (415, 370).
    const float scale = layoutScale(windowSize_);
    const engine::Vec2 centre(windowSize_.width / 2, windowSize_.height / 2);
    card->setPosition(centre.x, centre.y + 70 * scale);
    quit->setPosition(centre.x - 95 * scale, centre.y - 110 * scale);
    stay->setPosition(centre.x + 95 * scale, centre.y - 110 * scale);
    for (engine::Sprite* sprite : { card, quit, stay }) {
        sprite->setScale(scale);
    }
    engine::Node* root = engine::Node::create();
    root->setContentSize(windowSize_);
    for (engine::Sprite* sprite : { shade, card, quit, stay }) {
        root->addChild(sprite);
    }
    // Members are set only after every sprite has loaded, so a non-null root_ means the buttons
    // and the frame are there too.
    root_ = root;
    quitButton_ = quit;
    stayButton_ = stay;
    frame_ = std::make_unique<engine::FrameBuffer>(int(windowSize_.width), int(windowSize_.height));
    return true;
}

engine::Sprite* QuitQuestion::buttonAt(engine::Vec2 point) const
{
    for (engine::Sprite* button : { quitButton_, stayButton_ }) {
        if (button && button->getBoundingBox().containsPoint(point)) {
            return button;
        }
    }
    return nullptr;
}

void QuitQuestion::press(engine::Vec2 point)
{
    if (!isOpen()) {
        return;
    }
    // A press beside both buttons stores null, so lifting the finger later answers nothing.
    pressed_ = buttonAt(point);
    if (pressed_) {
        // A pressed button sinks a little, as the game's own buttons do.
        pressed_->setScale(layoutScale(windowSize_) * 0.92f);
    }
}

void QuitQuestion::release(engine::Vec2 point)
{
    engine::Sprite* pressed = std::exchange(pressed_, nullptr);
    if (!pressed) {
        return;
    }
    // The scale goes back before the hit test, so the release is judged against the button at the
    // same size as the press was.
    pressed->setScale(layoutScale(windowSize_));
    if (isOpen() && buttonAt(point) == pressed) {
        answer(pressed == quitButton_);
    }
}

void QuitQuestion::answer(bool quit)
{
    // Reached with a button still held when dismiss() comes between press and release; forgetting
    // it here keeps the later release from answering.
    if (pressed_) {
        pressed_->setScale(layoutScale(windowSize_));
        pressed_ = nullptr;
    }
    // An answerer may ask again (or end the program): the list is emptied before any of them runs.
    for (auto& answered : std::exchange(answerers_, {})) {
        if (answered) {
            answered(quit);
        }
    }
}

const engine::FrameBuffer* QuitQuestion::draw()
{
    if (!isOpen()) {
        return nullptr;
    }
    // frame_ exists whenever the question is open, since ask() adds a callback only after a
    // successful build. The same buffer is cleared and returned each time, so its contents last
    // until the next draw().
    engine::Renderer renderer(*frame_);
    renderer.clear({ 0, 0, 0, 0 });
    engine::drawTree(renderer, *root_);
    return frame_.get();
}

} // namespace host
