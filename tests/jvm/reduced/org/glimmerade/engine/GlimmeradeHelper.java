package org.glimmerade.engine;

import org.glimmerade.engine.test.JavaSideCalls;

/** An older Java side: the helper class without "hideAdmobJNI", the call the logo makes at launch. */
public final class GlimmeradeHelper {
    public static void showAdmobJNI() { JavaSideCalls.record("showAdmobJNI"); }
    public static void showChartBoostJNI() { JavaSideCalls.record("showChartBoostJNI"); }
    public static void showAdmobInterstitialAdJNI() { JavaSideCalls.record("showAdmobInterstitialAdJNI"); }
    public static void showMessage() { JavaSideCalls.record("showMessage"); }
    public static void savePrintScreen() { JavaSideCalls.record("savePrintScreen"); }
    public static void sendEmailPrintScreen() { JavaSideCalls.record("sendEmailPrintScreen"); }

    public static String getSDPictures() {
        JavaSideCalls.record("getSDPictures");
        return JavaSideCalls.picturePath();
    }
}
