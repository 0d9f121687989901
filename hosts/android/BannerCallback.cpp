#include "engine/scene/SceneManager.h"
#include "game/core/ADManager.h"
#include "hosts/android/ExportedEntries.h"

extern "C" JNIEXPORT void JNICALL Java_org_glimmerade_engine_ADBannerManager_callback(
    JNIEnv* /*env*/, jobject /*caller*/)
{
    // The ad listener's thread is not the engine's: the menu and its offset are only touched between frames.
    engine::SceneManager::getInstance().postToEngineThread([] { ADManager::bannerCallBack(); });
}
