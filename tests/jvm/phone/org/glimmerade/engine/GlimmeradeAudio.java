package org.glimmerade.engine;

import org.glimmerade.engine.test.PhoneCalls;

/** The app's audio class as the phone test plays it: every call is recorded with its arguments. */
public final class GlimmeradeAudio {
    private static boolean musicPlaying;

    private GlimmeradeAudio() {}

    public static void preloadMusic(String name, String path) { PhoneCalls.record("preloadMusic " + name); }

    public static synchronized void playMusic(String name, String path, boolean loop) {
        PhoneCalls.record("playMusic " + name + (loop ? " loop" : "") + (path.isEmpty() ? " missing" : ""));
        musicPlaying = !path.isEmpty();
    }

    public static synchronized void pauseMusic() {
        PhoneCalls.record("pauseMusic");
        musicPlaying = false;
    }

    public static synchronized void resumeMusic() {
        PhoneCalls.record("resumeMusic");
        musicPlaying = true;
    }

    public static synchronized void stopMusic() {
        PhoneCalls.record("stopMusic");
        musicPlaying = false;
    }

    public static synchronized boolean isMusicPlaying() { return musicPlaying; }

    public static void preloadEffect(String name, String path) { PhoneCalls.record("preloadEffect " + name); }

    public static void playEffect(int id, String name, String path, boolean loop, float pitch, float pan, float gain) {
        PhoneCalls.record("playEffect " + name + (loop ? " loop" : ""));
    }

    public static void stopEffect(int id) { PhoneCalls.record("stopEffect"); }
    public static void pauseAllEffects() { PhoneCalls.record("pauseAllEffects"); }
    public static void resumeAllEffects() { PhoneCalls.record("resumeAllEffects"); }
    public static void stopAllEffects() { PhoneCalls.record("stopAllEffects"); }
}
