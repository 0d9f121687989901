#include "hosts/common/JavaSideStandIn.h"

#include "engine/java/InProcessJavaBackend.h"
#include "engine/java/JavaBridge.h"

#include <filesystem>
#include <gtest/gtest.h>

using engine::JavaBridge;

TEST(JavaSideStandIn, AnswersTheHelperClassAndNamesANewPictureEachTime)
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "stand-in-pictures";
    // Clears what an earlier run left, so the folder found later was made by this backend.
    std::filesystem::remove_all(folder);
    double now = 1.5;
    // The clock reads `now` by reference, so assigning to it moves the backend's time; it is
    // declared first and so outlives the backend.
    auto backend = host::JavaSideStandIn::create(folder.string(), [&now] { return now; });

    for (const char* method : { "showAdmobJNI", "hideAdmobJNI", "showChartBoostJNI", "showAdmobInterstitialAdJNI",
             "showMessage", "savePrintScreen", "sendEmailPrintScreen" }) {
        EXPECT_TRUE(backend->callStaticVoidMethod(JavaBridge::kHelperClassName, method)) << method;
    }
    const auto first = backend->callStaticStringMethod(JavaBridge::kHelperClassName, "getSDPictures");
    now = 2.5;
    const auto second = backend->callStaticStringMethod(JavaBridge::kHelperClassName, "getSDPictures");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(std::filesystem::path(*first).parent_path(), folder);
    EXPECT_EQ(std::filesystem::path(*first).extension(), ".png");
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << "the folder is made for the picture";

    EXPECT_FALSE(backend->callStaticVoidMethod(JavaBridge::kHelperClassName, "noSuchMethod"));
    const auto& calls = backend->getCalls();
    // Seven void calls, two picture requests and the unknown method make ten. Index 8 is thus the
    // second picture request, made at 2.5, and index 9 the refused call.
    ASSERT_EQ(calls.size(), 10u);
    EXPECT_DOUBLE_EQ(calls[8].at, 2.5);
    EXPECT_FALSE(calls[9].found);
}
