/*
 * Keeps one file-wide pointer to the most recently constructed application and clears it only when
 * that same object dies.
 */
#include "engine/scene/Application.h"

namespace engine {
namespace {

Application* sharedApplication = nullptr;

} // namespace

Application::Application() { sharedApplication = this; }

Application::~Application()
{
    if (sharedApplication == this) {
        sharedApplication = nullptr;
    }
}

Application* Application::getInstance() { return sharedApplication; }

} // namespace engine
