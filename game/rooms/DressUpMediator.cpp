/*
 * Lets the player open one item list per bar button and dresses the girl with the tapped item. A
 * touch passes from onTouchBegan through buttonTouch to initListContent, which builds the list,
 * stores its type in DropMediator::_curListType and slides the panel in; onListClick later reads
 * that type to decide what the tapped index means. DressUpWardrobe changes the girl's pictures,
 * while GameData keeps the chosen numbers from which addJewel dresses her again. panelShown_ and
 * judgeListMove guard the moves, so a new list or slide starts only once the previous one has
 * ended.
 */
#include "game/rooms/DressUpMediator.h"

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableView.h"
#include "game/core/GameData.h"
#include "game/core/GameReaderManager.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/GameOther.h"
#include "game/framework/NodeName.h"
#include "game/framework/RoomHostHooks.h"
#include "game/lists/GameListIconMediator.h"
#include "game/lists/ListMediator.h"
#include "game/rooms/DressUpWardrobe.h"

#include <cstdint>

using engine::Node;
using engine::Vec2;

namespace {

// Sizes kLists, bounds the accepted list types and sets how many button names are built, so a new
// category needs a table row and an enum value in the same position.
constexpr int kCategoryCount = 8;
constexpr float kButtonRiseStepSeconds = 0.3f;
constexpr float kRollInDelaySeconds = 0.02f;
constexpr const char* kPlate = "2ban_dressup.png";

struct CategoryList {
    // The list picture of item n is filled with n + 1, or with n when item 0 is the entry for wearing none.
    const char* pattern;
    int items;
    bool firstIsNone;
};

// Indexed by list type - 3.
constexpr CategoryList kLists[kCategoryCount] = {
    { "brivane/makeup/hair/hairbutton/_hair%d.png", 8, false },
    { "brivane/makeup/earring/earringbutton/_earring%d.png", 9, true },
    { "brivane/makeup/necklace/necklacebutton/_necklace%d.png", 9, true },
    { "brivane/dressup/shangyi_dress/shangyibutton/_shangyi%d_dressup.png", 8, false },
    { "brivane/dressup/kuzi_dress/kuzibutton/_kuzi%d_dressup.png", 8, false },
    { "brivane/dressup/dress_dress/dressbutton/_dress%d_dressup.png", 8, false },
    { "brivane/dressup/shoes_dress/shoesbutton/_shose%d_dressup.png", 8, false },
    { "brivane/dressup/shouchi_dress/shouchibutton/_shouchi%d_dressup.png", 8, false },
};

// The order must match the rows of kLists and the button numbers: button 6 opens type 8, kDress,
// which reads kLists[5].
enum ListType { kHair = 3, kEarring, kNecklace, kShangyi, kKuzi, kDress, kShoes, kShouchi };

// For hair, n = 0 gives _hair1 and n = 7 gives _hair8. For earrings, n = 0 gives the picture for
// wearing none and n = 8 gives _earring8, which is why those lists hold nine entries for eight
// pictures.
std::string listPicture(const CategoryList& list, int n)
{
    if (list.firstIsNone && n == 0) {
        return "brivane/_huangguan1.png";
    }
    return DressUpWardrobe::fillPattern(list.pattern, list.firstIsNone ? n : n + 1);
}

} // namespace

DressUpMediator* DressUpMediator::dressupMediatorInstance = nullptr;

DressUpMediator* DressUpMediator::create()
{
    auto* mediator = new DressUpMediator();
    return engine::autoreleaseIfInitialised(mediator, mediator->init());
}

DressUpMediator::~DressUpMediator() { clearStatics(); }

// Runs from both onExit and the destructor. Each pointer is cleared only while it still names this
// object, so a room that has already registered itself in its place stays registered.
void DressUpMediator::clearStatics()
{
    if (dressupMediatorInstance == this) {
        dressupMediatorInstance = nullptr;
    }
    if (MenuCoveredRoom::current == this) {
        MenuCoveredRoom::current = nullptr;
    }
}

void DressUpMediator::onEnter()
{
    // onRun places the panel in its hidden position, so the flag has to say hidden before any
    // touch arrives.
    panelShown_ = false;
    onRun();
    ButtonMediator::onEnter();
}

void DressUpMediator::onExit()
{
    clearStatics();
    ButtonMediator::onExit();
}

void DressUpMediator::onRun()
{
    bar_ = GameReaderManager::getNodeReaderFile(kBarFile, "bottom", 2);
    if (bar_) {
        addChild(bar_);
    }
    panel_ = GameReaderManager::getNodeReaderFile(kPanelFile, "right_center", 2);
    if (panel_) {
        addChild(panel_);
        // Moves the panel right by half its width, the distance jiaziMoveIn takes back: a panel
        // 400 wide starts 200 to the right and slides 200 to the left.
        panel_->setPosition(panel_->getPositionX() + panel_->getContentSize().width / 2, panel_->getPositionY());
    }
    DressUpWardrobe::blink(getPlayerNode());
    // Without a panel there is no list area, and initListContent then refuses every category.
    listArea_ = panel_ ? GameReaderManager::getNodeFromParent(panel_, "quyu_zhuomian2_makeup") : nullptr;
    dressupMediatorInstance = this;
    MenuCoveredRoom::current = this;

    initData();
    addFace();
    funcButtonShow();
    addJewel();
}

void DressUpMediator::initData()
{
    buttonNames_.clear();
    for (int k = 1; k <= kCategoryCount; ++k) {
        buttonNames_.push_back("button" + std::to_string(k) + "_dressup");
    }
}

void DressUpMediator::addFace() { DressUpWardrobe::addFace(getPlayerNode()); }

void DressUpMediator::addJewel() { DressUpWardrobe::addJewel(*this, getPlayerNode(), true); }

void DressUpMediator::dressUp(const std::string& nodeName, const std::string& pattern, int number, bool withSound)
{
    DressUpWardrobe::dressUp(*this, getPlayerNode(), nodeName, pattern, number, withSound);
}

void DressUpMediator::dressUp_dress(const std::string& nodeName, const std::string& pattern, int number, bool withSound)
{
    DressUpWardrobe::dressUp_dress(*this, getPlayerNode(), nodeName, pattern, number, withSound);
}

void DressUpMediator::funcButtonShow()
{
    if (!bar_) {
        return;
    }
    // Counts every child of the bar, not just the buttons, so the rise time follows the child's
    // place in the bar: the first child takes 0.3 s, the third 0.9 s, even if the second is no
    // button.
    int i = 0;
    for (Node* child : bar_->getChildren()) {
        if (NodeName::contains(child->getName(), "button")) {
            const float height = child->getContentSize().height;
            child->setVisible(true);
            // Starts the button a full height below the bar's origin. The old actions are stopped
            // so that an earlier rise cannot pull against the new one.
            child->setPositionY(-height);
            child->stopAllActions();
            // A grey-to-white flash stopped half way would leave the button grey for good.
            child->setColor(engine::Color3B::white());
            child->runAction(engine::EaseBackOut::create(engine::MoveTo::create(
                float(i + 1) * kButtonRiseStepSeconds, Vec2(child->getPositionX(), height / 2))));
        } else if (NodeName::contains(child->getName(), "_press")) {
            child->setVisible(false);
        }
        ++i;
    }
}

// With no touch to test, jiaziMoveOut skips the bar and goes straight to the slide.
void DressUpMediator::funcButtonHide() { jiaziMoveOut(nullptr); }

bool DressUpMediator::buttonTouch(const Vec2& point, bool /*flag*/)
{
    if (!bar_) {
        return false;
    }
    Node* button = nullptr;
    const auto& children = bar_->getChildren();
    // Walks the children from last to first, so where two overlap the later one takes the touch.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->getName() != "noclick" && GameOther::getIsClickNode(*it, point)) {
            button = *it;
            break;
        }
    }
    if (!button) {
        return false;
    }
    for (size_t k = 0; k < buttonNames_.size(); ++k) {
        if (button->getName() == buttonNames_[k]) {
            // The position in buttonNames_ gives the type: "button1_dressup" is k = 0 and opens
            // type 3. The button flashes even when initListContent turns the request down.
            initListContent(kFirstListType + int(k));
            GameOther::changeGRAYNodeToWhite(button);
            break;
        }
    }
    return true;
}

void DressUpMediator::initListContent(int listType)
{
    // Checked before anything changes, so a refused request leaves the open list and _curListType
    // as they were.
    if (judgeListMove() || listType < kFirstListType || listType >= kFirstListType + kCategoryCount || !listArea_) {
        return;
    }
    GameSoundManager::getInstance()->playEffect("jump.mp3");
    const CategoryList& category = kLists[listType - kFirstListType];
    // onListClick reads this to interpret an index, so it must change together with the list on
    // show.
    DropMediator::_curListType = listType;

    std::vector<ListIconMediator*> icons;
    for (int n = 0; n < category.items; ++n) {
        const std::string file = listPicture(category, n);
        engine::Sprite* picture = engine::Sprite::create(file);
        if (picture) {
            picture->setName(file);
        }
        GameListIconMediator* icon = GameListIconMediator::initSprite(n, picture, kPlate);
        icon->setisvertical(true);
        icons.push_back(icon);
        icon->setparentNode(this);
    }
    ListMediator* list = ListMediator::create();
    const engine::Size viewSize = listArea_->getContentSize();
    list->setListView(icons, true, viewSize);
    // Scrolling stays off until the roll-in is over; the last step of the sequence below turns it
    // on again.
    list->getTableView()->setScrollTouch(false);

    // The first sequence to reach its start step uses up this flag, so a second one still waiting
    // does not start the roll-in again.
    rollInPending_ = true;
    list->runSlideEnd(Vec2(0, viewSize.height));
    // The list this sequence was made for may be gone by the time it ends (a touch elsewhere closes the panel
    // within the roll-in, another category replaces it): each step looks the list up again.
    const uint64_t listId = list->getListId();
    runAction(engine::Sequence::create(engine::DelayTime::create(kRollInDelaySeconds), engine::CallFunc::create([this] {
        if (rollInPending_) {
            rollInPending_ = false;
            if (ListMediator* shown = ListMediator::getShownList(listArea_)) {
                shown->runEndSlideStart();
            }
        }
    }),
        engine::DelayTime::create(ListMediator::kRollInSeconds), engine::CallFunc::create([this, listId] {
            ListMediator* shown = ListMediator::getShownList(listArea_);
            // The id is compared because another list may have taken the place of this one; that
            // list waits for its own sequence to unlock its scrolling.
            if (shown && shown->getListId() == listId) {
                shown->getTableView()->setScrollTouch(true);
            }
        })));

    // The old list goes first, so that only one child of the list area carries kListTag and
    // lookups by tag find the new list.
    listArea_->removeChildByTag(ListMediator::kListTag);
    listArea_->addChild(list, 0, ListMediator::kListTag);
    jiaziMoveIn();
}

void DressUpMediator::jiaziMoveIn()
{
    if (panelShown_ || !panel_) {
        return;
    }
    panel_->setVisible(true);
    // Set when the slide starts, not when it ends; judgeListMove covers the time in between.
    panelShown_ = true;
    engine::Action* slide
        = panel_->runAction(engine::MoveBy::create(kPanelSlideSeconds, Vec2(-panel_->getContentSize().width / 2, 0)));
    slide->setTag(kPanelActionTag);
}

bool DressUpMediator::jiaziMoveOut(engine::Touch* touch)
{
    if (!panelShown_ || !panel_ || !panel_->isVisible()) {
        return false;
    }
    // A hit on the bar counts as handled and keeps the panel open, since buttonTouch may just have
    // put a new list into it.
    if (touch && buttonTouch(touch->getLocation(), true)) {
        return true;
    }
    // A slide in either direction blocks a new one, because two relative moves at once would leave
    // the panel off its two resting places. The call still returns true.
    if (!panel_->getActionByTag(kPanelActionTag)) {
        panelShown_ = false;
        engine::Action* slide = panel_->runAction(engine::Sequence::create(
            engine::MoveBy::create(kPanelSlideSeconds, Vec2(panel_->getContentSize().width / 2, 0)),
            engine::CallFunc::create([this] {
                // The list is removed only after the slide, so it travels out with the panel
                // instead of vanishing at the first frame.
                if (listArea_) {
                    listArea_->removeChildByTag(ListMediator::kListTag);
                }
                panel_->setVisible(false);
            })));
        slide->setTag(kPanelActionTag);
    }
    return true;
}

bool DressUpMediator::judgeListMove()
{
    if (ListMediator* list = ListMediator::getShownList(listArea_); list && list->isRolling()) {
        return true;
    }
    // Counts any action on the panel, not just those tagged kPanelActionTag, so another animation
    // run on it would also block touches.
    return panel_ && panel_->getNumberOfRunningActions() > 0;
}

void DressUpMediator::onListClick(engine::Sprite* sprite, int index)
{
    using W = DressUpWardrobe;
    Node* girl = getPlayerNode();
    GameData* data = GameData::getInstance();
    // Changes only the picture on the girl. Each case must also store the number in GameData, or
    // addJewel will bring back the earlier choice.
    auto wear = [&](W::Category category, int number, bool withSound) {
        dressUp(W::nodeName(category), W::picturePattern(category), number, withSound);
    };
    switch (DropMediator::_curListType) {
    case kHair:
        wear(W::Hair, index + 1, true);
        data->setHairIndex(index + 1);
        break;
    case kEarring:
        // Entry 0 is the one for wearing none, so here the index is already the item number and 0
        // is stored as nothing worn.
        if (index == 0) {
            W::takeOff(girl, W::Earring);
        } else {
            wear(W::Earring, index, true);
        }
        data->setearringIndex(index);
        break;
    case kNecklace:
        if (index == 0) {
            W::takeOff(girl, W::Necklace);
        } else {
            wear(W::Necklace, index, true);
        }
        data->setNecklaceIndex(index);
        break;
    case kDress:
        // A dress replaces both top and trousers. Their numbers are zeroed as well, otherwise
        // addJewel would put them on over the dress.
        W::takeOff(girl, W::Shangyi);
        W::takeOff(girl, W::Kuzi);
        data->setShangyiIndex(0);
        data->setKuziIndex(0);
        wear(W::Dress, index + 1, true);
        data->setDressIndex(index + 1);
        break;
    case kShangyi:
        // Taking off a dress would leave the lower half bare, so item 1 of the trousers goes on.
        // With dress 3 worn, tapping index 4 gives dress 0, trousers 1 and top 5; without a dress
        // the trousers stay as they are.
        if (data->getDressIndex() != 0) {
            W::takeOff(girl, W::Dress);
            data->setDressIndex(0);
            wear(W::Kuzi, 1, false);
            data->setKuziIndex(1);
        }
        wear(W::Shangyi, index + 1, true);
        data->setShangyiIndex(index + 1);
        break;
    case kKuzi:
        // The mirror of the top's case: leaving a dress puts on top 1 before the chosen trousers.
        if (data->getDressIndex() != 0) {
            W::takeOff(girl, W::Dress);
            data->setDressIndex(0);
            wear(W::Shangyi, 1, true);
            data->setShangyiIndex(1);
        }
        wear(W::Kuzi, index + 1, true);
        data->setKuziIndex(index + 1);
        break;
    case kShoes:
        wear(W::Shoes, index + 1, true);
        data->setShoesIndex(index + 1);
        break;
    case kShouchi:
        wear(W::Shouchi, index + 1, true);
        data->setShouchiIndex(index + 1);
        break;
    default:
        return;
    }
    GameOther::changeGRAYNodeToWhite(sprite);
}

bool DressUpMediator::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    const RoomHostHooks::RoomMenu host = RoomHostHooks::getRoomMenu();
    if (RoomHostHooks::offerToMenu(host.menu, touch, false, host.showPrevious, host.showNext)) {
        return true;
    }
    const Vec2 location = touch->getLocation();
    // The list's table view, drawn above the controller, has this touch.
    if (panelShown_ && GameOther::getIsClickNode(listArea_, location)) {
        return true;
    }
    // The movement test must come first: jiaziMoveOut can open another category through
    // buttonTouch, which must not happen during a slide or roll-in.
    if (judgeListMove() || jiaziMoveOut(touch)) {
        return true;
    }
    // Reached only with the panel hidden and nothing moving, so this is the touch that opens the
    // first category. A touch on the bar while the panel is shown goes through jiaziMoveOut
    // instead.
    buttonTouch(location, false);
    setMenuLayerTouch(host.menu, touch);
    return false;
}

void DressUpMediator::onTouchMoved(engine::Touch*, engine::Event*) { }

void DressUpMediator::onTouchEnded(engine::Touch*, engine::Event*) { }

void DressUpMediator::onTouchCancelled(engine::Touch*, engine::Event*) { }
