package org.glimmerade.engine;

import java.util.ArrayList;
import java.util.List;

/**
 * Turns a MotionEvent, given by its parts, into the engine's touch calls: the finger that goes down or up is
 * the event's action pointer only, a move moves every finger, a cancel cancels every finger. Pointer ids are
 * the engine's touch ids, so a finger keeps its id from down to up.
 */
public final class TouchTranslator {
    // The MotionEvent action codes this needs; the same numbers as android.view.MotionEvent.
    public static final int ACTION_DOWN = 0;
    public static final int ACTION_UP = 1;
    public static final int ACTION_MOVE = 2;
    public static final int ACTION_CANCEL = 3;
    public static final int ACTION_POINTER_DOWN = 5;
    public static final int ACTION_POINTER_UP = 6;

    /** One native call: a phase, pointer ids and their x, y pairs. */
    public record TouchCall(int phase, int[] pointerIds, float[] points) {}

    private TouchTranslator() {}

    /**
     * The calls for one event: its masked action, the index of its action pointer, and every pointer's id and
     * point. Nothing for an action the game does not take (hover, scroll).
     */
    public static List<TouchCall> translate(int action, int actionIndex, int[] ids, float[] xs, float[] ys) {
        List<TouchCall> calls = new ArrayList<>();
        int count = Math.min(ids.length, Math.min(xs.length, ys.length));
        switch (action) {
            case ACTION_DOWN, ACTION_POINTER_DOWN -> addOne(calls, GlimmeradeEngine.TOUCH_BEGAN, actionIndex, count, ids, xs, ys);
            case ACTION_UP, ACTION_POINTER_UP -> addOne(calls, GlimmeradeEngine.TOUCH_ENDED, actionIndex, count, ids, xs, ys);
            case ACTION_MOVE -> addAll(calls, GlimmeradeEngine.TOUCH_MOVED, count, ids, xs, ys);
            case ACTION_CANCEL -> addAll(calls, GlimmeradeEngine.TOUCH_CANCELLED, count, ids, xs, ys);
            default -> {}
        }
        return calls;
    }

    private static void addOne(List<TouchCall> calls, int phase, int index, int count, int[] ids, float[] xs, float[] ys) {
        if (index >= 0 && index < count) {
            calls.add(new TouchCall(phase, new int[] {ids[index]}, new float[] {xs[index], ys[index]}));
        }
    }

    private static void addAll(List<TouchCall> calls, int phase, int count, int[] ids, float[] xs, float[] ys) {
        if (count == 0) {
            return;
        }
        int[] pointerIds = new int[count];
        float[] points = new float[2 * count];
        for (int i = 0; i < count; ++i) {
            pointerIds[i] = ids[i];
            points[2 * i] = xs[i];
            points[2 * i + 1] = ys[i];
        }
        calls.add(new TouchCall(phase, pointerIds, points));
    }
}
