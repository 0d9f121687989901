package org.glimmerade.engine.test;

/** A class first asked for from a native thread, so the bridge cannot have it cached from the main thread. */
public final class LateHelper {
    public static void savePrintScreen() { JavaSideCalls.record("LateHelper.savePrintScreen"); }
}
