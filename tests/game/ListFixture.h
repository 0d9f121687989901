#pragma once

#include "engine/actions/Actions.h"
#include "engine/image/Image.h"
#include "engine/image/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableView.h"
#include "game/app/GameStatics.h"
#include "game/framework/ButtonMediator.h"
#include "game/lists/GameListIconMediator.h"
#include "game/lists/ListMediator.h"
#include "tests/support/HeadlessFixture.h"

#include <memory>
#include <string>
#include <vector>

/// A room that writes down every list choice it is told of, with the list type open at that moment.
class ListRoom : public ButtonMediator {
public:
    struct Choice {
        engine::Sprite* picture;
        int index;
        int listType;
    };

    static ListRoom* create()
    {
        auto* room = new ListRoom();
        return engine::autoreleaseIfInitialised(room, room->init());
    }

    void onListClick(engine::Sprite* picture, int index) override
    {
        choices.push_back({ picture, index, DropMediator::_curListType });
    }

    std::vector<Choice> choices;
    /// The room's roll-in flag: a new list waits for its roll-in call.
    bool rollInPending = false;

private:
    ListRoom() = default;
};

/// A room with a list area of 200 x 700 points at (540, 150) in a 768 x 1024 window, on the headless host at
/// 60 frames a second, with the game's built assets (the plate "2ban_dressup.png"). `openList` opens a list the
/// way the makeup and dress-up rooms do.
class ListTest : public HeadlessFixture {
public:
    static constexpr float kAreaX = 540;
    static constexpr float kAreaY = 150;
    static constexpr float kAreaWidth = 200;
    static constexpr float kAreaHeight = 700;
    static inline const std::string kPlate = "2ban_dressup.png";
    /// The frames a finished roll-in takes from openList: its 0.02 s wait, then 0.5 s (the 32nd frame at 60 fps).
    static constexpr int kRollInDoneFrame = 32;

protected:
    void SetUp() override
    {
        resetGameStatics();
        HeadlessFixture::SetUp();
        stepFrames(1);
    }
    void TearDown() override
    {
        HeadlessFixture::TearDown();
        resetGameStatics();
    }
    host::GameStarter startGame() const override
    {
        host::GameStarter game;
        game.launch = [built = built_](long) {
            engine::Scene* scene = engine::Scene::create();
            built->room = ListRoom::create();
            built->room->setPageMaxNum(1);
            built->area = engine::Node::create();
            built->area->setPosition(kAreaX, kAreaY);
            built->area->setContentSize({ kAreaWidth, kAreaHeight });
            built->room->addChild(built->area);
            scene->addChild(built->room);
            engine::SceneManager::getInstance().runWithScene(scene);
        };
        return game;
    }

    ListRoom& room() { return *built_->room; }
    engine::Node& area() { return *built_->area; }
    ListMediator* shownList() { return ListMediator::getShownList(&area()); }

    /// A plain sprite of its own texture, named like the rooms name theirs (by file path).
    static engine::Sprite* picture(const std::string& name, engine::Size size = { 150, 150 })
    {
        const int width = static_cast<int>(size.width);
        const int height = static_cast<int>(size.height);
        engine::Image* image = engine::Image::create();
        image->initWithRawData(std::vector<uint8_t>(size_t(width * height * 4), 200), width, height);
        engine::Sprite* sprite = engine::Sprite::createWithTexture(engine::Texture::createWithImage(*image, name));
        sprite->setName(name);
        return sprite;
    }

    /// `count` icons as a room makes them, told to report to the test room.
    std::vector<ListIconMediator*> makeIcons(int count, const std::string& plate)
    {
        std::vector<ListIconMediator*> icons;
        for (int i = 0; i < count; ++i) {
            GameListIconMediator* icon
                = GameListIconMediator::initSprite(i, picture("item" + std::to_string(i) + ".png"), plate);
            icon->setisvertical(true);
            icon->setparentNode(&room());
            icons.push_back(icon);
        }
        return icons;
    }

    /// The rooms' steps: set the list type, make the icons and a vertical list of the area's size with scroll
    /// touch off, put its content at (0, view height), run on the room 0.02 s, the roll-in, 0.5 s, scroll touch
    /// back on (both calls look the list up again and act only on the list they were started for), and put the
    /// list in the area under tag 100 in place of the one before.
    ListMediator* openList(int listType, int count, const std::string& plate = kPlate)
    {
        DropMediator::_curListType = listType;
        return showList(makeIcons(count, plate));
    }
    ListMediator* showList(const std::vector<ListIconMediator*>& icons)
    {
        ListMediator* list = ListMediator::create();
        list->setListView(icons, true, area().getContentSize());
        list->getTableView()->setScrollTouch(false);
        room().rollInPending = true;
        list->runSlideEnd({ 0, area().getContentSize().height });
        const uint64_t id = list->getListId();
        engine::Node* listArea = &area();
        ListRoom* owner = &room();
        auto ownList = [listArea, id]() -> ListMediator* {
            ListMediator* shown = ListMediator::getShownList(listArea);
            return shown && shown->getListId() == id ? shown : nullptr;
        };
        room().runAction(
            engine::Sequence::create(engine::DelayTime::create(0.02f), engine::CallFunc::create([owner, ownList] {
                if (owner->rollInPending) {
                    owner->rollInPending = false;
                    if (ListMediator* shown = ownList()) {
                        shown->runEndSlideStart();
                    }
                }
            }),
                engine::DelayTime::create(0.5f), engine::CallFunc::create([ownList] {
                    if (ListMediator* shown = ownList()) {
                        shown->getTableView()->setScrollTouch(true);
                    }
                })));
        area().removeChildByTag(ListMediator::kListTag);
        area().addChild(list, 0, ListMediator::kListTag);
        return list;
    }

    static float offsetY(ListMediator* list) { return list->getTableView()->getContentOffset().y; }
    static size_t containerActions(ListMediator* list)
    {
        return list->getTableView()->getContainer()->getNumberOfRunningActions();
    }
    /// The world centre of the cell showing item `idx`; the cell must be in use.
    static engine::Vec2 cellCentre(ListMediator* list, ssize_t idx)
    {
        engine::TableViewCell* cell = list->getTableView()->cellAtIndex(idx);
        EXPECT_NE(cell, nullptr) << "item " << idx << " has no cell";
        if (!cell) {
            return {};
        }
        const engine::Size& size = cell->getContentSize();
        return cell->convertToWorldSpace({ size.width / 2, size.height / 2 });
    }
    /// Whether the whole cell of item `idx` is in use and inside the list's view.
    static bool cellFullyShown(ListMediator* list, ssize_t idx)
    {
        engine::TableViewCell* cell = list->getTableView()->cellAtIndex(idx);
        if (!cell) {
            return false;
        }
        const engine::Vec2 low = list->convertToNodeSpace(cell->convertToWorldSpace({ 0, 0 }));
        const engine::Vec2 high = list->convertToNodeSpace(
            cell->convertToWorldSpace({ cell->getContentSize().width, cell->getContentSize().height }));
        return low.y >= 0 && high.y <= list->getContentSize().height;
    }

private:
    struct Built {
        ListRoom* room = nullptr;
        engine::Node* area = nullptr;
    };
    std::shared_ptr<Built> built_ = std::make_shared<Built>();
};
