#include "engine/base/FileUtils.h"
#include "engine/image/TextureCache.h"
#include "fuzz/FuzzTargets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

// Under the sanitizer build an allocation the fuzzer would have refused fails here too, so a forged size that
// gets through again is caught even when the memory is there to be had.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=512"; }

// Found by gtest next to the target; the raw bytes it would print instead hold the target's addresses.
namespace fuzz {
void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }
} // namespace fuzz

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> readBytes(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>() };
}

/// The fuzzers find the seeds' pictures in the built asset folder; so do these runs.
class FuzzRegression : public ::testing::TestWithParam<fuzz::FuzzTarget> {
protected:
    void SetUp() override
    {
        previousRoot_ = engine::FileUtils::getInstance().getAssetRoot();
        engine::FileUtils::getInstance().setAssetRoot(GLIMMERADE_ASSET_DIR);
    }
    void TearDown() override
    {
        engine::TextureCache::getInstance().removeAllTextures();
        engine::FileUtils::getInstance().setAssetRoot(previousRoot_);
    }

    std::string previousRoot_;
};

TEST_P(FuzzRegression, KeepsItsPromises_OnEveryKeptInput)
{
    const fuzz::FuzzTarget& target = GetParam();
    std::vector<fs::path> inputs = filesIn(fs::path(GLIMMERADE_FUZZ_REGRESSIONS) / target.name);
    const std::vector<fs::path> seeds = filesIn(fs::path(GLIMMERADE_FUZZ_SEEDS) / target.name);
    inputs.insert(inputs.end(), seeds.begin(), seeds.end());
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.filename().string());
        const std::vector<uint8_t> bytes = readBytes(input);
        EXPECT_EQ(target.run(bytes.data(), bytes.size()), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegression, ::testing::ValuesIn(fuzz::fuzzTargets()),
    [](const ::testing::TestParamInfo<fuzz::FuzzTarget>& info) { return std::string(info.param.name); });

} // namespace
