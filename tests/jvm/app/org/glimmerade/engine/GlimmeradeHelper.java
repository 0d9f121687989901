package org.glimmerade.engine;

import java.util.ArrayList;
import java.util.List;

/** The app's helper class as the test plays it: every static method records that it was called, and where. */
public final class GlimmeradeHelper {
    /** The path "getSDPictures" answers: non-ASCII and beyond U+FFFF, to check the bytes the native side sees. */
    public static final String PICTURE_PATH = "/sdcard/Pictures/glimmerade-\u7167\u7247-\uD83D\uDE00.png";

    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> callingThreads = new ArrayList<>();

    public static synchronized void record(String name) {
        calls.add(name);
        callingThreads.add(Thread.currentThread());
    }

    public static synchronized List<String> takeCalls() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    public static synchronized List<Thread> takeCallingThreads() {
        List<Thread> taken = new ArrayList<>(callingThreads);
        callingThreads.clear();
        return taken;
    }

    public static void showAdmobJNI() { record("showAdmobJNI"); }
    public static void hideAdmobJNI() { record("hideAdmobJNI"); }
    public static void showChartBoostJNI() { record("showChartBoostJNI"); }
    public static void showAdmobInterstitialAdJNI() { record("showAdmobInterstitialAdJNI"); }
    public static void showMessage() { record("showMessage"); }
    public static void savePrintScreen() { record("savePrintScreen"); }
    public static void sendEmailPrintScreen() { record("sendEmailPrintScreen"); }

    public static String getSDPictures() {
        record("getSDPictures");
        return PICTURE_PATH;
    }

    public static String nullPath() {
        record("nullPath");
        return null;
    }

    public static void failingMethod() {
        record("failingMethod");
        throw new IllegalStateException("the Java side failed");
    }

    public void instanceMethod() { record("instanceMethod"); }
}
