#pragma once

/// The native gate to the Java side's ads and alert: each call asks one static method of the engine's Java
/// helper class with signature "()V"; a method the Java side lacks makes the call do nothing.
class ADManager {
public:
    /// "showAdmobJNI"
    static void showBanner();
    /// "hideAdmobJNI"
    static void hideBanner();
    /// "showChartBoostJNI"
    static void showCBInterstial();
    /// "showAdmobInterstitialAdJNI"
    static void showAmobInterstial();
    /// "showMessage": the back-key alert.
    static void showAlert();

    /// The Java side reports a shown banner: the menu moves down by window height x 120 / 1024, now if a room is
    /// shown ("callback if", else "callback else") and in every menu from now on (`GameScene::menuOffY`).
    /// Engine thread only; a host that hears of the banner on another thread posts this to the engine thread.
    /// It moves the room host's menu, so it is defined above the scenes, with the application
    /// (app/ADManagerBannerCallBack.cpp).
    static void bannerCallBack();
};
