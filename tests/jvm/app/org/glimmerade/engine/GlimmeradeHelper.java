package org.glimmerade.engine;

import org.glimmerade.engine.test.JavaSideCalls;

/** The app's helper class as the test plays it: every static method records that it was called, and where. */
public final class GlimmeradeHelper {
    public static void showAdmobJNI() { JavaSideCalls.record("showAdmobJNI"); }
    public static void hideAdmobJNI() { JavaSideCalls.record("hideAdmobJNI"); }
    public static void showChartBoostJNI() { JavaSideCalls.record("showChartBoostJNI"); }
    public static void showAdmobInterstitialAdJNI() { JavaSideCalls.record("showAdmobInterstitialAdJNI"); }
    public static void showMessage() { JavaSideCalls.record("showMessage"); }
    public static void savePrintScreen() { JavaSideCalls.record("savePrintScreen"); }
    public static void sendEmailPrintScreen() { JavaSideCalls.record("sendEmailPrintScreen"); }

    public static String getSDPictures() {
        JavaSideCalls.record("getSDPictures");
        return JavaSideCalls.picturePath();
    }

    public static String nullPath() {
        JavaSideCalls.record("nullPath");
        return null;
    }

    public static void failingMethod() {
        JavaSideCalls.record("failingMethod");
        throw new IllegalStateException("the Java side failed");
    }

    public void instanceMethod() { JavaSideCalls.record("instanceMethod"); }
}
