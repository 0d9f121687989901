package org.glimmerade.engine.test;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/** What the test's Java side was asked, in order, and on which threads; the helper classes write here. */
public final class JavaSideCalls {
    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> callingThreads = new ArrayList<>();
    private static Path pictures;

    private JavaSideCalls() {}

    public static synchronized void record(String name) {
        calls.add(name);
        callingThreads.add(Thread.currentThread());
    }

    public static synchronized List<String> takeCalls() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    public static synchronized List<Thread> takeCallingThreads() {
        List<Thread> taken = new ArrayList<>(callingThreads);
        callingThreads.clear();
        return taken;
    }

    /**
     * The path "getSDPictures" answers: a file in a fresh temporary folder, named with non-ASCII characters and
     * one beyond U+FFFF, to check the bytes the native side sees.
     */
    public static synchronized String picturePath() {
        if (pictures == null) {
            try {
                pictures = Files.createTempDirectory("glimmerade-pictures");
            } catch (IOException failure) {
                throw new UncheckedIOException(failure);
            }
            pictures.toFile().deleteOnExit();
        }
        return pictures.resolve("glimmerade-\u7167\u7247-\uD83D\uDE00.png").toString();
    }
}
