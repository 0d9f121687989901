#include "game/rooms/makeup/MakeUpFaceSnapshot.h"

#include "engine/base/RefPtr.h"
#include "engine/draw/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/core/GameData.h"
#include "game/core/GameReaderManager.h"
#include "game/framework/GameOther.h"

#include <utility>

namespace {

// Never destroyed, like the game state that names it.
engine::RefPtr<engine::RenderTexture>& keptFacePicture()
{
    static auto* kept = new engine::RefPtr<engine::RenderTexture>();
    return *kept;
}

} // namespace

void MakeUpFaceSnapshot::take(engine::Node& girl, engine::Sprite& face)
{
    const engine::Size size = face.getContentSize();
    engine::RenderTexture* picture = engine::RenderTexture::create(int(size.width), int(size.height));
    if (!picture) {
        return;
    }
    if (engine::Sprite* copy = GameOther::cloneSprite(&face)) {
        girl.addChild(copy);
        copy->setPosition(face.getPosition());
    }
    const std::pair<const char*, int> above[]
        = { { "necklace_makeup", 1 }, { "hair_makeup", 2 }, { "earring_makeup", 3 } };
    for (const auto& [name, z] : above) {
        if (engine::Node* node = GameReaderManager::getNodeFromParent(&girl, name)) {
            node->setLocalZOrder(z);
        }
    }
    picture->begin();
    face.setAnchorPoint({ 0, 0 });
    face.setPosition(0, 0);
    picture->drawNode(face);
    face.setVisible(false);
    picture->end();

    // The room keeps the face alive and lets the previous one go; the game state only names it and may
    // forget it (a refresh), which must not leak the picture.
    keptFacePicture() = picture;
    GameData::getInstance()->setMakeUpRender(picture);
}
