/*
 * Builds an in-process backend that answers the helper class's calls. The ad and message methods
 * are added without an action, while the picture methods share the last file name, so the name
 * handed out by getSDPictures is the one later logged as saved or sent.
 */
#include "hosts/common/JavaSideStandIn.h"

#include "engine/base/Log.h"
#include "engine/java/InProcessJavaBackend.h"
#include "engine/java/JavaBridge.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace host {

std::unique_ptr<engine::InProcessJavaBackend> JavaSideStandIn::create(
    const std::string& picturesDir, std::function<double()> clock)
{
    auto backend = std::make_unique<engine::InProcessJavaBackend>(std::move(clock));
    const std::string helper = engine::JavaBridge::kHelperClassName;
    for (const char* method :
        { "showAdmobJNI", "hideAdmobJNI", "showChartBoostJNI", "showAdmobInterstitialAdJNI", "showMessage" }) {
        backend->addVoidMethod(helper, method, {});
    }

    const std::filesystem::path folder = picturesDir.empty() ? kDefaultPicturesDir : picturesDir;
    // Held by shared pointers because the lambdas outlive this function and must see the same name
    // and count.
    auto lastPicture = std::make_shared<std::string>();
    auto pictureCount = std::make_shared<int>(0);
    backend->addStringMethod(helper, "getSDPictures", [folder, lastPicture, pictureCount] {
        std::error_code error;
        // The error code keeps a folder that cannot be made from throwing; the name, such as
        // photo1.png, is handed out either way.
        std::filesystem::create_directories(folder, error);
        *lastPicture = (folder / ("photo" + std::to_string(++*pictureCount) + ".png")).string();
        return *lastPicture;
    });
    backend->addVoidMethod(helper, "savePrintScreen",
        [lastPicture] { engine::log("HOST: the Java side saves %s to the pictures", lastPicture->c_str()); });
    backend->addVoidMethod(helper, "sendEmailPrintScreen",
        [lastPicture] { engine::log("HOST: the Java side sends %s by e-mail", lastPicture->c_str()); });
    return backend;
}

} // namespace host
