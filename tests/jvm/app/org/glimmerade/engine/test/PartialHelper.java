package org.glimmerade.engine.test;

/** A Java side that lacks most of the helper's methods. */
public final class PartialHelper {
    public static void showAdmobJNI() { JavaSideCalls.record("PartialHelper.showAdmobJNI"); }
}
