/*
 * Checks how JavaBridge finds and calls static methods by class, name and signature, with an
 * in-process backend playing the Java side. The fixture registers a few helper methods and hands
 * the backend to the bridge singleton, keeping a raw pointer for inspection. Method bodies append
 * to ran, while the backend also records calls that found nothing, so comparing the two tells a
 * call from a run. A failed lookup gives false or nullopt and one log line.
 */
#include "engine/java/JavaBridge.h"

#include "engine/java/InProcessJavaBackend.h"
#include "tests/support/ScopedLogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::InProcessJavaBackend;
using engine::JavaBridge;
using ::testing::ElementsAre;
using ::testing::FieldsAre;

constexpr const char* kHelper = JavaBridge::kHelperClassName;

// The bridge over an in-process Java side on a hand-moved clock, with the helper's usual methods.
class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock reads now at the time of each call, so assigning to now stamps the calls that
        // follow.
        auto backend = std::make_unique<InProcessJavaBackend>([this] { return now; });
        // Taken before the move below empties the unique_ptr; it stays valid while the bridge
        // holds the backend.
        java = backend.get();
        for (const char* name : { "showAdmobJNI", "hideAdmobJNI", "savePrintScreen" }) {
            java->addVoidMethod(kHelper, name, [this, name] { ran.push_back(name); });
        }
        java->addStringMethod(kHelper, "getSDPictures", [this] {
            ran.push_back("getSDPictures");
            return std::string("pictures/shot.png");
        });
        bridge().setBackend(std::move(backend));
    }
    // The bridge outlives the fixture and the backend's lambdas capture this, so the backend has
    // to be dropped here.
    void TearDown() override { bridge().setBackend(nullptr); }
    static JavaBridge& bridge() { return JavaBridge::getInstance(); }

    double now = 0;
    InProcessJavaBackend* java = nullptr;
    std::vector<std::string> ran;
};

TEST_F(JavaBridgeTest, FoundMethodsRunInOrder_AndEveryCallIsLoggedWithItsTime)
{
    EXPECT_TRUE(bridge().callStaticVoidMethod(kHelper, "hideAdmobJNI", "()V"));
    now = 1.25;
    EXPECT_EQ(bridge().callStaticStringMethod(kHelper, "getSDPictures", "()Ljava/lang/String;"), "pictures/shot.png");
    now = 5.5;
    // With the signature left out, the call is recorded as "()V".
    EXPECT_TRUE(bridge().callStaticVoidMethod(kHelper, "showAdmobJNI"));
    EXPECT_FALSE(bridge().callStaticVoidMethod(kHelper, "showMessage"));

    EXPECT_THAT(ran, ElementsAre("hideAdmobJNI", "getSDPictures", "showAdmobJNI"));
    // Four calls against three runs: the missing method is recorded too, with found set to false.
    EXPECT_THAT(java->getCalls(),
        ElementsAre(FieldsAre(0.0, kHelper, "hideAdmobJNI", "()V", true),
            FieldsAre(1.25, kHelper, "getSDPictures", "()Ljava/lang/String;", true),
            FieldsAre(5.5, kHelper, "showAdmobJNI", "()V", true),
            FieldsAre(5.5, kHelper, "showMessage", "()V", false)));
    // The JSON leaves out the class name and writes whole times without a fraction, so 0.0 becomes
    // 0.
    EXPECT_EQ(java->toJson(),
        R"([{"at":0,"method":"hideAdmobJNI","sig":"()V","found":true},)"
        R"({"at":1.25,"method":"getSDPictures","sig":"()Ljava/lang/String;","found":true},)"
        R"({"at":5.5,"method":"showAdmobJNI","sig":"()V","found":true},)"
        R"({"at":5.5,"method":"showMessage","sig":"()V","found":false}])");
}

TEST_F(JavaBridgeTest, MissingMethods_AreReportedWithOneLineAndRunNothing)
{
    struct Missing {
        const char* className;
        const char* method;
        const char* signature;
        const char* line;
    };
    // The name is matched together with the return type. Only when both fit and the parameters do
    // not, as with "(I)V", does the line say "cannot call" and give the accepted signature.
    const Missing cases[] = {
        { kHelper, "showMessage", "()V", "JAVA: cannot find org/glimmerade/engine/GlimmeradeHelper.showMessage()V" },
        { "org/glimmerade/engine/Other", "showAdmobJNI", "()V",
            "JAVA: cannot find org/glimmerade/engine/Other.showAdmobJNI()V" },
        // A string method asked for as void, and a void one asked for as a string, are different methods.
        { kHelper, "getSDPictures", "()V",
            "JAVA: cannot find org/glimmerade/engine/GlimmeradeHelper.getSDPictures()V" },
        { kHelper, "savePrintScreen", "()Ljava/lang/String;",
            "JAVA: cannot find org/glimmerade/engine/GlimmeradeHelper.savePrintScreen()Ljava/lang/String;" },
        { kHelper, "savePrintScreen", "(I)V",
            "JAVA: cannot call org/glimmerade/engine/GlimmeradeHelper.savePrintScreen(I)V, only ()V" },
    };
    for (const Missing& missing : cases) {
        ScopedLogCapture log;
        // A void signature contains ")V", as "()V" and "(I)V" do; "()Ljava/lang/String;" does not
        // and goes to the string call.
        const bool isString = std::string(missing.signature).find(")V") == std::string::npos;
        if (isString) {
            EXPECT_EQ(
                bridge().callStaticStringMethod(missing.className, missing.method, missing.signature), std::nullopt)
                << missing.line;
        } else {
            EXPECT_FALSE(bridge().callStaticVoidMethod(missing.className, missing.method, missing.signature))
                << missing.line;
        }
        // The capture is made anew for each case, so this demands exactly one line from this call
        // alone.
        EXPECT_THAT(log.lines, ElementsAre(missing.line));
    }
    // savePrintScreen is registered as a void method, so an empty list also shows that the
    // mismatched calls did not reach it.
    EXPECT_TRUE(ran.empty());
}

TEST_F(JavaBridgeTest, ARemovedMethodIsMissing_EvenWhenItRemovesItselfWhileRunning)
{
    // The body removes its own entry while it runs, so the backend has to keep the callable alive
    // until it returns, and this call still counts as found.
    java->addVoidMethod(kHelper, "once", [this] {
        ran.push_back("once");
        java->removeMethod(kHelper, "once", "()V");
    });
    EXPECT_TRUE(bridge().callStaticVoidMethod(kHelper, "once"));
    EXPECT_FALSE(bridge().callStaticVoidMethod(kHelper, "once"));
    EXPECT_THAT(ran, ElementsAre("once"));
}

TEST(JavaBridge, WithoutABackendEveryMethodIsMissing)
{
    // Cleared explicitly because the singleton keeps whatever backend it was last given.
    JavaBridge::getInstance().setBackend(nullptr);
    ScopedLogCapture log;
    EXPECT_FALSE(JavaBridge::getInstance().callStaticVoidMethod(kHelper, "showAdmobJNI"));
    EXPECT_EQ(JavaBridge::getInstance().callStaticStringMethod(kHelper, "getSDPictures"), std::nullopt);
    EXPECT_EQ(log.lines.size(), 2u);
}

} // namespace
