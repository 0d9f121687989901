package org.glimmerade.engine;

import java.nio.ByteBuffer;

/**
 * The natives of the game library, registered when the library loads. Every one but {@link #start} is called
 * on the engine thread, the thread that called start; touches, the back key, pause and resume from another
 * thread are taken at the engine thread's next frame.
 */
public final class GlimmeradeEngine {
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    private GlimmeradeEngine() {}

    /**
     * Starts the game once, on the thread that becomes the engine thread: assets are read from the unpacked
     * folder, photos go to the pictures folder, the window has the surface's size in pixels. False when already
     * started or the size is not 1..8192 pixels a side.
     */
    public static native boolean start(String assetFolder, String picturesFolder, int width, int height);

    /** The surface's new size in pixels; the next frame fills a buffer of that size. */
    public static native void surfaceChanged(int width, int height);

    /**
     * Runs the game time due at a display frame (Choreographer's frame time) and brings {@code pixels}, a
     * direct buffer of width * height * 4 bytes laid out as an ARGB_8888 Bitmap, up to date. True when pixels
     * changed; {@code changed} then holds their rectangle: left, top, right, bottom (exclusive), as a Rect.
     */
    public static native boolean frame(long frameTimeNanos, ByteBuffer pixels, int[] changed);

    /**
     * Fingers of one MotionEvent (see {@link TouchTranslator}): a TOUCH_ phase, their pointer ids and their
     * points as x, y pairs in surface pixels from the top left.
     */
    public static native void touches(int phase, int[] pointerIds, float[] points);

    /** The back key, released. */
    public static native void backKey();

    /** The app leaves the screen: frames stop, music and effects pause. */
    public static native void pause();

    /** The app is back: frames restart and the music resumes unless the player turned sound off. */
    public static native void resume();
}
