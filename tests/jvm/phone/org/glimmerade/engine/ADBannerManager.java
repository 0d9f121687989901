package org.glimmerade.engine;

/** The app's banner listener as the phone test plays it. */
public final class ADBannerManager {
    private ADBannerManager() {}

    public static native void callback();
}
