package org.glimmerade.engine;

/** The app's banner listener as the test plays it: it reports a shown banner to the library. */
public final class ADBannerManager {
    private ADBannerManager() {}

    /** Implemented by the library; the ad services call it on threads of their own. */
    public static native void callback();
}
