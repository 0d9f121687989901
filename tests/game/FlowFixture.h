#pragma once

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/java/InProcessJavaBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameStatics.h"
#include "game/core/GameData.h"
#include "game/core/GameSoundManager.h"
#include "game/framework/FaceKeepingRoom.h"
#include "game/framework/GameOther.h"
#include "game/framework/MenuCoveredRoom.h"
#include "game/framework/RoomHostHooks.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StartScene.h"
#include "hosts/headless/NodeLookup.h"
#include "tests/support/HeadlessFixture.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

/// The game on the headless host, started straight in a room (spa by default) or on another first scene,
/// with the game's shared statics put back to their process-start values around every test.
class FlowFixture : public HeadlessFixture {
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

    /// The room the game starts in; HOUSE_NONE starts on `firstScene`.
    virtual houseType startRoom() const { return HOUSE_MASK; }
    virtual engine::Scene* firstScene() const { return StartScene::scene(false); }

    host::GameStarter startGame() const override
    {
        host::GameStarter game;
        game.launch = [this](long startSeconds) {
            srand48(startSeconds);
            engine::SceneManager::getInstance().setAnimationInterval(1.0 / 60);
            const houseType room = startRoom();
            engine::SceneManager::getInstance().replaceScene(
                room == HOUSE_NONE ? firstScene() : GameScene::scene(room, false));
        };
        return game;
    }

    engine::RecordingAudioBackend& audio() { return host().getAudio(); }

    /// The Java methods called so far, in order.
    std::vector<std::string> javaCalls()
    {
        std::vector<std::string> methods;
        for (const auto& call : host().getJava().getCalls()) {
            methods.push_back(call.method);
        }
        return methods;
    }
    size_t countJavaCalls(const std::string& method)
    {
        const auto calls = javaCalls();
        return size_t(std::count(calls.begin(), calls.end(), method));
    }
    /// How often the audio engine was asked `call` for `file`.
    size_t countAudioCalls(const std::string& call, const std::string& file)
    {
        const auto& calls = audio().getCalls();
        return size_t(std::count_if(
            calls.begin(), calls.end(), [&](const auto& entry) { return entry.call == call && entry.file == file; }));
    }

    /// The place of the first log line holding `text` among the lines so far, or the line count when none does.
    size_t firstLogLine(std::string_view text)
    {
        const auto lines = host().getLog().getLines();
        const auto found = std::find_if(
            lines.begin(), lines.end(), [text](const auto& line) { return line.text.find(text) != std::string::npos; });
        return size_t(found - lines.begin());
    }
    /// How many log lines so far hold `text`.
    size_t countLogLines(std::string_view text)
    {
        const auto lines = host().getLog().getLines();
        return size_t(std::count_if(lines.begin(), lines.end(),
            [text](const auto& line) { return line.text.find(text) != std::string::npos; }));
    }

    /// The tags of the room host's children in the order they were added.
    static std::vector<int> hostChildTags()
    {
        if (!GameScene::gameScene) {
            return {};
        }
        std::vector<const engine::Node*> children(
            GameScene::gameScene->getChildren().begin(), GameScene::gameScene->getChildren().end());
        std::sort(children.begin(), children.end(),
            [](const auto* a, const auto* b) { return a->getOrderOfArrival() < b->getOrderOfArrival(); });
        std::vector<int> tags;
        for (const engine::Node* child : children) {
            tags.push_back(child->getTag());
        }
        return tags;
    }

    /// A tap at the centre of the node's world box.
    void tapOn(const engine::Node* node)
    {
        ASSERT_NE(node, nullptr);
        tap(host::worldCentre(*node));
    }
};
