package org.glimmerade.engine;

import java.nio.file.Path;
import org.glimmerade.engine.test.PhoneCalls;

/** The app's helper class as the phone test plays it: every call is recorded; photos go to the test's folder. */
public final class GlimmeradeHelper {
    private static Path pictures;
    private static int pictureCount;

    private GlimmeradeHelper() {}

    public static synchronized void usePictures(Path folder) {
        pictures = folder;
    }

    public static void showAdmobJNI() { PhoneCalls.record("showAdmobJNI"); }
    public static void hideAdmobJNI() { PhoneCalls.record("hideAdmobJNI"); }
    public static void showChartBoostJNI() { PhoneCalls.record("showChartBoostJNI"); }
    public static void showAdmobInterstitialAdJNI() { PhoneCalls.record("showAdmobInterstitialAdJNI"); }
    public static void showMessage() { PhoneCalls.record("showMessage"); }
    public static void savePrintScreen() { PhoneCalls.record("savePrintScreen"); }
    public static void sendEmailPrintScreen() { PhoneCalls.record("sendEmailPrintScreen"); }

    /** Names files as the headless host's stand-in does, so both runs write the same photo. */
    public static synchronized String getSDPictures() {
        PhoneCalls.record("getSDPictures");
        return pictures.resolve("photo" + ++pictureCount + ".png").toString();
    }
}
