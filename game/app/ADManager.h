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
};
