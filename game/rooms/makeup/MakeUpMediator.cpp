#include "game/rooms/makeup/MakeUpMediator.h"

#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameData.h"
#include "game/app/GameReaderManager.h"
#include "game/app/GameSoundManager.h"
#include "game/framework/GameOther.h"
#include "game/framework/NodeName.h"
#include "game/framework/RoomHostHooks.h"
#include "game/lists/GameListIconMediator.h"
#include "game/lists/ListMediator.h"
#include "game/paint/DrawImageManager.h"
#include "game/rooms/makeup/MakeUpItems.h"
#include "game/rooms/makeup/MakeUpTips.h"
#include "game/rooms/makeup/MakeUpTools.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

using engine::Node;
using engine::Sprite;
using engine::Vec2;

engine::Node* MakeUpMediator::_node = nullptr;
MakeUpMediator* MakeUpMediator::makeupMediatorInstance = nullptr;

namespace {

// Never destroyed, like the game state that names it.
engine::RefPtr<engine::RenderTexture>& keptFacePicture()
{
    static auto* kept = new engine::RefPtr<engine::RenderTexture>();
    return *kept;
}

constexpr const char* kFace = "face_kongbai_makeup";
constexpr const char* kPaintLoop = "mianmo.mp3";
constexpr float kSlideSeconds = 0.2f;
constexpr float kRollInDelay = 0.02f;
constexpr float kScrollBackDelay = 0.5f;
// Lists this long roll in from their last items when they open.
constexpr int kRollInMinItems = 5;
constexpr std::string_view kBottle = "eyeliner_bottle";
// A touch on one of these keeps the panel in.
constexpr std::array<std::string_view, 5> kPanelKeepers { "eyebox_makeup", "eyeliner_bottle", "hairbox_makeup",
    "earringbox_makeup", "necklacebox_makeup" };

// The pencil a bottle serves is numbered by the bottle's last character, or its last two when there are more.
int bottleNumber(const std::string& name)
{
    const std::size_t digits = name.size() == kBottle.size() + 1 ? 1 : 2;
    const std::string tail = name.size() >= digits ? name.substr(name.size() - digits) : name;
    return int(std::strtol(tail.c_str(), nullptr, 10));
}

bool isInRunningScene(const Node* node)
{
    while (node->getParent()) {
        node = node->getParent();
    }
    return node == engine::SceneManager::getInstance().getRunningScene();
}

void flash(Node* node)
{
    if (node) {
        GameOther::changeGRAYNodeToWhite(node);
    }
}

} // namespace

MakeUpMediator* MakeUpMediator::create(bool refresh)
{
    auto* room = new MakeUpMediator();
    room->setIsRefresh(refresh);
    return engine::autoreleaseIfInitialised(room, room->init());
}

MakeUpMediator::~MakeUpMediator() { stopBeingTheRoom(); }

void MakeUpMediator::stopBeingTheRoom()
{
    if (makeupMediatorInstance != this) {
        return;
    }
    makeupMediatorInstance = nullptr;
    _node = nullptr;
    if (FaceKeepingRoom::current == this) {
        FaceKeepingRoom::current = nullptr;
    }
    RoomHostHooks::makeupJiaziMove = nullptr;
}

// Set-up and leaving

void MakeUpMediator::onEnter()
{
    panelIn_ = false;
    onRun();
    if (IsRefresh) {
        refresh();
    }
    ButtonMediator::onEnter();
}

void MakeUpMediator::onExit()
{
    // A fast stroke may still be queued: painted after the reset, it would leave marks on the blank layers.
    if (DrawImageManager* manager = paintManager()) {
        manager->cancelDrawImage();
    }
    stroke_ = nullptr;
    refresh();
    stopBeingTheRoom();
    ButtonMediator::onExit();
}

void MakeUpMediator::onRun()
{
    if (!toolBar_) {
        toolBar_ = GameReaderManager::getNodeReaderFile(kToolBarFile, "bottom", 2);
        if (toolBar_) {
            addChild(toolBar_);
            setReaderUINode(toolBar_);
        }
        listPanel_ = GameReaderManager::getNodeReaderFile(kListPanelFile, "right_center", 2);
        if (listPanel_) {
            addChild(listPanel_);
            listPanel_->setVisible(false);
            listPanel_->setPositionX(listPanel_->getPositionX() + listPanel_->getContentSize().width / 2);
            listArea_ = GameReaderManager::getNodeFromParent(listPanel_, "quyu_zhuomian2_makeup");
        }
    }
    _node = toolBar_ ? toolBar_->getChildByName("page") : nullptr;
    makeupMediatorInstance = this;
    FaceKeepingRoom::current = this;
    RoomHostHooks::makeupJiaziMove = [](engine::Touch* touch) {
        if (makeupMediatorInstance) {
            makeupMediatorInstance->decodeJiaziMove(touch);
        }
    };
    initParticleEffect();
    addJewel();
}

void MakeUpMediator::initParticleEffect() { }

// Painting

Node* MakeUpMediator::face()
{
    return getPlayerNode() ? GameReaderManager::getNodeFromParent(getPlayerNode(), kFace) : nullptr;
}

Sprite* MakeUpMediator::faceLayer(std::string_view name)
{
    Node* faceNode = face();
    return faceNode ? GameReaderManager::getSpriteFromParent(faceNode, std::string(name)) : nullptr;
}

DrawImageManager* MakeUpMediator::paintManager() const
{
    // While the scene itself is being replaced the running scene is already the next one, and asking for the
    // manager would plant a new one there; this scene's canvases go with this scene anyway.
    return isInRunningScene(this) ? DrawImageManager::getInstance() : nullptr;
}

bool MakeUpMediator::initMianmo(const std::string& spriteName, const std::string& initName, const std::string& drawName,
    DRAWTYPE drawType, int radius, bool isAuto, const std::string& sound, engine::Touch* touch)
{
    Sprite* layer = faceLayer(spriteName);
    DrawImageManager* manager = paintManager();
    if (!layer || !manager) {
        return false;
    }
    manager->addDrawImage(layer, initName, drawName, "", drawType, radius, isAuto);
    manager->onBeganTouch(layer->convertToNodeSpace(touch->getLocation()));
    if (!sound.empty()) {
        GameSoundManager::getInstance()->playLoopEffect(sound);
    }
    return true;
}

void MakeUpMediator::beginStroke(const MakeUpTool& tool, engine::Touch* touch)
{
    // A stroke let go a moment ago may still be queued; the manager would paint its rest with this tool's layer
    // and colour. Painting it out now keeps every brush mark on the layer it was made on.
    finishQueuedPaint();
    const std::string& name = getDropTargetNode()->getName();
    const std::string colour = MakeUpTools::colourPicture(tool, MakeUpTools::colourNumber(name, tool));
    const bool begun = initMianmo(
        std::string(tool.layer), std::string(tool.blank), colour, DRAWTYPE_COPY, tool.radius, true, "", touch);
    stroke_ = begun ? &tool : nullptr;
}

void MakeUpMediator::finishQueuedPaint()
{
    if (DrawImageManager* manager = paintManager()) {
        while (!manager->getRectQueue().empty()) {
            manager->update(0);
        }
    }
}

void MakeUpMediator::endStroke()
{
    stroke_ = nullptr;
    if (DrawImageManager* manager = paintManager()) {
        manager->onEndTouch();
    }
}

void MakeUpMediator::onVirtualDropBegin(engine::Touch* touch)
{
    Node* tool = getDropTargetNode();
    if (const MakeUpTool* family = tool ? MakeUpTools::find(tool->getName()) : nullptr) {
        beginStroke(*family, touch);
    }
}

void MakeUpMediator::onVirtualDropMove(engine::Touch* touch) { decodeGameEffect(touch); }

void MakeUpMediator::decodeGameEffect(engine::Touch* touch)
{
    Node* tool = getDropTargetNode();
    const MakeUpTool* family = tool ? MakeUpTools::find(tool->getName()) : nullptr;
    // Points go only to the stroke this tool set up: another layer's canvas (or the spa mask's, which lives in the
    // same paint manager) must never receive them.
    if (!family || family != stroke_) {
        return;
    }
    Sprite* layer = faceLayer(family->layer);
    DrawImageManager* manager = paintManager();
    if (!layer || !manager) {
        return;
    }
    const Vec2 tip = MakeUpTips::tip(family->tip, touch->getLocation(), getDropIcon());
    manager->onMovedTouch(layer->convertToNodeSpace(tip), true);
}

void MakeUpMediator::onVirtualDropEnd(engine::Touch*)
{
    GameSoundManager::getInstance()->stopLoopEffect(kPaintLoop);
    endStroke();
}

void MakeUpMediator::resetLayer(const MakeUpTool& tool)
{
    const std::string blank(tool.blank);
    if (Sprite* layer = faceLayer(tool.layer)) {
        layer->setTexture(blank);
    }
    if (DrawImageManager* manager = paintManager()) {
        manager->clearDrawImage(blank);
    }
}

void MakeUpMediator::clearSaihong() { resetLayer(*MakeUpTools::find("blush_brush")); }

void MakeUpMediator::clearEye()
{
    resetLayer(*MakeUpTools::find("eye_shadow_brush"));
    resetLayer(*MakeUpTools::find("browbrush"));
    resetLayer(*MakeUpTools::find("eyeliner_pencil"));
}

void MakeUpMediator::clearMeimao() { resetLayer(*MakeUpTools::find("eyebrow_pencil")); }

void MakeUpMediator::cleaMouth() { resetLayer(*MakeUpTools::find("lipstick")); }

void MakeUpMediator::refresh()
{
    clearSaihong();
    clearEye();
    clearMeimao();
    cleaMouth();
}

// Taps

void MakeUpMediator::onVirtualEnd(engine::Touch* touch, const std::string& name) { touchEndFunc(touch, name, -1); }

void MakeUpMediator::touchEndFunc(engine::Touch*, const std::string& name, int)
{
    Node* tapped = getClickTargetNode();
    if (NodeName::containsAny(name, { "eyeliner_pencil", "eyebrow_pencil" })) {
        endStroke();
    } else if (NodeName::contains(name, "eyebox_makeup")) {
        initListContent(0);
        flash(tapped);
    } else if (NodeName::contains(name, kBottle)) {
        if (tapped && tapped->getParent()) {
            char pencil[64];
            std::snprintf(pencil, sizeof pencil, "eyeliner_pencil%d", bottleNumber(name));
            onClickToJump(tapped->getParent()->getChildByName(pencil));
        }
        flash(tapped);
    } else if (name == "hairbox_makeup") {
        initListContent(2);
        flash(tapped);
    } else if (name == "earringbox_makeup") {
        initListContent(3);
        flash(tapped);
    } else if (name == "necklacebox_makeup") {
        initListContent(4);
        flash(tapped);
    } else if ((NodeName::contains(name, "browbrush") && !NodeName::contains(name, "browbrushtong"))
        || NodeName::containsAny(name, { "eye_shadow_brush", "blush_brush", "lipstick" })) {
        endStroke();
    }
}

void MakeUpMediator::onVirtualPage() { jiaziMoveOut(nullptr); }

// The item panel

void MakeUpMediator::jiaziMoveIn()
{
    if (!listPanel_ || listPanel_->getActionByTag(kSlideTag) || panelIn_) {
        return;
    }
    listPanel_->setVisible(true);
    panelIn_ = true;
    auto* slide = engine::Sequence::create(
        { engine::MoveBy::create(kSlideSeconds, { -listPanel_->getContentSize().width / 2, 0 }) });
    slide->setTag(kSlideTag);
    listPanel_->runAction(slide);
}

bool MakeUpMediator::jiaziMoveOut(engine::Touch* touch)
{
    if (!panelIn_ || !listPanel_ || !listPanel_->isVisible()) {
        return false;
    }
    if (touch && _node) {
        const Vec2 point = touch->getLocation();
        const auto& pages = _node->getChildren();
        for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
            const auto& children = (*page)->getChildren();
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                const std::string& name = (*child)->getName();
                const bool keeps = std::find(kPanelKeepers.begin(), kPanelKeepers.end(), name) != kPanelKeepers.end();
                if (keeps && GameOther::getIsClickNode(*child, point)) {
                    setClickTargetNode(*child);
                    return true;
                }
            }
        }
    }
    if (listPanel_->getActionByTag(kSlideTag)) {
        return true;
    }
    panelIn_ = false;
    auto* slide = engine::Sequence::create(
        { engine::MoveBy::create(kSlideSeconds, { listPanel_->getContentSize().width / 2, 0 }),
            engine::CallFunc::create([this] {
                if (listArea_) {
                    listArea_->removeChildByTag(kListTag);
                }
                listPanel_->setVisible(false);
            }) });
    slide->setTag(kSlideTag);
    listPanel_->runAction(slide);
    return true;
}

bool MakeUpMediator::decodeJiaziMove(engine::Touch* touch)
{
    if (panelIn_ && GameOther::getIsClickNode(listArea_, touch->getLocation())) {
        return true;
    }
    return jiaziMoveOut(touch);
}

void MakeUpMediator::initListContent(int type)
{
    const MakeUpItemList* items = MakeUpItems::find(type);
    if (!items || !listArea_) {
        return;
    }
    if (ListMediator* shown = ListMediator::getShownList(listArea_); shown && shown->isRolling()) {
        return;
    }
    GameSoundManager::getInstance()->playEffect("jump.mp3");
    DropMediator::_curListType = type;

    std::vector<ListIconMediator*> icons;
    for (int i = 0; i < items->count; ++i) {
        const std::string file = items->iconPicture(i);
        Sprite* picture = Sprite::create(file);
        if (picture) {
            picture->setName(file);
        }
        GameListIconMediator* icon = GameListIconMediator::initSprite(i, picture, "");
        icon->setparentNode(this);
        icon->setisvertical(true);
        icons.push_back(icon);
    }
    const engine::Size viewSize = listArea_->getContentSize();
    ListMediator* list = ListMediator::create();
    list->setListView(icons, true, viewSize);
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
        runAction(engine::Sequence::create({ engine::DelayTime::create(kRollInDelay), rollIn,
            engine::DelayTime::create(kScrollBackDelay), scrollBack }));
    }
    listArea_->removeChildByTag(kListTag);
    listArea_->addChild(list, 0, kListTag);
    jiaziMoveIn();
}

void MakeUpMediator::onListClick(Sprite* sprite, int index)
{
    const MakeUpItemList* items = MakeUpItems::find(DropMediator::_curListType);
    if (!items || index < 0 || index >= items->count) {
        return;
    }
    GameSoundManager::getInstance()->playEffect("liftbutton.mp3");
    Node* parent = items->onFace ? face() : getPlayerNode();
    Sprite* worn = parent ? GameReaderManager::getSpriteFromParent(parent, std::string(items->node)) : nullptr;
    if (worn) {
        worn->setTexture(items->wornPicture(index));
    }
    items->writeRecord(*GameData::getInstance(), index);
    flash(worn);
    flash(sprite);
}

void MakeUpMediator::addJewel()
{
    GameData* data = GameData::getInstance();
    const struct {
        int type;
        int index;
    } worn[] = { { 2, data->getHairIndex() }, { 3, data->getearringIndex() }, { 4, data->getNecklaceIndex() } };
    for (const auto& [type, index] : worn) {
        // Hair is always worn; a jewel only when one is chosen.
        if (type == 2 || index != 0) {
            const MakeUpItemList* items = MakeUpItems::find(type);
            dressUp(std::string(items->node), std::string(items->wornPattern), index, false);
        }
    }
}

void MakeUpMediator::dressUp(const std::string& nodeName, const std::string& pattern, int index, bool withSound)
{
    if (withSound) {
        GameSoundManager::getInstance()->playEffect("liftbutton.mp3");
    }
    Sprite* node = getPlayerNode() ? GameReaderManager::getSpriteFromParent(getPlayerNode(), nodeName) : nullptr;
    if (!node) {
        return;
    }
    char file[160];
    std::snprintf(file, sizeof file, pattern.c_str(), index);
    node->setTexture(std::string(file));
}

// The face picture

void MakeUpMediator::decodePrintScreenFace()
{
    Node* girl = getPlayerNode();
    auto* faceSprite = dynamic_cast<Sprite*>(face());
    if (!girl || !faceSprite) {
        return;
    }
    // The last strokes of a long scribble may still be queued; the picture must show them.
    finishQueuedPaint();
    const engine::Size size = faceSprite->getContentSize();
    engine::RenderTexture* picture = engine::RenderTexture::create(int(size.width), int(size.height));
    if (!picture) {
        return;
    }
    if (Sprite* copy = GameOther::cloneSprite(faceSprite)) {
        girl->addChild(copy);
        copy->setPosition(faceSprite->getPosition());
    }
    const std::pair<const char*, int> above[]
        = { { "necklace_makeup", 1 }, { "hair_makeup", 2 }, { "earring_makeup", 3 } };
    for (const auto& [name, z] : above) {
        if (Node* node = GameReaderManager::getNodeFromParent(girl, name)) {
            node->setLocalZOrder(z);
        }
    }
    picture->begin();
    faceSprite->setAnchorPoint({ 0, 0 });
    faceSprite->setPosition(0, 0);
    picture->drawNode(*faceSprite);
    faceSprite->setVisible(false);
    picture->end();

    // The room keeps the face alive and lets the previous one go; the game state only names it and may
    // forget it (a refresh), which must not leak the picture.
    keptFacePicture() = picture;
    GameData::getInstance()->setMakeUpRender(picture);
}
