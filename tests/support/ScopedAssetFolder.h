#pragma once

#include "engine/base/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

/// A fresh folder under the system's temporary one, the file lookup's asset root while it lives; then the root
/// that was there before comes back and the folder goes. Named "glimmerade-<kind>-<pid>-<test>", so tests
/// running at the same time in other processes keep to their own. Header-only, like ScopedLogCapture.
class ScopedAssetFolder {
public:
    explicit ScopedAssetFolder(const std::string& kind)
        : path_(std::filesystem::temp_directory_path()
            / ("glimmerade-" + kind + "-" + std::to_string(::getpid()) + "-" + testName()))
        , previousRoot_(engine::FileUtils::getInstance().getAssetRoot())
    {
        std::filesystem::create_directories(path_);
        engine::FileUtils::getInstance().setAssetRoot(path_.string());
    }
    ~ScopedAssetFolder()
    {
        engine::FileUtils::getInstance().setAssetRoot(previousRoot_);
        std::filesystem::remove_all(path_);
    }
    ScopedAssetFolder(const ScopedAssetFolder&) = delete;
    ScopedAssetFolder& operator=(const ScopedAssetFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    // Parameterised tests have a '/' in their names.
    static std::string testName()
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? test->name() : "";
        std::replace(name.begin(), name.end(), '/', '_');
        return name;
    }

    std::filesystem::path path_;
    std::string previousRoot_;
};
