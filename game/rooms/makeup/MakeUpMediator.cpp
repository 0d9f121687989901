#include "game/rooms/makeup/MakeUpMediator.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameReaderManager.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/GameOther.h"
#include "game/framework/NodeName.h"
#include "game/paint/DrawImageManager.h"
#include "game/rooms/makeup/MakeUpFaceSnapshot.h"
#include "game/rooms/makeup/MakeUpItems.h"
#include "game/rooms/makeup/MakeUpJewels.h"
#include "game/rooms/makeup/MakeUpShelf.h"
#include "game/rooms/makeup/MakeUpTips.h"
#include "game/rooms/makeup/MakeUpTools.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

using engine::Node;
using engine::Sprite;
using engine::Vec2;

engine::Node* MakeUpMediator::_node = nullptr;
MakeUpMediator* MakeUpMediator::makeupMediatorInstance = nullptr;

namespace {

constexpr const char* kFace = "face_kongbai_makeup";
constexpr const char* kPaintLoop = "mianmo.mp3";
constexpr std::string_view kBottle = "eyeliner_bottle";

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

} // namespace

MakeUpMediator* MakeUpMediator::create(bool refresh)
{
    auto* room = new MakeUpMediator();
    room->setIsRefresh(refresh);
    return engine::autoreleaseIfInitialised(room, room->init());
}

MakeUpMediator::MakeUpMediator() { describeShelf(MakeUpShelf::description()); }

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
}

// Set-up and leaving

void MakeUpMediator::onEnter()
{
    panel_.forgetIn();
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
    if (loadToolBar(kToolBarFile)) {
        panel_.load();
    }
    _node = getToolBar() ? getToolBar()->getChildByName("page") : nullptr;
    makeupMediatorInstance = this;
    FaceKeepingRoom::current = this;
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
    } else if (const MakeUpItemList* list = MakeUpItems::openedBy(name)) {
        initListContent(list->type);
        GameOther::changeGRAYNodeToWhite(tapped);
    } else if (NodeName::contains(name, kBottle)) {
        if (tapped && tapped->getParent()) {
            char pencil[64];
            std::snprintf(pencil, sizeof pencil, "eyeliner_pencil%d", bottleNumber(name));
            onClickToJump(tapped->getParent()->getChildByName(pencil));
        }
        GameOther::changeGRAYNodeToWhite(tapped);
    } else if ((NodeName::contains(name, "browbrush") && !NodeName::contains(name, "browbrushtong"))
        || NodeName::containsAny(name, { "eye_shadow_brush", "blush_brush", "lipstick" })) {
        endStroke();
    }
}

void MakeUpMediator::onVirtualPage() { jiaziMoveOut(nullptr); }

// The item panel, its lists and what they put on the girl

void MakeUpMediator::jiaziMoveIn() { panel_.slideIn(); }

bool MakeUpMediator::jiaziMoveOut(engine::Touch* touch) { return panel_.slideOut(touch); }

bool MakeUpMediator::decodeJiaziMove(engine::Touch* touch) { return panel_.onTouchBegan(touch); }

void MakeUpMediator::initListContent(int type) { panel_.openList(type); }

void MakeUpMediator::onListClick(Sprite* sprite, int index)
{
    MakeUpJewels::choose(getPlayerNode(), face(), sprite, index);
}

void MakeUpMediator::addJewel() { MakeUpJewels::wearKept(getPlayerNode()); }

void MakeUpMediator::dressUp(const std::string& nodeName, const std::string& pattern, int index, bool withSound)
{
    MakeUpJewels::dressUp(getPlayerNode(), nodeName, pattern, index, withSound);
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
    MakeUpFaceSnapshot::take(*girl, *faceSprite);
}
