/*
 * Forwards the exported app-init symbol to the shared entry, passing its name.
 */
#include "game/app/GameApplication.h"
#include "hosts/android/ExportedEntries.h"

extern "C" JNIEXPORT void JNICALL glimmerade_android_app_init(JNIEnv* /*env*/, jobject /*activity*/)
{
    appInitEntry("glimmerade_android_app_init");
}
