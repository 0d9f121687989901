package org.glimmerade.engine.test;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.function.Supplier;
import org.glimmerade.engine.ADBannerManager;

/**
 * Starts the game in the Android library inside this JVM the way the app does: the app-init entry, launch,
 * frames; then reports a banner from a Java thread of its own. Arguments: the library, the library with the
 * test natives, and "complete" or the name of the one method this run's helper class lacks.
 * Exits non-zero with one line per failed check.
 */
public final class GameGlueJvmTest {
    private static final String ENTRY = "glimmerade_android_app_init";

    /** Finds the app-init entry by name in the loaded library and calls it; false when it is not exported. */
    static native boolean appInit(String libraryPath, Object activity);
    /** The engine's part after the entry: context attributes, then launch; false without an application. */
    static native boolean launch();
    /** Steps the frame loop on this thread, one frame interval each. */
    static native void pumpFrames(int count);
    /** The game's `GameScene::menuOffY`: how far the menu moves down for a banner. */
    static native float menuOffY();
    /** The log lines written since the last call, see LogLine. */
    static native byte[][] takeLogLines();

    /** One line of the engine's log; `onThisThread` when the thread that takes the lines wrote it. */
    record LogLine(boolean onThisThread, int priority, String tag, String text) {
        static LogLine parse(byte[] bytes) {
            String[] fields = new String(bytes, StandardCharsets.UTF_8).split("\\|", 4);
            return new LogLine(fields[0].equals("same"), Integer.parseInt(fields[1]), fields[2], fields[3]);
        }
    }

    private static final List<String> failures = new ArrayList<>();
    private static final List<LogLine> log = new ArrayList<>();

    private static void check(boolean condition, String what) {
        if (!condition) {
            failures.add(what);
        }
    }

    /** Runs a native call; a Java exception escaping from it means the native side left one pending. */
    private static <T> T guarded(String what, Supplier<T> call, T onThrow) {
        try {
            return call.get();
        } catch (Throwable thrown) {
            failures.add(what + ": exception left pending: " + thrown);
            return onThrow;
        }
    }

    private static List<LogLine> takeLines() {
        List<LogLine> lines = new ArrayList<>();
        for (byte[] bytes : takeLogLines()) {
            lines.add(LogLine.parse(bytes));
        }
        log.addAll(lines);
        return lines;
    }

    private static List<LogLine> bannerLines(List<LogLine> lines) {
        return lines.stream().filter(line -> line.text().startsWith("callback ")).toList();
    }

    private static void pump(String what, int frames) {
        guarded(what, () -> {
            pumpFrames(frames);
            return null;
        }, null);
    }

    private static void expectCalls(String what, List<String> expected) {
        List<String> calls = JavaSideCalls.takeCalls();
        check(calls.equals(expected), what + ": the Java side was asked " + calls + ", expected " + expected);
        List<Thread> threads = JavaSideCalls.takeCallingThreads();
        check(threads.stream().allMatch(thread -> thread == Thread.currentThread()),
            what + ": the Java side was called on " + threads + ", not on the engine thread");
    }

    private static void startUp(String library, String lackingMethod) {
        check(guarded("app-init entry", () -> appInit(library, new Object()), false),
            ENTRY + " is not exported by the library");
        List<LogLine> lines = takeLines();
        check(!lines.isEmpty() && lines.get(0).equals(new LogLine(true, 3, "main", ENTRY)),
            "the entry's first line is not its name under \"main\" at debug priority: " + lines);
        expectCalls("app-init entry", List.of());

        check(guarded("launch", GameGlueJvmTest::launch, false), "the app-init entry made no application to launch");
        pump("first frames", 2);
        lines = takeLines();
        if (lackingMethod == null) {
            expectCalls("launch", List.of("hideAdmobJNI"));
        } else {
            // The helper class lacks the logo's call: nothing reaches Java, the game carries on.
            expectCalls("launch without " + lackingMethod, List.of());
            boolean reported = lines.stream()
                .anyMatch(line -> line.text().startsWith("JAVA: ") && line.text().contains(lackingMethod));
            check(reported, "no JAVA: line for the missing " + lackingMethod + ": " + lines);
        }
    }

    private static void reportBannerFromJavaThread() throws InterruptedException {
        Throwable[] thrown = new Throwable[1];
        Thread adListener = new Thread(() -> {
            try {
                ADBannerManager.callback();
            } catch (Throwable failure) {
                thrown[0] = failure;
            }
        }, "ad-listener");
        adListener.start();
        adListener.join();
        check(thrown[0] == null, "the banner callback threw on its Java thread: " + thrown[0]);

        List<LogLine> before = bannerLines(takeLines());
        check(before.isEmpty() && menuOffY() == 0,
            "the banner callback ran on the Java thread, before any frame: " + before + ", offset " + menuOffY());
        pump("frame after the banner", 1);
        List<LogLine> next = bannerLines(takeLines());
        // No room is open during the logo, so the game only keeps the offset (of the default 768 x 1024 window).
        check(next.size() == 1 && next.get(0).onThisThread() && next.get(0).text().equals("callback else"),
            "the next frame did not run the banner callback once on the engine thread: " + next);
        check(menuOffY() == -120, "the banner left the menu offset at " + menuOffY());
        pump("later frames", 3);
        List<LogLine> later = bannerLines(takeLines());
        check(later.isEmpty(), "the banner callback ran again: " + later);
        expectCalls("banner callback", List.of());
    }

    public static void main(String[] args) throws InterruptedException {
        System.load(args[0]);
        System.load(args[1]);
        String lackingMethod = args[2].equals("complete") ? null : args[2];

        startUp(args[0], lackingMethod);
        reportBannerFromJavaThread();

        if (!failures.isEmpty()) {
            for (String failure : failures) {
                System.out.println("FAIL: " + failure);
            }
            System.out.println("Log:");
            for (LogLine line : log) {
                System.out.println("  " + line);
            }
            System.exit(1);
        }
        System.out.println("Game glue JVM test passed");
    }
}
