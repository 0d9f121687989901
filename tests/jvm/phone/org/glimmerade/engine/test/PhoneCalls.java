package org.glimmerade.engine.test;

import java.util.ArrayList;
import java.util.List;

/** What the phone test's Java side was asked, in order. */
public final class PhoneCalls {
    private static final List<String> calls = new ArrayList<>();

    private PhoneCalls() {}

    public static synchronized void record(String call) {
        calls.add(call);
    }

    public static synchronized List<String> take() {
        List<String> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }
}
