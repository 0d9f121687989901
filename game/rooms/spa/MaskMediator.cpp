/*
 * Turns the spa room's drag, tap and page events into work done by SpaMasks, SpaEyePieces,
 * SpaSkinTools and SpaPowder. On a drag, the dragged node's name picks a row of SpaTools, and the
 * pickUp, move or putDown step of that row gets this room and the touch. Entering loads the tool
 * bar and publishes the room through two static pointers, which the helpers read when they have no
 * room at hand. Leaving cancels queued painting first, then resets the mask layer, then withdraws
 * the room pointer.
 */
#include "game/rooms/spa/MaskMediator.h"

#include "engine/particles/ParticleSystem.h"
#include "game/core/GameReaderManager.h"
#include "game/core/GameSoundManager.h"
#include "game/paint/DrawImageManager.h"
#include "game/rooms/spa/SpaEyePieces.h"
#include "game/rooms/spa/SpaMasks.h"
#include "game/rooms/spa/SpaPowder.h"
#include "game/rooms/spa/SpaShelf.h"
#include "game/rooms/spa/SpaSkinTools.h"
#include "game/rooms/spa/SpaStage.h"

using engine::Node;
using engine::Vec2;

// A borrowed pointer that keeps nothing alive. SpaEyePieces looks up shelf tools through it, so it
// must follow the tool bar of the room on show.
Node* MaskMediator::_node = nullptr;
MaskMediator* MaskMediator::makeupMediatorInstance = nullptr;

MaskMediator* MaskMediator::create(bool refresh)
{
    auto* room = new MaskMediator();
    room->IsRefresh = refresh;
    return engine::autoreleaseIfInitialised(room, room->init());
}

MaskMediator::MaskMediator() { describeShelf(SpaShelf::description()); }

// Each static is cleared only if it still refers to this room: a newer room may have entered
// before the old one is destroyed, and its pointers must stay.
MaskMediator::~MaskMediator()
{
    if (makeupMediatorInstance == this) {
        makeupMediatorInstance = nullptr;
    }
    if (_node && getToolBar() && _node->getParent() == getToolBar()) {
        _node = nullptr;
    }
}

void MaskMediator::onEnter()
{
    // Comes before the refresh because it also forgets the steam effect, so clearing then only
    // resets the layer and its canvas.
    onRun();
    if (IsRefresh) {
        refresh();
    }
    ButtonMediator::onEnter();
}

void MaskMediator::onExit()
{
    // A fast stroke may still have brushes queued; they must not be painted over the layer reset below.
    DrawImageManager::getInstance()->cancelDrawImage();
    refresh();
    makeupMediatorInstance = nullptr;
    ButtonMediator::onExit();
}

void MaskMediator::onRun()
{
    loadToolBar(kToolBarFile);
    _node = GameReaderManager::getNodeFromParent(getToolBar(), "page");
    makeupMediatorInstance = this;
    initParticleEffect();
}

void MaskMediator::refresh() { clearMianMo(); }

// Lets go of the reference only; emission is not stopped here, clearMianMo does that.
void MaskMediator::initParticleEffect() { steamEffect_ = nullptr; }

void MaskMediator::setSteamEffect(engine::ParticleSystem* steam) { steamEffect_ = steam; }

// The step is a pointer to a member of the row that itself holds a function, so one lookup serves
// all three drag phases. Nothing happens without a dragged node, for a name with no row, or for a
// row whose step is null.
void MaskMediator::runDraggedTool(SpaTool::Step SpaTool::*step, engine::Touch* touch)
{
    const Node* dragged = getDropTargetNode();
    const SpaTool* tool = dragged ? SpaTools::find(dragged->getName()) : nullptr;
    if (tool && tool->*step) {
        (tool->*step)(*this, touch);
    }
}

void MaskMediator::onVirtualDropBegin(engine::Touch* touch) { runDraggedTool(&SpaTool::pickUp, touch); }

void MaskMediator::onVirtualDropMove(engine::Touch* touch) { decodeGameEffect(touch); }

void MaskMediator::decodeGameEffect(engine::Touch* touch) { runDraggedTool(&SpaTool::move, touch); }

void MaskMediator::onVirtualDropEnd(engine::Touch* touch)
{
    // The tool's own step runs first; the paint stroke is then ended whatever was dragged, even
    // when no row was found.
    runDraggedTool(&SpaTool::putDown, touch);
    DrawImageManager::getInstance()->onEndTouch();
}

void MaskMediator::onVirtualEnd(engine::Touch* touch, const std::string& name) { touchEndFunc(touch, name, -1); }

void MaskMediator::touchEndFunc(engine::Touch*, const std::string& name, int)
{
    // A tap is judged by the name passed in, not by the drag target as in runDraggedTool. The
    // touch and the index play no part.
    const SpaTool* tool = SpaTools::find(name);
    if (!tool || !tool->paintsMask) {
        return;
    }
    DrawImageManager::getInstance()->onEndTouch();
    SpaStage::openEyes();
    GameSoundManager::getInstance()->stopLoopEffect("mianmo.mp3");
}

void MaskMediator::onVirtualPage() { clearMianMo(); }

// The tool families' operations, by the names the rest of the game knows them by.

void MaskMediator::initMianmo(const std::string& spriteName, const std::string& initName, const std::string& drawName,
    DRAWTYPE drawType, int radius, bool isAuto, const std::string& sound, engine::Touch* touch)
{
    SpaMasks::beginStroke(*this, spriteName, initName, drawName, drawType, radius, isAuto, sound, touch);
}

void MaskMediator::toolsFuncMianmo(engine::Touch* touch) { SpaMasks::paint(*this, touch); }

void MaskMediator::toolsFuncMianmo1(engine::Touch* touch)
{
    // Only "baoshi4_mask" has glitter to carry along; another name, or no dragged node, paints
    // plainly at the same tip.
    const Node* tool = getDropTargetNode();
    if (tool && tool->getName() == "baoshi4_mask") {
        SpaMasks::paintWithGlitter(*this, touch);
    } else {
        SpaMasks::paint(*this, touch);
    }
}

void MaskMediator::toolsFuncMianmopentou(engine::Touch* touch) { SpaMasks::wash(*this, touch); }

void MaskMediator::clearMianMo() { SpaMasks::clear(*this); }

void MaskMediator::toolsFuncYanmo(engine::Touch* touch, bool isPatch) { SpaEyePieces::layOn(*this, touch, isPatch); }

void MaskMediator::checkLemonVisible() { SpaEyePieces::slideSlicesOff(*this); }

void MaskMediator::toolsFuncAcne(engine::Touch* touch, bool isNeedle)
{
    SpaSkinTools::treatPimples(*this, touch, isNeedle);
}

void MaskMediator::toolsFuncQuebanFenpu(engine::Touch* touch) { SpaPowder::moveBrush(*this, touch); }

void MaskMediator::decodeQueBan(const Vec2& point) { SpaSkinTools::fadeFreckles(*this, point); }

void MaskMediator::toolsFuncFendi(engine::Touch* touch) { SpaPowder::movePuff(*this, touch); }

void MaskMediator::decodeZaMei(const Vec2& point, engine::Sprite* icon) { SpaSkinTools::pluck(*this, point, icon); }
