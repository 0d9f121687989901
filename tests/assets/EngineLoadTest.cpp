#include "engine/base/AutoreleasePool.h"
#include "engine/particles/ParticleEmitterConfig.h"
#include "engine/particles/PropertyList.h"
#include "engine/scenefile/SceneReader.h"
#include "tests/assets/AssetFiles.h"
#include "tests/support/ScopedLogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The game's own loaders see the folder through the engine's file lookup; any complaint they log is a fault
// of the assets (a missing picture, a bad key), so every line is collected.
class EngineLoad : public BuiltAssetsTest {
protected:
    ScopedLogCapture log;
};

TEST_F(EngineLoad, EverySceneFileBuildsItsTreeAndTimeline)
{
    for (const std::string& name : filesWithExtension(".csb")) {
        EXPECT_NE(engine::SceneReader::createNode(name), nullptr) << name;
        EXPECT_NE(engine::SceneReader::createTimeline(name), nullptr) << name;
        engine::AutoreleasePool::getInstance().drain();
    }
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(EngineLoad, EveryParticleFileGivesAnEmitter)
{
    for (const std::string& name : filesWithExtension(".plist")) {
        const std::vector<uint8_t> bytes = readBytes(kAssetDir / name);
        std::string error;
        const auto list = engine::PropertyList::parse(bytes.data(), bytes.size(), error);
        ASSERT_TRUE(list) << name << ": " << error;
        EXPECT_TRUE(engine::ParticleEmitterConfig::fromPropertyList(*list, error)) << name << ": " << error;
    }
}

} // namespace
