package org.glimmerade.engine.test;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Loads the Android library into this JVM and calls the helper's static methods through the engine's
 * JavaBridge, by way of test-only natives. Arguments: the library, then the library with the test natives.
 * Exits non-zero with one line per failed check.
 */
public final class JavaBridgeJvmTest {
    private static final String HELPER = "org/glimmerade/engine/GlimmeradeHelper";
    private static final String PARTIAL = "org/glimmerade/engine/test/PartialHelper";
    private static final String LATE = "org/glimmerade/engine/test/LateHelper";
    private static final String VOID = "()V";
    private static final String STRING = "()Ljava/lang/String;";

    /** JavaBridge's void call: whether it was found and returned normally. */
    static native boolean callVoid(String className, String method, String signature);
    /** JavaBridge's string call: the UTF-8 bytes of the result, null when there is none. */
    static native byte[] callString(String className, String method, String signature);
    /** JavaBridge's void call on a fresh native thread that the VM has never seen. */
    static native boolean callVoidOnNativeThread(String className, String method, String signature);
    /** Whether plain FindClass finds the class on a fresh native thread (it should not: the test's premise). */
    static native boolean plainFindClassOnNativeThread(String className);

    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean condition, String what) {
        if (!condition) {
            failures.add(what);
        }
    }

    private static void expectCalls(String what, String... expected) {
        List<String> calls = JavaSideCalls.takeCalls();
        check(calls.equals(Arrays.asList(expected)), what + ": called " + calls);
    }

    /** Runs a native call; a Java exception escaping from it means the native side left one pending. */
    private static <T> T guarded(String what, java.util.function.Supplier<T> call, T onThrow) {
        try {
            return call.get();
        } catch (Throwable thrown) {
            failures.add(what + ": exception left pending: " + thrown);
            return onThrow;
        }
    }

    private static boolean voidCall(String className, String method, String signature) {
        return guarded(className + "." + method, () -> callVoid(className, method, signature), false);
    }

    public static void main(String[] args) {
        System.load(args[0]);
        System.load(args[1]);

        // Void methods, called in the order asked.
        String[] adCalls = {"hideAdmobJNI", "showAdmobJNI", "showChartBoostJNI", "showAdmobInterstitialAdJNI",
            "showMessage", "savePrintScreen", "sendEmailPrintScreen"};
        for (String method : adCalls) {
            check(voidCall(HELPER, method, VOID), method + " reported missing");
        }
        expectCalls("void methods", adCalls);

        // A string result arrives as UTF-8, also beyond U+FFFF.
        byte[] path = guarded("getSDPictures", () -> callString(HELPER, "getSDPictures", STRING), null);
        check(path != null && Arrays.equals(path, JavaSideCalls.picturePath().getBytes(StandardCharsets.UTF_8)),
            "getSDPictures gave " + (path == null ? "nothing" : new String(path, StandardCharsets.UTF_8)));
        expectCalls("string method", "getSDPictures");
        check(guarded("nullPath", () -> callString(HELPER, "nullPath", STRING), new byte[0]) == null,
            "a null string was not reported as no result");
        expectCalls("null string", "nullPath");

        // Missing: a method the class lacks, a wrong signature, an instance method, a missing class.
        check(voidCall(PARTIAL, "showAdmobJNI", VOID), "PartialHelper.showAdmobJNI reported missing");
        check(!voidCall(PARTIAL, "showMessage", VOID), "PartialHelper.showMessage reported found");
        check(!voidCall(HELPER, "getSDPictures", VOID), "getSDPictures()V reported found");
        check(guarded("showMessage as string", () -> callString(HELPER, "showMessage", STRING), new byte[0]) == null,
            "showMessage()Ljava/lang/String; reported found");
        check(!voidCall(HELPER, "instanceMethod", VOID), "an instance method was called as static");
        check(!voidCall("org/glimmerade/engine/NoSuchHelper", "showMessage", VOID), "a missing class reported found");
        check(!voidCall(HELPER, "showMessage", "(I)V"), "a signature with arguments was called");
        expectCalls("missing methods", "PartialHelper.showAdmobJNI");

        // A method that throws is a failed call with its exception cleared.
        check(!voidCall(HELPER, "failingMethod", VOID), "a throwing method reported success");
        expectCalls("throwing method", "failingMethod");

        // From a thread the VM has never seen, with the app's classes hidden from the system class loader.
        JavaSideCalls.takeCallingThreads();
        check(!plainFindClassOnNativeThread(LATE), "the app's classes are visible to the system class loader");
        check(guarded("native thread", () -> callVoidOnNativeThread(LATE, "savePrintScreen", VOID), false),
            "LateHelper.savePrintScreen on a native thread reported missing");
        check(!guarded("native thread, missing", () -> callVoidOnNativeThread(PARTIAL, "showMessage", VOID), true),
            "PartialHelper.showMessage on a native thread reported found");
        List<Thread> threads = JavaSideCalls.takeCallingThreads();
        check(threads.size() == 1 && threads.get(0) != Thread.currentThread(),
            "the native thread's call ran on " + threads);
        check(threads.stream().noneMatch(Thread::isAlive), "the native thread was not detached when it ended");
        expectCalls("native thread", "LateHelper.savePrintScreen");

        if (!failures.isEmpty()) {
            for (String failure : failures) {
                System.out.println("FAIL: " + failure);
            }
            System.exit(1);
        }
        System.out.println("JavaBridge JVM test passed");
    }
}
