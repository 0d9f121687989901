#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class InProcessJavaBackend;
}

namespace host {

/// The app's Java side as the desktop and headless hosts play it: the helper class's ad and alert methods
/// do nothing, "getSDPictures" names a new file in the pictures folder each time (making the folder), and the
/// gallery and e-mail methods log what they would do. Every call is logged by the backend for the dump.
class JavaSideStandIn {
public:
    /// A backend with the helper class's methods; `clock` gives game time in seconds.
    static std::unique_ptr<engine::InProcessJavaBackend> create(
        const std::string& picturesDir, std::function<double()> clock);

    /// Where screenshots go when no `--pictures` folder is given, relative to the working folder.
    static constexpr const char* kDefaultPicturesDir = "out/pictures";
};

} // namespace host
