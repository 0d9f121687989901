// A room switch as the menu's arrows make it, once the loading picture is up (the tap before it, which keeps the
// made-up face when the makeup room is left, is not timed): `replaceLayer` tearing the old room down and building the
// next one (backdrop, girl, controller with its shelf, menu, particles), on its first visit:
// the texture cache holds what the start screen preloaded and what the room being left shows, nothing else. Each
// room is entered from the one before it in play (spa from makeup, makeup from spa, dress-up from makeup, show
// from dress-up), at 768 x 1024 and 1536 x 2048. Against loading the same files alone: every picture the switch
// opened decoded once with libpng, every other file it opened (scene files, particles, sounds) read whole.
// Counters: "first_frame_ms" the frame after the switch, stepped and drawn; "pictures" distinct PNG files opened,
// "opens" every PNG opened (a picture opened twice is decoded twice), "files" the other files opened.
#include "bench/support/GameStage.h"
#include "bench/support/LibpngAlone.h"
#include "bench/support/OpenedFiles.h"
#include "engine/image/TextureCache.h"
#include "engine/scene/SceneManager.h"
#include "game/framework/FaceKeepingRoom.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/StartScene.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace {

constexpr int kStartScreenFrames = 240;
// The shelf's opening scroll and the first effects, so the room left behind is as a player leaves it.
constexpr int kSettleFrames = 200;

houseType previousInPlay(houseType room)
{
    switch (room) {
    case HOUSE_MASK:
        return HOUSE_MAKEUP;
    case HOUSE_MAKEUP:
        return HOUSE_MASK;
    case HOUSE_DRESSUP:
        return HOUSE_MAKEUP;
    default:
        return HOUSE_DRESSUP;
    }
}

const std::vector<std::string>& everyPicture()
{
    static const std::vector<std::string> pictures = [] {
        std::vector<std::string> names;
        const std::filesystem::path root(bench::GameStage::assetFolder());
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.is_regular_file() && entry.path().extension() == ".png") {
                names.push_back(std::filesystem::relative(entry.path(), root).string());
            }
        }
        return names;
    }();
    return pictures;
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The game launched to its start screen (which preloads the item pictures), then in the room host.
class SwitchStage {
public:
    explicit SwitchStage(const benchmark::State& state)
        : stage_(engine::Size(float(state.range(1)), float(state.range(2))), HOUSE_NONE)
    {
        stage_.launch();
        stage_.stepFrames(kStartScreenFrames);
        auto& cache = engine::TextureCache::getInstance();
        for (const std::string& picture : everyPicture()) {
            if (cache.getTextureForKey(picture)) {
                preloaded_.insert(picture);
            }
        }
        engine::SceneManager::getInstance().replaceScene(GameScene::scene(HOUSE_MASK, false));
        stage_.stepFrames(kSettleFrames);
    }

    /// Puts the room host in `room` unless it is there already, and draws it, so the renderer's last frame is that
    /// room's, as on screen.
    void enter(houseType room)
    {
        if (GameScene::_houseIndex == room) {
            return;
        }
        keepFace(room);
        switchTo(room);
        stage_.stepFrames(kSettleFrames);
        drawNextFrame();
    }
    /// Forgets the pictures that only the cache holds, except the preloaded ones: the next room meets them anew.
    void forgetUnshownPictures()
    {
        auto& cache = engine::TextureCache::getInstance();
        for (const std::string& picture : everyPicture()) {
            const engine::Texture* texture = cache.getTextureForKey(picture);
            if (texture && texture->getReferenceCount() == 1 && !preloaded_.count(picture)) {
                cache.removeTextureForKey(picture);
            }
        }
    }
    /// What the menu's tap does before the loading picture: leaving the makeup room for the dress-up room, the face
    /// is kept.
    static void keepFace(houseType room)
    {
        if (room == HOUSE_DRESSUP && FaceKeepingRoom::current) {
            FaceKeepingRoom::current->decodePrintScreenFace();
        }
    }
    /// The switch itself, as `replaceUpdate` makes it.
    static void switchTo(houseType room)
    {
        GameScene::_houseIndex = room;
        GameScene::gameScene->replaceLayer();
    }
    void drawNextFrame()
    {
        stage_.host().stepFrame();
        benchmark::DoNotOptimize(&stage_.host().renderFrame());
    }

private:
    bench::GameStage stage_;
    std::set<std::string> preloaded_;
};

struct SwitchFiles {
    std::vector<std::string> pictureOpens;
    std::vector<std::string> pictures;
    std::vector<std::string> others;
};

// What a first visit opens, recorded once per room and window size.
const SwitchFiles& switchFiles(const benchmark::State& state)
{
    static std::map<std::tuple<int64_t, int64_t, int64_t>, SwitchFiles> recorded;
    const auto key = std::make_tuple(state.range(0), state.range(1), state.range(2));
    auto found = recorded.find(key);
    if (found == recorded.end()) {
        const auto room = houseType(state.range(0));
        SwitchStage stage(state);
        stage.enter(previousInPlay(room));
        stage.forgetUnshownPictures();
        SwitchStage::keepFace(room);
        std::vector<std::string> opened;
        {
            bench::OpenedFiles watch(bench::GameStage::assetFolder());
            stage.switchTo(room);
            opened = watch.take();
        }
        SwitchFiles files;
        files.pictureOpens = bench::withSuffix(opened, ".png");
        files.pictures = bench::distinct(files.pictureOpens);
        for (const std::string& name : bench::distinct(opened)) {
            if (!name.ends_with(".png")) {
                files.others.push_back(name);
            }
        }
        found = recorded.emplace(key, std::move(files)).first;
    }
    return found->second;
}

void countFiles(benchmark::State& state, const SwitchFiles& files)
{
    state.counters["pictures"] = double(files.pictures.size());
    state.counters["opens"] = double(files.pictureOpens.size());
    state.counters["files"] = double(files.others.size());
}

void BM_RoomSwitch(benchmark::State& state)
{
    const SwitchFiles& files = switchFiles(state);
    const auto room = houseType(state.range(0));
    SwitchStage stage(state);
    double firstFrames = 0;
    for (auto _ : state) {
        stage.enter(previousInPlay(room));
        stage.forgetUnshownPictures();
        SwitchStage::keepFace(room);
        const auto start = std::chrono::steady_clock::now();
        stage.switchTo(room);
        state.SetIterationTime(millisecondsSince(start) / 1000);
        const auto frame = std::chrono::steady_clock::now();
        stage.drawNextFrame();
        firstFrames += millisecondsSince(frame);
    }
    state.counters["first_frame_ms"] = benchmark::Counter(firstFrames, benchmark::Counter::kAvgIterations);
    countFiles(state, files);
}

void BM_LoadRoomFilesAlone(benchmark::State& state)
{
    const SwitchFiles& files = switchFiles(state);
    const std::string root = bench::GameStage::assetFolder() + "/";
    for (auto _ : state) {
        for (const std::string& picture : files.pictures) {
            benchmark::DoNotOptimize(bench::decodeWithLibpng(root + picture));
        }
        for (const std::string& file : files.others) {
            benchmark::DoNotOptimize(bench::readWholeFile(root + file));
        }
    }
    countFiles(state, files);
}

void roomsAndSizes(benchmark::internal::Benchmark* benchmark)
{
    for (const int64_t room : { HOUSE_MASK, HOUSE_MAKEUP, HOUSE_DRESSUP, HOUSE_SHOW }) {
        benchmark->Args({ room, 768, 1024 })->Args({ room, 1536, 2048 });
    }
    benchmark->ArgNames({ "room", "w", "h" })->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LoadRoomFilesAlone)->Apply(roomsAndSizes);
BENCHMARK(BM_RoomSwitch)->Apply(roomsAndSizes)->UseManualTime();

} // namespace
