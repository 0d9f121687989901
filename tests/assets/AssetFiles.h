#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

/// The built runtime asset folder.
inline const std::filesystem::path kAssetDir = GLIMMERADE_ASSET_DIR;

/// The whole file; empty when it cannot be read.
inline std::vector<uint8_t> readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

/// Every built file with the extension (".png"), by its name relative to the asset folder, sorted.
inline std::vector<std::string> filesWithExtension(const std::string& extension)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssetDir))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            names.push_back(entry.path().lexically_relative(kAssetDir).string());
    std::sort(names.begin(), names.end());
    return names;
}

/// A test that loads through the engine's file lookup from the built asset folder: the root that was there before
/// comes back afterwards, and what the loaders autoreleased is drained.
class BuiltAssetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousRoot_ = engine::FileUtils::getInstance().getAssetRoot();
        engine::FileUtils::getInstance().setAssetRoot(kAssetDir.string());
    }
    void TearDown() override
    {
        engine::AutoreleasePool::getInstance().drain();
        engine::FileUtils::getInstance().setAssetRoot(previousRoot_);
    }

private:
    std::string previousRoot_;
};
