/*
 * Turns a category and an item number into a picture on one of the girl's nodes, with optional
 * sound and firework. kCategories supplies the node name and file pattern, putOn does the change
 * that dressUp and dressUp_dress share, and these two differ only in when the firework follows.
 * addJewel replays the numbers kept in GameData, but nothing here writes them: callers that dress
 * or undress the girl must store the choice themselves.
 */
#include "game/rooms/DressUpWardrobe.h"

#include "engine/actions/Actions.h"
#include "engine/draw/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameData.h"
#include "game/core/GameReaderManager.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/DropMediator.h"
#include "game/framework/GameOther.h"

#include <cstdio>

namespace {

// Has to equal the type the dress-up room gives its dress list, kDress, or the firework would
// follow the wrong category.
constexpr int kDressListType = 8;
constexpr float kBlinkOpenSeconds = 2.0f;
constexpr float kBlinkClosedSeconds = 0.1f;

// One row per Category value in the same order, since nodeName and picturePattern index the table
// without a range check.
struct WornCategory {
    const char* node;
    const char* pattern;
};

// Indexed by DressUpWardrobe::Category.
constexpr WornCategory kCategories[] = {
    { "hair_dressup", "brivane/dressup/hair_dress/hair%d_dressup.png" },
    { "earring_dressup", "brivane/dressup/earring_dress/earring%d_dressup.png" },
    { "necklace_dressup", "brivane/dressup/necklace_dress/necklace%d_dressup.png" },
    { "shangyi_dressup", "brivane/dressup/shangyi_dress/shangyi%d_dressup.png" },
    { "kuzi_dressup", "brivane/dressup/kuzi_dress/kuzi%d_dressup.png" },
    { "dress_dressup", "brivane/dressup/dress_dress/dress%d_dressup.png" },
    { "shoes_dressup", "brivane/dressup/shoes_dress/shoes%d_dressup.png" },
    { "shouchi_dressup", "brivane/dressup/shouchi_dress/shouchi%d_dressup.png" },
};

// A null girl and a missing child both come back as null, so callers need a single test.
engine::Sprite* girlSprite(engine::Node* girl, const std::string& name)
{
    return girl ? GameReaderManager::getSpriteFromParent(girl, name) : nullptr;
}

// Puts the picture on and flashes the node; the node, or null when the girl has none of that name.
engine::Sprite* putOn(
    engine::Node* girl, const std::string& nodeName, const std::string& pattern, int number, bool withSound)
{
    // Played before the node is looked up, so the sound is heard even when the girl has no such
    // node.
    if (withSound) {
        GameSoundManager::getInstance()->playEffect("liftbutton.mp3");
    }
    engine::Sprite* node = girlSprite(girl, nodeName);
    if (!node) {
        return nullptr;
    }
    node->setTexture(DressUpWardrobe::fillPattern(pattern, number));
    GameOther::changeGRAYNodeToWhite(node);
    return node;
}

void firework(DropMediator& room, engine::Node* node)
{
    // The node's position is relative to its parent, so it goes through the parent to world space
    // and from there into the room's space, where the particles are placed.
    const engine::Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
    room.yanhuaParticleEffect(&room, room.convertToNodeSpace(world));
}

} // namespace

std::string DressUpWardrobe::fillPattern(const std::string& pattern, int number)
{
    // snprintf cuts a longer name at 255 characters plus the closing zero, so a long path would be
    // shortened rather than overrun the buffer.
    char file[256];
    // The patterns are the game's own constants, each with one %d.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(file, sizeof file, pattern.c_str(), number);
#pragma GCC diagnostic pop
    return file;
}

const char* DressUpWardrobe::nodeName(Category category) { return kCategories[category].node; }

const char* DressUpWardrobe::picturePattern(Category category) { return kCategories[category].pattern; }

void DressUpWardrobe::dressUp(DropMediator& room, engine::Node* girl, const std::string& nodeName,
    const std::string& pattern, int number, bool withSound)
{
    engine::Sprite* node = putOn(girl, nodeName, pattern, number, withSound);
    // All three conditions are needed: a dress put on silently gets no firework, nor does one put
    // on with sound while another list type is current.
    if (node && withSound && DropMediator::_curListType == kDressListType) {
        firework(room, node);
    }
}

void DressUpWardrobe::dressUp_dress(DropMediator& room, engine::Node* girl, const std::string& nodeName,
    const std::string& pattern, int number, bool withSound)
{
    // withSound decides only about the sound here; the firework depends on the node alone.
    if (engine::Sprite* node = putOn(girl, nodeName, pattern, number, withSound)) {
        firework(room, node);
    }
}

// The node stays in place and only its picture changes, so a later dressUp can use it again. The
// number in GameData is untouched; the caller sets it to 0.
void DressUpWardrobe::takeOff(engine::Node* girl, Category category)
{
    if (engine::Sprite* node = girlSprite(girl, nodeName(category))) {
        node->setTexture(kNothingWorn);
    }
}

void DressUpWardrobe::blink(engine::Node* girl)
{
    if (engine::Node* closedEyes = girl ? GameReaderManager::getNodeFromParent(girl, "biyan_dressup") : nullptr) {
        // The actions run in order, so one round is hidden, 2 s wait, shown, 0.1 s wait, or about
        // 2.1 s in all. Hiding first keeps the eyes open from the start.
        closedEyes->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::Hide::create(), engine::DelayTime::create(kBlinkOpenSeconds),
                engine::Show::create(), engine::DelayTime::create(kBlinkClosedSeconds))));
    }
}

void DressUpWardrobe::addFace(engine::Node* girl)
{
    engine::RenderTexture* face = GameData::getInstance()->getMakeUpRender();
    engine::Node* holder = girl ? GameReaderManager::getNodeFromParent(girl, "girlface_kongbai_dressup") : nullptr;
    if (!face || !holder) {
        return;
    }
    // The game state's reference keeps the picture alive while it moves out of the face node of the room before.
    if (face->getParent()) {
        face->removeFromParent();
    }
    // Comes after the face has left its old parent: if that parent is this same holder, the face
    // is not among the children removed here.
    holder->removeAllChildren();
    holder->addChild(face);

    const engine::Size& holderSize = holder->getContentSize();
    const engine::Size& pictureSize = face->getSprite()->getContentSize();
    face->setAnchorPoint({ 0.5f, 0.5f });
    face->setPosition(holderSize.width / 2, holderSize.height / 2);
    if (pictureSize.width > 0 && pictureSize.height > 0) {
        // Each axis is scaled on its own: a picture 600 x 800 in a holder 300 x 200 gets 0.5 and
        // 0.25, so the proportions may change. The size test above avoids dividing by zero.
        face->setScale(holderSize.width / pictureSize.width, holderSize.height / pictureSize.height);
    }
}

void DressUpWardrobe::wear(DropMediator& room, engine::Node* girl, Category category, int number, bool withSound)
{
    dressUp(room, girl, nodeName(category), picturePattern(category), number, withSound);
}

void DressUpWardrobe::addJewel(DropMediator& room, engine::Node* girl, bool necklaceAndShoesWithSound)
{
    GameData* data = GameData::getInstance();
    // Hair has no entry for wearing none, and a tap in its list stores at least 1, so no test for
    // 0 stands here.
    wear(room, girl, Hair, data->getHairIndex(), false);
    if (data->getNecklaceIndex() > 0) {
        wear(room, girl, Necklace, data->getNecklaceIndex(), necklaceAndShoesWithSound);
    }
    if (data->getDressIndex() > 0) {
        // Goes through dressUp_dress because the firework should come whichever list type is
        // current; wear would give it only for type 8.
        dressUp_dress(room, girl, nodeName(Dress), picturePattern(Dress), data->getDressIndex(), true);
    }
    if (data->getShoesIndex() > 0) {
        wear(room, girl, Shoes, data->getShoesIndex(), necklaceAndShoesWithSound);
    }
    if (data->getShangyiIndex() > 0) {
        wear(room, girl, Shangyi, data->getShangyiIndex(), true);
    }
    if (data->getearringIndex() > 0) {
        wear(room, girl, Earring, data->getearringIndex(), true);
    }
    if (data->getKuziIndex() > 0) {
        wear(room, girl, Kuzi, data->getKuziIndex(), true);
    }
    if (data->getShouchiIndex() > 0) {
        wear(room, girl, Shouchi, data->getShouchiIndex(), true);
    }
}
