/*
 * Runs the in-room menu from one entry, menuButton: the first call lets buildButtons make the
 * toggles and arrows, and later touches are matched against the items, the toggle and the arrows,
 * in that order. openMenu makes the items and fans them out; closeItems folds them back and
 * removeItems deletes them when the fold ends. The sprites sit in static pointers, and
 * homeMenuSprite doubles as the open flag, so constructor and destructor must keep them in step
 * with the menu that is alive.
 */
#include "game/scenes/MenuLayer.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "game/core/ADManager.h"
#include "game/core/GameData.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/GameOther.h"
#include "game/framework/MenuCoveredRoom.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/RoomFactory.h"
#include "game/scenes/StartScene.h"

#include <algorithm>
#include <string>

using engine::Sprite;
using engine::Vec2;

namespace {

constexpr const char* kPictureFolder = "brivane/anniu/";
constexpr const char* kClick = "buttonup.mp3";
constexpr float kDesignWidth = 768;
constexpr float kDesignHeight = 1024;
constexpr float kMargin = 10;
constexpr float kFanSeconds = 1.0f;
constexpr float kFanPeriod = 0.2f;
constexpr float kFoldSeconds = 0.2f;
constexpr float kPulseSeconds = 0.2f;
constexpr float kPulseScale = 1.1f;
constexpr float kPulseRestSeconds = 5;
constexpr float kArrowPressSeconds = 0.2f;
constexpr float kArrowPressScale = 0.9f;

Sprite* menuSprite(const char* picture) { return Sprite::create(std::string(kPictureFolder) + picture); }

float smallScale() { return GameOther::getWindowSmallScale(); }

// Twice a springy swell and back, then a rest, for ever.
engine::Action* arrowPulse(float scale)
{
    const auto swell = [scale](float factor) {
        return engine::EaseBackOut::create(engine::ScaleTo::create(kPulseSeconds, factor * scale));
    };
    // One round lasts 5.8 s: two pulses of 0.2 s up and 0.2 s back, then the 5 s rest. Both
    // targets are absolute, so a pulse ends at `scale` even if a press had shrunk the arrow before
    // it.
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::Repeat::create(engine::Sequence::create(swell(kPulseScale), swell(1)), 2),
            engine::DelayTime::create(kPulseRestSeconds)));
}

void switchToRoom(houseType room) { GameScene::setLoading(GameScene::gameScene, room, 0); }

// The menu covers the dress-up room's own controls; only a live dress-up controller is told. The room
// number alone is not enough: leaving the makeup room sets it to the dress-up room before that room exists.
MenuCoveredRoom* coveredRoom() { return GameScene::_houseIndex == HOUSE_DRESSUP ? MenuCoveredRoom::current : nullptr; }

} // namespace

Sprite* MenuLayer::XMenuSprite = nullptr;
Sprite* MenuLayer::_XMenuSprite = nullptr;
Sprite* MenuLayer::homeMenuSprite = nullptr;
Sprite* MenuLayer::soundMenuSprite = nullptr;
Sprite* MenuLayer::refreshMenuSprite = nullptr;
Sprite* MenuLayer::photoMenuSprite = nullptr;
Sprite* MenuLayer::starMenuSprite = nullptr;
Sprite* MenuLayer::backMenuSprite = nullptr;
Sprite* MenuLayer::_backMenuSprite = nullptr;

MenuLayer* MenuLayer::create()
{
    auto* layer = new MenuLayer();
    return engine::autoreleaseIfInitialised(layer, layer->init());
}

MenuLayer::MenuLayer()
    : winSize_(engine::SceneManager::getInstance().getWinSize())
{
    // Forgets what an earlier menu left. A leftover homeMenuSprite would make this menu count as
    // open before it has a single button.
    resetSprites();
}

MenuLayer::~MenuLayer()
{
    // The sprites die with this layer; a later reader must find none rather than freed ones. A newer menu's
    // sprites, made before this one goes, stay. Any button may be missing, so all of them are asked.
    const auto sprites = allSprites();
    // The parent tells whose sprites the pointers hold: once a newer menu has filled them, the
    // parent is that menu and they are left alone. The children are still attached here, because
    // this body runs before the base class destructor.
    if (std::any_of(sprites.begin(), sprites.end(),
            [this](Sprite** sprite) { return *sprite && (*sprite)->getParent() == this; })) {
        resetSprites();
    }
}

std::array<Sprite**, 9> MenuLayer::allSprites()
{
    return { &XMenuSprite, &_XMenuSprite, &homeMenuSprite, &soundMenuSprite, &refreshMenuSprite, &photoMenuSprite,
        &starMenuSprite, &backMenuSprite, &_backMenuSprite };
}

void MenuLayer::resetSprites()
{
    for (Sprite** sprite : allSprites()) {
        *sprite = nullptr;
    }
}

bool MenuLayer::menuButton(engine::Touch* touch, bool closeFirst, bool showPrevious, bool showNext)
{
    setPositionY(GameScene::menuOffY);
    // Only real touches are held back during a room switch; a call without one still gets through,
    // so a new room can build its buttons.
    if (touch && !GameOther::isMenuTouch) {
        return true;
    }
    if (closeFirst && isMenuOpen()) {
        closeItems(false);
        return true;
    }
    // Tested before the missing touch, so the first call to get this far builds the buttons even
    // if it carries a touch, which is then used up. Once built, the two arrow flags have no
    // further effect.
    if (!built_) {
        buildButtons(showPrevious, showNext);
        return true;
    }
    if (!touch) {
        return false;
    }
    const Vec2 point = touch->getLocation();
    // Items go first. While the menu is open runItemAt also handles the arrows, because it must
    // fold the menu after them; the arrow tests further down serve the closed menu.
    if (isMenuOpen() && runItemAt(point)) {
        return true;
    }
    if (GameOther::getIsClickNode(XMenuSprite, point) || GameOther::getIsClickNode(_XMenuSprite, point)) {
        if (isMenuOpen()) {
            closeItems(true);
        } else {
            openMenu();
        }
        return true;
    }
    if (GameOther::getIsClickNode(backMenuSprite, point)) {
        backMenuFunc(backMenuSprite);
        return true;
    }
    if (GameOther::getIsClickNode(_backMenuSprite, point)) {
        _backMenuFunc(_backMenuSprite);
        return true;
    }
    return false;
}

void MenuLayer::buildButtons(bool showPrevious, bool showNext)
{
    built_ = true;
    const float s = smallScale();
    const float width = winSize_.width;
    const float height = winSize_.height;
    XMenuSprite = menuSprite("anniu3.png");
    _XMenuSprite = menuSprite("anniu4.png");
    // The row hangs from the top edge by the closed toggle's height. A missing picture leaves out only its own
    // button: the open toggle, of the same size, stands in for the closed one, and without both each button
    // hangs by its own height.
    const Sprite* rowToggle = XMenuSprite ? XMenuSprite : _XMenuSprite;
    // The margin is scaled with the height here, unlike the sideways one. With a toggle 100 high,
    // scale 1 and a window 1024 high, the row's centre is 1024 - 50 - 10 = 964.
    const auto rowY = [&](const Sprite* button) {
        const float rowHeight = (rowToggle ? rowToggle : button)->getContentSize().height;
        return height - rowHeight / 2 * s - kMargin * height / kDesignHeight;
    };

    for (Sprite* toggle : { XMenuSprite, _XMenuSprite }) {
        if (toggle) {
            addChild(toggle);
            toggle->setPosition(toggle->getContentSize().width / 2 * s + kMargin, rowY(toggle));
            toggle->setScale(s);
        }
    }
    if (_XMenuSprite) {
        _XMenuSprite->setVisible(false);
    }

    if (showNext) {
        backMenuSprite = addArrow("anniu2.png");
        if (backMenuSprite) {
            backMenuSprite->setPosition(
                width - backMenuSprite->getContentSize().width / 2 * s - kMargin, rowY(backMenuSprite));
        }
    }
    if (showPrevious) {
        _backMenuSprite = addArrow("anniu1.png");
        if (_backMenuSprite) {
            // For a window 768 wide and arrows 100 wide at scale 1, the next arrow's centre is 768
            // - 50 - 10 = 708. This one goes to 768 - 200 - 10 = 558, leaving half an arrow's
            // width between them, or to 708 when alone.
            const float arrowWidth = _backMenuSprite->getContentSize().width;
            // Beside the next arrow when both show, else in its corner.
            _backMenuSprite->setPosition(
                showNext ? width - 2 * arrowWidth * s - kMargin : width - arrowWidth / 2 * s - kMargin,
                rowY(_backMenuSprite));
        }
    }
}

Sprite* MenuLayer::addArrow(const char* picture)
{
    Sprite* arrow = menuSprite(picture);
    if (arrow) {
        const float s = smallScale();
        addChild(arrow);
        arrow->setScale(s);
        arrow->runAction(arrowPulse(s));
    }
    return arrow;
}

void MenuLayer::openMenu()
{
    if (MenuCoveredRoom* room = coveredRoom()) {
        room->funcButtonHide();
    }
    GameSoundManager::getInstance()->playEffect(kClick);
    // Hidden, not removed: its position and size place the items, and closeItems reads the
    // position again as the point to fold back to.
    XMenuSprite->setVisible(false);
    if (_XMenuSprite) {
        _XMenuSprite->setVisible(true);
    }
    const float s = smallScale();
    const Vec2 origin = XMenuSprite->getPosition();
    const engine::Size toggle = XMenuSprite->getContentSize();
    // With a toggle 100 high at scale 1 the step is 110, so sound lands 110 below the toggle,
    // refresh 220 and photo 330. Home goes to the right instead.
    const float step = toggle.height * s + kMargin;
    struct Item {
        Sprite** sprite;
        const char* picture;
        Vec2 offset;
    };
    const Item items[] = {
        { &homeMenuSprite, "anniu10.png", { toggle.width * s + kMargin, 0 } },
        { &soundMenuSprite, StartScene::isSound ? "anniu5.png" : "anniu6.png", { 0, -step } },
        { &refreshMenuSprite, "anniu7.png", { 0, -2 * step } },
        { &photoMenuSprite, "anniu8.png", { 0, -3 * step } },
        { &starMenuSprite, "anniu9.png", { 0, -4 * step } },
    };
    for (const Item& item : items) {
        Sprite* sprite = menuSprite(item.picture);
        *item.sprite = sprite;
        if (!sprite) {
            continue;
        }
        sprite->setPosition(origin);
        addChild(sprite);
        sprite->setScale(winSize_.width / kDesignWidth);
        sprite->runAction(engine::EaseElasticOut::create(engine::MoveBy::create(kFanSeconds, item.offset), kFanPeriod));
    }
    // Hidden but not left out, since closeItems hangs the end of the closing on this sprite's
    // move.
    if (starMenuSprite) {
        starMenuSprite->setVisible(false);
    }
}

void MenuLayer::closeMenu()
{
    if (isMenuOpen()) {
        closeItems(false);
    }
}

// The menu still counts as open during the 0.2 s fold, because homeMenuSprite is cleared only in
// removeItems. The toggles and the room's controls change back at once.
void MenuLayer::closeItems(bool withSound)
{
    if (MenuCoveredRoom* room = coveredRoom()) {
        room->funcButtonShow();
    }
    if (withSound) {
        GameSoundManager::getInstance()->playEffect(kClick);
    }
    XMenuSprite->setVisible(true);
    if (_XMenuSprite) {
        _XMenuSprite->setVisible(false);
    }
    Sprite* const items[] = { homeMenuSprite, soundMenuSprite, refreshMenuSprite, photoMenuSprite, starMenuSprite };
    // The star's move ends the closing (the last item's, should a picture be missing). A closing started again
    // during the move is ended by the first one: removing the items stops their later moves.
    Sprite* last = nullptr;
    for (Sprite* item : items) {
        if (item) {
            last = item;
        }
    }
    const Vec2 home = XMenuSprite->getPosition();
    for (Sprite* item : items) {
        if (!item) {
            continue;
        }
        auto* fold = engine::MoveTo::create(kFoldSeconds, home);
        if (item == last) {
            // Deletion is chained behind the move; done directly, it would take the items away
            // before they had folded.
            item->runAction(engine::Sequence::create(fold, engine::CallFunc::create([this] { removeItems(); })));
        } else {
            item->runAction(fold);
        }
    }
}

// Nulling homeMenuSprite is what turns isMenuOpen false, so the menu is closed from here on. The
// pointers are cleared together with the removal, as a removed sprite may be freed.
void MenuLayer::removeItems()
{
    for (Sprite** item : { &homeMenuSprite, &soundMenuSprite, &refreshMenuSprite, &photoMenuSprite, &starMenuSprite }) {
        if (*item) {
            (*item)->removeFromParent();
            *item = nullptr;
        }
    }
}

// The first hit wins, and the hidden star is not tested. False means that no item or arrow was
// under the point, and menuButton goes on to the toggle.
bool MenuLayer::runItemAt(const Vec2& point)
{
    if (GameOther::getIsClickNode(homeMenuSprite, point)) {
        goHome();
    } else if (GameOther::getIsClickNode(soundMenuSprite, point)) {
        switchSound();
    } else if (GameOther::getIsClickNode(refreshMenuSprite, point)) {
        refreshRoom();
    } else if (GameOther::getIsClickNode(photoMenuSprite, point)) {
        takePhoto();
    } else if (GameOther::getIsClickNode(backMenuSprite, point)) {
        backMenuFunc(backMenuSprite);
        closeMenu();
    } else if (GameOther::getIsClickNode(_backMenuSprite, point)) {
        _backMenuFunc(_backMenuSprite);
        closeMenu();
    } else {
        return false;
    }
    return true;
}

void MenuLayer::goHome()
{
    GameSoundManager* sound = GameSoundManager::getInstance();
    sound->playEffect(kClick);
    // The argument is evaluated first, so the start screen is built, and its music started, while
    // the room is still up. True makes that screen hide the banner.
    engine::SceneManager::getInstance().replaceScene(StartScene::scene(true));
    sound->stopAllEffect();
}

void MenuLayer::switchSound()
{
    GameSoundManager* sound = GameSoundManager::getInstance();
    // The click comes first, so it sounds when switching off and is held back when switching on.
    sound->playEffect(kClick);
    const char* picture = nullptr;
    if (StartScene::isSound) {
        sound->pauseSound();
        picture = "anniu6.png";
    } else {
        sound->resumeSound();
        picture = "anniu5.png";
    }
    StartScene::isSound = !StartScene::isSound;
    // The old position is read before the removal, which may free the old sprite, and the pointer
    // is replaced before closeMenu, so that the new picture is the one folded back.
    if (Sprite* replacement = menuSprite(picture)) {
        replacement->setPosition(soundMenuSprite->getPosition());
        replacement->setScale(smallScale());
        soundMenuSprite->removeFromParent();
        soundMenuSprite = replacement;
        addChild(replacement);
    }
    closeMenu();
}

// Restarts the room by switching to the one already shown. The data is reset before the switch, so
// the rebuilt room finds the fresh values; the mask and show rooms have nothing reset here.
void MenuLayer::refreshRoom()
{
    if (GameScene::_houseIndex == HOUSE_DRESSUP) {
        GameData::getInstance()->initDressupData();
    } else if (GameScene::_houseIndex == HOUSE_MAKEUP) {
        GameData::getInstance()->initMakeupData();
    }
    GameSoundManager* sound = GameSoundManager::getInstance();
    sound->stopAllEffect();
    sound->playEffect(kClick);
    switchToRoom(GameScene::_houseIndex);
    sound->stopAllEffect();
}

void MenuLayer::takePhoto()
{
    GameSoundManager::getInstance()->playEffect("takephotos.mp3");
    GameScene* host = GameScene::gameScene;
    // The photo becomes a sibling of the game scene, not a part of the room. With no host or no
    // photo layer the menu simply closes.
    if (host && host->getParent()) {
        if (engine::Node* photo = RoomFactory::createPhotoLayer()) {
            host->getParent()->addChild(photo);
        }
    }
    closeMenu();
}

void MenuLayer::pressArrow(engine::Node* arrow)
{
    if (arrow) {
        arrow->runAction(engine::ScaleTo::create(kArrowPressSeconds, kArrowPressScale * smallScale()));
    }
    GameSoundManager::getInstance()->playEffect(kClick);
}

// The rooms run mask, makeup, dress-up, show. In the show room a tap gives the press and the click
// but no switch. The ad comes before a switch into the makeup room, here and in _backMenuFunc.
void MenuLayer::backMenuFunc(engine::Node* node)
{
    pressArrow(node);
    switch (GameScene::_houseIndex) {
    case HOUSE_MASK:
        ADManager::showAmobInterstial();
        switchToRoom(HOUSE_MAKEUP);
        break;
    case HOUSE_MAKEUP:
        switchToRoom(HOUSE_DRESSUP);
        break;
    case HOUSE_DRESSUP:
        switchToRoom(HOUSE_SHOW);
        break;
    default:
        break;
    }
}

// Takes the same order backwards. The mask room has none before it, and the show room has no way
// back here.
void MenuLayer::_backMenuFunc(engine::Node* node)
{
    pressArrow(node);
    switch (GameScene::_houseIndex) {
    case HOUSE_MAKEUP:
        switchToRoom(HOUSE_MASK);
        break;
    case HOUSE_DRESSUP:
        ADManager::showAmobInterstial();
        switchToRoom(HOUSE_MAKEUP);
        break;
    default:
        break;
    }
}
