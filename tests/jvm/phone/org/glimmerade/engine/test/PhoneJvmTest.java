package org.glimmerade.engine.test;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.TreeMap;
import javax.imageio.ImageIO;
import org.glimmerade.engine.ADBannerManager;
import org.glimmerade.engine.AssetUnpacker;
import org.glimmerade.engine.FolderAssetSource;
import org.glimmerade.engine.GlimmeradeEngine;
import org.glimmerade.engine.GlimmeradeHelper;

/**
 * Plays the phone's part around the shipped library: unpacks the assets, starts the game on a 1080 x 1920
 * surface, steps display frames, touches with two fingers, presses back, pauses and resumes, reports a banner
 * and takes a photo. The screen it keeps is updated only inside the rectangles the frames report, as the
 * activity redraws; at each shot it must equal, byte for byte, the headless host's screenshot of the same
 * input at the same game time. Arguments: the library, the headless host, the built assets, a work folder.
 */
public final class PhoneJvmTest {
    private static final int WIDTH = 1080;
    private static final int HEIGHT = 1920;
    private static final long FRAME_NANOS = 16_666_667L;
    private static final int LAST_FRAME = 620;

    /** One input, before the frame it is taken in; `ids` and `points` as GlimmeradeEngine.touches has them. */
    private record Input(int frame, String kind, int phase, int[] ids, float[] points) {
        static Input touch(int frame, int phase, int[] ids, float... points) {
            return new Input(frame, "touch", phase, ids, points);
        }

        static Input of(int frame, String kind) {
            return new Input(frame, kind, 0, new int[0], new float[0]);
        }
    }

    private static final int BEGAN = GlimmeradeEngine.TOUCH_BEGAN;
    private static final int MOVED = GlimmeradeEngine.TOUCH_MOVED;
    private static final int ENDED = GlimmeradeEngine.TOUCH_ENDED;

    // Points in surface pixels, from the headless host's dumps of this window: the start button, the menu, its
    // photo button, the photo layer's save and close buttons, a spot of the start screen's backdrop, the girl's
    // face and hair, and the spa room's sponge.
    private static final float[] START = {540f, 1816.875f};
    private static final float[] BACKDROP = {200f, 1000f};
    private static final float[] FACE = {540f, 800f};
    private static final float[] SPONGE = {540f, 1723f};
    private static final float[] HAIR = {300f, 1000f};
    private static final float[] MENU = {73.28125f, 82.03125f};
    private static final float[] PHOTO = {73.28125f, 491.71875f};
    private static final float[] SAVE = {940.625f, 1780.625f};
    private static final float[] CLOSE = {1037.8125f, 56.25f};

    private static List<Input> inputs() {
        List<Input> inputs = new ArrayList<>(FIXED_INPUTS);
        // Once the shelf has slid in: the sponge held 0.2 s, then dragged up onto the face; a second finger taps
        // the hair on the way, which must not take the drag over.
        inputs.add(Input.touch(570, BEGAN, new int[] {0}, SPONGE));
        for (int step = 1; step <= 18; ++step) {
            inputs.add(Input.touch(582 + step, MOVED, new int[] {0}, SPONGE[0], SPONGE[1] - 50f * step));
        }
        inputs.add(Input.touch(590, BEGAN, new int[] {1}, HAIR));
        inputs.add(Input.touch(592, ENDED, new int[] {1}, HAIR));
        inputs.add(Input.touch(602, ENDED, new int[] {0}, SPONGE[0], SPONGE[1] - 50f * 18));
        return inputs;
    }

    private static final List<Input> FIXED_INPUTS = List.of(
        // The start button pressed while a second finger rests on the backdrop and both move a little.
        Input.touch(240, BEGAN, new int[] {0}, START),
        Input.touch(241, BEGAN, new int[] {1}, BACKDROP),
        Input.touch(242, MOVED, new int[] {0, 1}, START[0], START[1], BACKDROP[0] + 12f, BACKDROP[1] - 8f),
        Input.touch(243, ENDED, new int[] {1}, BACKDROP[0] + 12f, BACKDROP[1] - 8f),
        Input.touch(244, ENDED, new int[] {0}, START),
        // The menu opened by a second finger while the first rests on the girl's face.
        Input.touch(359, BEGAN, new int[] {0}, FACE),
        Input.touch(360, BEGAN, new int[] {3}, MENU),
        Input.touch(362, MOVED, new int[] {0, 3}, FACE[0] + 6f, FACE[1], MENU[0], MENU[1]),
        Input.touch(363, ENDED, new int[] {3}, MENU),
        Input.touch(364, ENDED, new int[] {0}, FACE[0] + 6f, FACE[1]),
        Input.touch(432, BEGAN, new int[] {0}, PHOTO),
        Input.touch(435, ENDED, new int[] {0}, PHOTO),
        Input.touch(456, BEGAN, new int[] {0}, SAVE),
        Input.touch(459, ENDED, new int[] {0}, SAVE),
        Input.touch(480, BEGAN, new int[] {0}, CLOSE),
        Input.touch(483, ENDED, new int[] {0}, CLOSE),
        Input.of(500, "banner"),
        Input.of(510, "back"),
        Input.of(541, "background"),
        Input.of(561, "foreground"));
    private static final List<Input> INPUTS = inputs();
    private static final int[] SHOTS = {239, 300, 450, 540, 596, LAST_FRAME};

    private static final List<String> failures = new ArrayList<>();

    private static void check(boolean condition, String what) {
        if (!condition) {
            failures.add(what);
        }
    }

    public static void main(String[] args) throws Exception {
        Path library = Path.of(args[0]);
        Path headless = Path.of(args[1]);
        Path builtAssets = Path.of(args[2]);
        Path work = Path.of(args[3]);
        deleteTree(work);
        Path files = work.resolve("phone-files");
        Path assets = files.resolve("assets");
        Path phonePictures = files.resolve("pictures");
        AssetUnpacker.ensureUnpacked(new FolderAssetSource(builtAssets), assets, "test-1");
        GlimmeradeHelper.usePictures(phonePictures);

        System.load(library.toAbsolutePath().toString());
        long seed = startOnAFreshSecond(assets, phonePictures);
        Map<Integer, byte[]> phoneShots = playOnPhone();
        checkPhoto(phonePictures.resolve("photo1.png"));

        Path headlessOut = work.resolve("headless");
        runHeadless(headless, assets, headlessOut, seed);
        for (int frame : SHOTS) {
            compareShot(frame, phoneShots.get(frame), headlessOut.resolve("shot-" + frame + ".png"));
        }

        for (String failure : failures) {
            System.out.println("FAIL: " + failure);
        }
        System.out.println(failures.isEmpty() ? "PhoneJvmTest: passed" : "PhoneJvmTest: failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    /** The game seeds its random numbers with the start's whole second, which the headless run is given. */
    private static long startOnAFreshSecond(Path assets, Path pictures) throws InterruptedException {
        while (System.currentTimeMillis() % 1000 > 100) {
            Thread.sleep(10);
        }
        long seed = System.currentTimeMillis() / 1000;
        check(GlimmeradeEngine.start(assets.toString(), pictures.toString(), WIDTH, HEIGHT), "the game starts");
        check(System.currentTimeMillis() / 1000 == seed, "the start took less than 0.9 s");
        check(!GlimmeradeEngine.start(assets.toString(), pictures.toString(), WIDTH, HEIGHT),
            "a second start is refused");
        GlimmeradeEngine.surfaceChanged(WIDTH, HEIGHT);
        return seed;
    }

    private static Map<Integer, byte[]> playOnPhone() throws InterruptedException {
        ByteBuffer pixels = ByteBuffer.allocateDirect(WIDTH * HEIGHT * 4);
        byte[] screen = new byte[WIDTH * HEIGHT * 4];
        int[] changed = new int[4];
        Map<Integer, byte[]> shots = new TreeMap<>();
        long now = 5_000_000_000L;
        boolean paused = false;
        int framesWithoutChange = 0;
        for (int frame = 1; frame <= LAST_FRAME; ++frame) {
            for (Input input : INPUTS) {
                if (input.frame() == frame) {
                    paused = give(input, paused);
                }
            }
            now += FRAME_NANOS;
            boolean drew = GlimmeradeEngine.frame(now, pixels, changed);
            if (drew) {
                copyRectangle(pixels, screen, changed);
            } else {
                ++framesWithoutChange;
            }
            check(drew || frame != 1, "the first frame draws the whole surface");
            check(!drew || !paused, "frame " + frame + " draws nothing while paused");
            checkCallsAfter(frame);
            for (int shot : SHOTS) {
                if (shot == frame) {
                    shots.put(frame, screen.clone());
                }
            }
        }
        awaitGallerySave(pixels, changed, now);
        check(framesWithoutChange >= 20, "the 20 paused frames and steady ones report no change (" + framesWithoutChange + ")");
        checkRefusals(pixels, now);
        return shots;
    }

    /**
     * The gallery call follows the photo's file, which is encoded off the engine thread in wall-clock time; frames
     * here run faster than a display's, so more of them may pass before it comes.
     */
    private static void awaitGallerySave(ByteBuffer pixels, int[] changed, long now) throws InterruptedException {
        long giveUp = System.currentTimeMillis() + 20_000;
        takeCalls();
        while (!allCalls.contains("savePrintScreen") && System.currentTimeMillis() < giveUp) {
            Thread.sleep(16);
            now += FRAME_NANOS;
            GlimmeradeEngine.frame(now, pixels, changed);
            takeCalls();
        }
        check(allCalls.contains("savePrintScreen")
            && allCalls.indexOf("savePrintScreen") > allCalls.indexOf("getSDPictures"),
            "the written photo is handed to the gallery: " + allCalls);
    }

    /** Every call of the run, in order, as they are taken. */
    private static final List<String> allCalls = new ArrayList<>();

    private static List<String> takeCalls() {
        List<String> calls = PhoneCalls.take();
        allCalls.addAll(calls);
        return calls;
    }

    /** What Java might hand the natives by mistake is refused without harm (and without a JNI warning). */
    private static void checkRefusals(ByteBuffer pixels, long now) throws InterruptedException {
        int[] changed = new int[4];
        check(!GlimmeradeEngine.frame(now, ByteBuffer.allocateDirect(16), changed), "a buffer too small is refused");
        check(!GlimmeradeEngine.frame(now, ByteBuffer.allocate(WIDTH * HEIGHT * 4), changed),
            "a buffer that is not direct is refused");
        check(!GlimmeradeEngine.frame(now, null, changed), "no buffer is refused");
        check(!GlimmeradeEngine.frame(now, pixels, new int[2]), "a rectangle of two ints is refused");
        GlimmeradeEngine.touches(7, new int[] {0}, new float[] {1f, 1f});
        GlimmeradeEngine.touches(BEGAN, new int[] {0, 1}, new float[] {1f, 1f});
        GlimmeradeEngine.touches(BEGAN, null, null);
        GlimmeradeEngine.touches(MOVED, new int[] {0}, new float[] {Float.NaN, Float.POSITIVE_INFINITY});
        GlimmeradeEngine.surfaceChanged(-1, 5);
        boolean[] drewElsewhere = {true};
        Thread other = new Thread(() -> drewElsewhere[0] = GlimmeradeEngine.frame(now + 1, pixels, changed));
        other.start();
        other.join();
        check(!drewElsewhere[0], "a frame on another thread than the engine's is refused");
    }

    private static boolean give(Input input, boolean paused) throws InterruptedException {
        switch (input.kind()) {
            case "touch" -> GlimmeradeEngine.touches(input.phase(), input.ids(), input.points());
            case "back" -> GlimmeradeEngine.backKey();
            case "background" -> {
                GlimmeradeEngine.pause();
                return true;
            }
            case "foreground" -> {
                GlimmeradeEngine.resume();
                return false;
            }
            case "banner" -> {
                // The ad SDK reports from a thread of its own.
                Thread listener = new Thread(ADBannerManager::callback, "ad-listener");
                listener.start();
                listener.join();
            }
            default -> throw new IllegalArgumentException(input.kind());
        }
        return paused;
    }

    private static void checkCallsAfter(int frame) {
        if (frame == 244 + 1) {
            List<String> calls = takeCalls();
            check(calls.contains("playMusic start.mp3 loop"), "the start screen's music plays: " + calls);
        } else if (frame == 479) {
            List<String> calls = takeCalls();
            check(calls.contains("playMusic game.mp3 loop"), "the room's music plays: " + calls);
            check(calls.contains("getSDPictures"), "the save button asks where to write the photo: " + calls);
        } else if (frame == 520) {
            check(takeCalls().contains("showMessage"), "the back key asks for the alert");
        } else if (frame == 541) {
            List<String> calls = takeCalls();
            check(calls.contains("pauseMusic") && calls.contains("pauseAllEffects"),
                "pause pauses the music and the effects: " + calls);
        } else if (frame == 561) {
            List<String> calls = takeCalls();
            check(calls.contains("resumeMusic"), "resume resumes the music: " + calls);
        }
    }

    /** What the activity does: copy the changed rectangle of the bitmap onto the screen. */
    private static void copyRectangle(ByteBuffer pixels, byte[] screen, int[] changed) {
        int left = changed[0];
        int top = changed[1];
        int right = changed[2];
        int bottom = changed[3];
        if (left < 0 || top < 0 || right > WIDTH || bottom > HEIGHT || left >= right || top >= bottom) {
            failures.add("a changed rectangle outside the surface: " + left + "," + top + "," + right + "," + bottom);
            return;
        }
        for (int y = top; y < bottom; ++y) {
            int at = (y * WIDTH + left) * 4;
            pixels.get(at, screen, at, (right - left) * 4);
        }
    }

    private static void checkPhoto(Path photo) throws InterruptedException, IOException {
        // The engine encodes photos off its thread; the file lands a little after the gallery call.
        for (int wait = 0; wait < 200 && !Files.isRegularFile(photo); ++wait) {
            Thread.sleep(50);
        }
        BufferedImage image = Files.isRegularFile(photo) ? ImageIO.read(photo.toFile()) : null;
        check(image != null && image.getWidth() == WIDTH && image.getHeight() == HEIGHT,
            "the photo is a PNG of the window's size at " + photo);
    }

    private static String at(int frame) {
        return String.format(Locale.ROOT, "%.6f", frame / 60.0);
    }

    private static void runHeadless(Path headless, Path assets, Path out, long seed)
        throws IOException, InterruptedException {
        Files.createDirectories(out);
        // The script's lines in the order of their frames; a shot is taken after its frame's input.
        Map<Integer, StringBuilder> lines = new TreeMap<>();
        for (Input input : INPUTS) {
            lines.computeIfAbsent(input.frame(), frame -> new StringBuilder()).append(headlessLine(input));
        }
        for (int shot : SHOTS) {
            lines.computeIfAbsent(shot, frame -> new StringBuilder()).append("{\"at\":").append(at(shot))
                .append(",\"shot\":\"").append(out.resolve("shot-" + shot + ".png")).append("\"}\n");
        }
        StringBuilder script = new StringBuilder();
        lines.values().forEach(script::append);
        Path scriptFile = out.resolve("phone.jsonl");
        Files.writeString(scriptFile, script, StandardCharsets.UTF_8);
        Process process = new ProcessBuilder(headless.toString(), "--script", scriptFile.toString(), "--size",
            WIDTH + "x" + HEIGHT, "--seed", Long.toString(seed), "--assets", assets.toString(), "--pictures",
            out.resolve("pictures").toString())
            .redirectErrorStream(true).redirectOutput(out.resolve("headless.log").toFile()).start();
        check(process.waitFor() == 0, "the headless host plays the same input, see " + out.resolve("headless.log"));
    }

    private static String headlessLine(Input input) {
        if (input.kind().equals("back")) {
            return "{\"at\":" + at(input.frame()) + ",\"key\":\"back\"}\n";
        }
        if (!input.kind().equals("touch")) {
            return "{\"at\":" + at(input.frame()) + ",\"" + input.kind() + "\":true}\n";
        }
        String phase = input.phase() == BEGAN ? "begin" : input.phase() == MOVED ? "move" : "end";
        StringBuilder lines = new StringBuilder();
        for (int i = 0; i < input.ids().length; ++i) {
            float x = input.points()[2 * i];
            float y = HEIGHT - input.points()[2 * i + 1];
            StringBuilder line = new StringBuilder();
            line.append("{\"at\":").append(at(input.frame())).append(",\"touch\":\"").append(phase).append('"');
            if (input.ids()[i] != 0) {
                line.append(",\"id\":").append(input.ids()[i]);
            }
            lines.append(line).append(",\"x\":").append(x).append(",\"y\":").append(y).append("}\n");
        }
        return lines.toString();
    }

    private static void compareShot(int frame, byte[] phone, Path headlessShot) throws IOException {
        BufferedImage image = Files.isRegularFile(headlessShot) ? ImageIO.read(headlessShot.toFile()) : null;
        if (image == null || image.getWidth() != WIDTH || image.getHeight() != HEIGHT) {
            failures.add("no headless shot of frame " + frame + " at " + headlessShot);
            return;
        }
        int[] argb = image.getRGB(0, 0, WIDTH, HEIGHT, null, 0, WIDTH);
        int differing = 0;
        int first = -1;
        for (int i = 0; i < argb.length; ++i) {
            int expected = argb[i];
            int at = i * 4;
            boolean same = (phone[at] & 0xFF) == ((expected >> 16) & 0xFF) && (phone[at + 1] & 0xFF) == ((expected >> 8) & 0xFF)
                && (phone[at + 2] & 0xFF) == (expected & 0xFF) && (phone[at + 3] & 0xFF) == ((expected >>> 24) & 0xFF);
            if (!same) {
                ++differing;
                first = first < 0 ? i : first;
            }
        }
        check(differing == 0, "frame " + frame + ": " + differing + " pixels differ from the headless shot, the first at ("
            + (first % WIDTH) + ", " + (first / WIDTH) + ")");
    }

    private static void deleteTree(Path root) throws IOException {
        if (!Files.exists(root)) {
            return;
        }
        try (var paths = Files.walk(root)) {
            for (Path path : paths.sorted((a, b) -> b.compareTo(a)).toList()) {
                Files.delete(path);
            }
        }
    }
}
