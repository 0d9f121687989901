#pragma once

#include "engine/scene/Application.h"

/// The application object the engine drives: drawing-surface attributes, start-up, and pausing the frame loop
/// and the sound while the app is in the background. One per engine, made by the app-init entry.
class GameApplication : public engine::Application {
public:
    GameApplication() = default;
    ~GameApplication() override = default;

    /// Red, green, blue, alpha 8 bits each, depth 24, stencil 8.
    void initGLContextAttrs() override;
    /// Seeds the random numbers from the clock, sets 60 frames a second and shows the logo.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

/// The app-init entry's work, shared by every host: writes its one line under the tag "main" and makes the
/// one GameApplication, which the current engine owns (replacing an earlier one, for tests).
GameApplication* appInitEntry(const char* entryName);
