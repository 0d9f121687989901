package org.glimmerade.engine.test;

import org.glimmerade.engine.GlimmeradeHelper;

/** A class first asked for from a native thread, so the bridge cannot have it cached from the main thread. */
public final class LateHelper {
    public static void savePrintScreen() { GlimmeradeHelper.record("LateHelper.savePrintScreen"); }
}
