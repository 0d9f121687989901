/*
 * Forwards each ad or alert request to a Java static method through one shared helper, passing no
 * arguments and getting no result back.
 */
#include "game/core/ADManager.h"

#include "engine/java/JavaBridge.h"

namespace {

// The method is found by its text, so a misspelt name still compiles.
void callJavaHelper(const char* method)
{
    engine::JavaBridge::getInstance().callStaticVoidMethod(
        engine::JavaBridge::kHelperClassName, method, engine::JavaBridge::kVoidSignature);
}

} // namespace

void ADManager::showBanner() { callJavaHelper("showAdmobJNI"); }
void ADManager::hideBanner() { callJavaHelper("hideAdmobJNI"); }
void ADManager::showCBInterstial() { callJavaHelper("showChartBoostJNI"); }
void ADManager::showAmobInterstial() { callJavaHelper("showAdmobInterstitialAdJNI"); }
void ADManager::showAlert() { callJavaHelper("showMessage"); }
