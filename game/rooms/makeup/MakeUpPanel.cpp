/*
 * Moves the item panel in and out at the right edge and fills it with the list a box opened.
 * openList builds the icons, puts the list into the list area under a fixed tag and calls slideIn;
 * a touch elsewhere or a page change leads to slideOut, which drops the list once the move is
 * over. Both slides share one action tag and the in_ flag, which keep them from overlapping.
 * Nothing moves until load has found the panel, and no list opens without its list area.
 */
#include "game/rooms/makeup/MakeUpPanel.h"

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameReaderManager.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/GameOther.h"
#include "game/lists/GameListIconMediator.h"
#include "game/lists/ListMediator.h"
#include "game/rooms/makeup/MakeUpItems.h"
#include "game/rooms/makeup/MakeUpMediator.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

using engine::Node;
using engine::Vec2;

namespace {

constexpr float kSlideSeconds = 0.2f;
constexpr float kRollInDelay = 0.02f;
constexpr float kScrollBackDelay = 0.5f;
// Lists this long roll in from their last items when they open.
constexpr int kRollInMinItems = 5;
// A touch on one of these keeps the panel in.
constexpr std::array<std::string_view, 5> kPanelKeepers { "eyebox_makeup", "eyeliner_bottle", "hairbox_makeup",
    "earringbox_makeup", "necklacebox_makeup" };

} // namespace

void MakeUpPanel::load()
{
    panel_ = GameReaderManager::getNodeReaderFile(MakeUpMediator::kListPanelFile, "right_center", 2);
    if (panel_) {
        room_.addChild(panel_);
        panel_->setVisible(false);
        // Half a width further right is the resting place while closed. Both slides are relative
        // moves by that same half, so a panel 300 wide goes +150 here, -150 when sliding in and
        // +150 when sliding out.
        panel_->setPositionX(panel_->getPositionX() + panel_->getContentSize().width / 2);
        listArea_ = GameReaderManager::getNodeFromParent(panel_, "quyu_zhuomian2_makeup");
    }
}

void MakeUpPanel::slideIn()
{
    // The moves are relative: one started during another slide, or with the panel already in,
    // would leave it displaced for good.
    if (!panel_ || panel_->getActionByTag(MakeUpMediator::kSlideTag) || in_) {
        return;
    }
    panel_->setVisible(true);
    in_ = true;
    auto* slide = engine::Sequence::create(
        { engine::MoveBy::create(kSlideSeconds, { -panel_->getContentSize().width / 2, 0 }) });
    slide->setTag(MakeUpMediator::kSlideTag);
    panel_->runAction(slide);
}

bool MakeUpPanel::slideOut(engine::Touch* touch)
{
    if (!in_ || !panel_ || !panel_->isVisible()) {
        return false;
    }
    // A page change passes a null touch, so no box is tested and the panel closes.
    if (touch && MakeUpMediator::_node) {
        const Vec2 point = touch->getLocation();
        const auto& pages = MakeUpMediator::_node->getChildren();
        // Pages and their children are walked from last to first, so where two boxes overlap the
        // one later in the child list wins.
        for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
            const auto& children = (*page)->getChildren();
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                const std::string& name = (*child)->getName();
                const bool keeps = std::find(kPanelKeepers.begin(), kPanelKeepers.end(), name) != kPanelKeepers.end();
                if (keeps && GameOther::getIsClickNode(*child, point)) {
                    room_.setClickTargetNode(*child);
                    return true;
                }
            }
        }
    }
    // Still sliding in: the touch is reported as handled, but the panel stays.
    if (panel_->getActionByTag(MakeUpMediator::kSlideTag)) {
        return true;
    }
    in_ = false;
    // The list is removed in the callback after the move, so it travels out with the panel instead
    // of vanishing as the slide starts.
    auto* slide
        = engine::Sequence::create({ engine::MoveBy::create(kSlideSeconds, { panel_->getContentSize().width / 2, 0 }),
            engine::CallFunc::create([this] {
                if (listArea_) {
                    listArea_->removeChildByTag(MakeUpMediator::kListTag);
                }
                panel_->setVisible(false);
            }) });
    slide->setTag(MakeUpMediator::kSlideTag);
    panel_->runAction(slide);
    return true;
}

bool MakeUpPanel::onTouchBegan(engine::Touch* touch)
{
    if (in_ && GameOther::getIsClickNode(listArea_, touch->getLocation())) {
        return true;
    }
    return slideOut(touch);
}

void MakeUpPanel::openList(int type)
{
    const MakeUpItemList* items = MakeUpItems::find(type);
    if (!items || !listArea_) {
        return;
    }
    // Checked before the sound, the list type or the list itself changes, so a refused tap has no
    // effect.
    if (ListMediator* shown = ListMediator::getShownList(listArea_); shown && shown->isRolling()) {
        return;
    }
    GameSoundManager::getInstance()->playEffect("jump.mp3");
    // The tapped index is later looked up in the list of this type, so it has to be set together
    // with the list on show.
    DropMediator::_curListType = type;

    std::vector<ListIconMediator*> icons;
    for (int i = 0; i < items->count; ++i) {
        const std::string file = items->iconPicture(i);
        engine::Sprite* picture = engine::Sprite::create(file);
        if (picture) {
            picture->setName(file);
        }
        GameListIconMediator* icon = GameListIconMediator::initSprite(i, picture, "");
        icon->setparentNode(&room_);
        icon->setisvertical(true);
        icons.push_back(icon);
    }
    const engine::Size viewSize = listArea_->getContentSize();
    ListMediator* list = ListMediator::create();
    list->setListView(icons, true, viewSize);
    // Lists of up to five items keep scrolling off. From six items on it returns 0.52 s after
    // opening: 0.02 s before the roll-in, then 0.5 s.
    list->getTableView()->setScrollTouch(false);
    if (items->count > kRollInMinItems) {
        slidePending_ = true;
        list->runSlideEnd({ 0, viewSize.height });
        auto* rollIn = engine::CallFunc::create([this] {
            if (!slidePending_) {
                return;
            }
            slidePending_ = false;
            if (ListMediator* shown = ListMediator::getShownList(listArea_)) {
                shown->runEndSlideStart();
            }
        });
        // A touch elsewhere or a page change may have closed the panel since, or another box opened its list: only
        // the list this roll-in was for gets its scrolling back.
        auto* scrollBack = engine::CallFunc::create([this, listId = list->getListId()] {
            ListMediator* shown = ListMediator::getShownList(listArea_);
            if (shown && shown->getListId() == listId) {
                shown->getTableView()->setScrollTouch(true);
            }
        });
        room_.runAction(engine::Sequence::create({ engine::DelayTime::create(kRollInDelay), rollIn,
            engine::DelayTime::create(kScrollBackDelay), scrollBack }));
    }
    // The old list goes first, so the tag stands for a single child when slideOut removes the list
    // by it.
    listArea_->removeChildByTag(MakeUpMediator::kListTag);
    listArea_->addChild(list, 0, MakeUpMediator::kListTag);
    // With the panel already in, this does nothing and only the list is exchanged.
    slideIn();
}
