/*
 * Builds a list item from a cloned picture and an optional plate, and passes its taps on to a
 * room. `initSprite` creates the icon and fills it through `addFileName`; `onClick` later finds
 * the picture by its child tag, so no pointer to it is stored.
 */
#include "game/lists/GameListIconMediator.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "game/framework/ButtonMediator.h"
#include "game/framework/GameOther.h"

using engine::Sprite;

GameListIconMediator* GameListIconMediator::initSprite(int num, Sprite* picture, const std::string& plateFile)
{
    auto* icon = new GameListIconMediator();
    if (!engine::autoreleaseIfInitialised(icon, icon->init())) {
        return nullptr;
    }
    icon->addFileName(picture, plateFile);
    icon->setnum(num);
    // Matched by the single release per icon in `ListMediator::releaseIconReferences`; an icon
    // that never reaches a list keeps this reference and outlives the autorelease pool.
    icon->retain();
    return icon;
}

void GameListIconMediator::addFileName(Sprite* picture, const std::string& plateFile)
{
    Sprite* copy = picture ? GameOther::cloneSprite(picture) : nullptr;
    engine::Size shown;
    if (copy) {
        setFileName(picture->getName());
        addChild(copy, kPictureZOrder, kPictureTag);
        copy->setPosition(0, 0);
        shown = { copy->getContentSize().width, copy->getContentSize().height * copy->getScaleY() };
    }
    setAnchorPoint({ 0.5f, 0.5f });
    if (!plateFile.empty()) {
        if (Sprite* plate = Sprite::create(plateFile)) {
            plate->setName(plateFile);
            addChild(plate, kPlateZOrder);
            plate->setAnchorPoint({ 0.5f, 0.5f });
            plate->setPosition(0, -shown.height / 2);
        }
    }
    // A copy 100 wide and 80 high at scale 1 gives a size of 100 x 110, with the plate centred at
    // y = -40.
    setContentSize({ shown.width, shown.height + kCellSpacing });
}

Sprite* GameListIconMediator::getPicture() const { return dynamic_cast<Sprite*>(getChildByTag(kPictureTag)); }

void GameListIconMediator::onClick()
{
    // Held across the call: the room may rebuild its panel while it handles the choice.
    const engine::RefPtr<Sprite> picture = getPicture();
    if (!picture) {
        return;
    }
    if (parentNode) {
        parentNode->onListClick(picture.get(), num);
    }
    engine::log("scale: %f", static_cast<double>(picture->getScale()));
}
