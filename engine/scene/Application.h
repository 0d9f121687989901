#pragma once

namespace engine {

/// The game's application object, driven by the host: context attributes before the drawing surface is
/// made, then launch, then background and foreground any number of times. The engine it is handed to
/// (Engine::setApplication) owns it.
class Application {
public:
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application() = default;

    /// The current engine's application, or null.
    static Application* getInstance();

    /// Sets the drawing surface's attributes (see WindowView::setContextAttributes).
    virtual void initGLContextAttrs() { }
    /// Starts the game; false when it cannot run.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

protected:
    Application() = default;
};

} // namespace engine
