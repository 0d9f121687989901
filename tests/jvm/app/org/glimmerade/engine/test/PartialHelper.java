package org.glimmerade.engine.test;

import org.glimmerade.engine.GlimmeradeHelper;

/** A Java side that lacks most of the helper's methods. */
public final class PartialHelper {
    public static void showAdmobJNI() { GlimmeradeHelper.record("PartialHelper.showAdmobJNI"); }
}
