package org.glimmerade.engine.test;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.glimmerade.engine.AssetUnpacker;
import org.glimmerade.engine.FolderAssetSource;
import org.glimmerade.engine.GlimmeradeEngine;
import org.glimmerade.engine.TouchTranslator;
import org.glimmerade.engine.TouchTranslator.TouchCall;

/** What the Android classes leave to plain Java: when assets are unpacked again, and how a MotionEvent becomes touches. */
public final class PlainClassesJvmTest {
    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean condition, String what) {
        if (!condition) {
            failures.add(what);
        }
    }

    public static void main(String[] args) throws IOException {
        Path work = Files.createTempDirectory("glimmerade-unpack");
        checkUnpacking(work);
        checkTouches();
        for (String failure : failures) {
            System.out.println("FAIL: " + failure);
        }
        System.out.println(failures.isEmpty() ? "PlainClassesJvmTest: passed" : "PlainClassesJvmTest: failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    /** One way a folder can be left, and whether the next start must unpack. */
    private interface Damage {
        void apply(Path target) throws IOException;
    }

    private record UnpackCase(String name, Damage damage, String version, boolean unpacks) {}

    private static void checkUnpacking(Path work) throws IOException {
        Path source = work.resolve("apk");
        Files.createDirectories(source.resolve("brivane/start"));
        Files.writeString(source.resolve("start.csb"), "scene bytes");
        Files.writeString(source.resolve("brivane/start/button_start.png"), "picture bytes");
        List<UnpackCase> cases = List.of(
            new UnpackCase("an unpack of this version", target -> {}, "1", false),
            new UnpackCase("an update", target -> {}, "2", true),
            new UnpackCase("a missing file", target -> Files.delete(target.resolve("start.csb")), "1", true),
            new UnpackCase("a short file", target -> Files.writeString(target.resolve("brivane/start/button_start.png"),
                "pic"), "1", true),
            new UnpackCase("an unpack stopped before its stamp", target -> Files.delete(
                target.resolve(AssetUnpacker.STAMP)), "1", true),
            new UnpackCase("a stamp cut short", target -> Files.writeString(target.resolve(AssetUnpacker.STAMP),
                "version 1\n11"), "1", true));
        for (UnpackCase unpackCase : cases) {
            Path target = work.resolve("files-" + cases.indexOf(unpackCase));
            AssetUnpacker.ensureUnpacked(new FolderAssetSource(source), target, "1");
            unpackCase.damage().apply(target);
            boolean unpacked = AssetUnpacker.ensureUnpacked(new FolderAssetSource(source), target, unpackCase.version());
            check(unpacked == unpackCase.unpacks(), unpackCase.name() + (unpackCase.unpacks() ? " unpacks again" : " is kept"));
            check(Files.readString(target.resolve("brivane/start/button_start.png")).equals("picture bytes")
                && Files.readString(target.resolve("start.csb")).equals("scene bytes"),
                unpackCase.name() + ": every file is whole afterwards");
            check(!AssetUnpacker.ensureUnpacked(new FolderAssetSource(source), target, unpackCase.version()),
                unpackCase.name() + ": the next start keeps the files");
        }

        AssetUnpacker.Source climbing = new AssetUnpacker.Source() {
            @Override
            public List<String> list() {
                return List.of("../outside.txt");
            }

            @Override
            public java.io.InputStream open(String name) {
                return new java.io.ByteArrayInputStream(new byte[1]);
            }
        };
        boolean refused = false;
        try {
            AssetUnpacker.ensureUnpacked(climbing, work.resolve("files-climbing"), "1");
        } catch (IOException expected) {
            refused = true;
        }
        check(refused && !Files.exists(work.resolve("outside.txt")), "an asset named outside the folder is refused");
    }

    private record TouchCase(String name, int action, int actionIndex, int[] ids, List<String> expected) {}

    private static String describe(TouchCall call) {
        return call.phase() + " " + Arrays.toString(call.pointerIds()) + " " + Arrays.toString(call.points());
    }

    private static void checkTouches() {
        int began = GlimmeradeEngine.TOUCH_BEGAN;
        int moved = GlimmeradeEngine.TOUCH_MOVED;
        int ended = GlimmeradeEngine.TOUCH_ENDED;
        int cancelled = GlimmeradeEngine.TOUCH_CANCELLED;
        List<TouchCase> cases = List.of(
            new TouchCase("the first finger down", TouchTranslator.ACTION_DOWN, 0, new int[] {0},
                List.of(began + " [0] [10.0, 20.0]")),
            new TouchCase("a second finger down", TouchTranslator.ACTION_POINTER_DOWN, 1, new int[] {0, 3},
                List.of(began + " [3] [11.0, 21.0]")),
            new TouchCase("two fingers moving", TouchTranslator.ACTION_MOVE, 0, new int[] {0, 3},
                List.of(moved + " [0, 3] [10.0, 20.0, 11.0, 21.0]")),
            new TouchCase("the first of two fingers up", TouchTranslator.ACTION_POINTER_UP, 0, new int[] {0, 3},
                List.of(ended + " [0] [10.0, 20.0]")),
            new TouchCase("the last finger up", TouchTranslator.ACTION_UP, 0, new int[] {3},
                List.of(ended + " [3] [10.0, 20.0]")),
            new TouchCase("a cancel", TouchTranslator.ACTION_CANCEL, 0, new int[] {2, 5},
                List.of(cancelled + " [2, 5] [10.0, 20.0, 11.0, 21.0]")),
            new TouchCase("a hover", 7, 0, new int[] {0}, List.of()),
            new TouchCase("an action index beyond the pointers", TouchTranslator.ACTION_POINTER_DOWN, 4,
                new int[] {0, 1}, List.of()));
        for (TouchCase touchCase : cases) {
            int count = touchCase.ids().length;
            float[] xs = new float[count];
            float[] ys = new float[count];
            for (int i = 0; i < count; ++i) {
                xs[i] = 10 + i;
                ys[i] = 20 + i;
            }
            List<String> calls = TouchTranslator.translate(touchCase.action(), touchCase.actionIndex(), touchCase.ids(),
                xs, ys).stream().map(PlainClassesJvmTest::describe).toList();
            check(calls.equals(touchCase.expected()), touchCase.name() + ": " + calls + ", expected " + touchCase.expected());
        }
    }
}
