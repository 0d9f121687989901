package org.glimmerade.engine;

/** The seam for the app's banner SDK: its listener calls {@link #onBannerShown} when a banner is on screen. */
public final class ADBannerManager {
    private ADBannerManager() {}

    /** Implemented by the library; any thread. The game moves its menu at its next frame. */
    public static native void callback();

    public static void onBannerShown() {
        callback();
    }
}
