package org.glimmerade.engine;

import java.io.BufferedWriter;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;

/**
 * Unpacks the app's assets into a folder once, so the engine reads them as plain files. The folder's stamp,
 * written last, names the app version and every file with its size: a start finds the stamp of its own version
 * and every file whole, or unpacks everything again. A stopped unpack leaves no stamp, so it is never half-used.
 */
public final class AssetUnpacker {
    /** Where the assets come from: the APK's asset manager on a phone, a folder in tests. */
    public interface Source {
        /** Every file, by names relative to the asset root with '/' between folders. */
        List<String> list() throws IOException;

        InputStream open(String name) throws IOException;
    }

    public static final String STAMP = ".glimmerade-assets";
    private static final String VERSION_PREFIX = "version ";

    private AssetUnpacker() {}

    /** Makes {@code target} hold the source's files for {@code version}; true when it had to unpack them. */
    public static boolean ensureUnpacked(Source source, Path target, String version) throws IOException {
        if (isComplete(target, version)) {
            return false;
        }
        Files.createDirectories(target);
        Files.deleteIfExists(target.resolve(STAMP));
        List<String> lines = new ArrayList<>();
        lines.add(VERSION_PREFIX + version);
        for (String name : source.list()) {
            Path file = resolveInside(target, name);
            Files.createDirectories(file.getParent());
            Path part = file.resolveSibling(file.getFileName() + ".part");
            try (InputStream in = source.open(name)) {
                Files.copy(in, part, StandardCopyOption.REPLACE_EXISTING);
            }
            Files.move(part, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            lines.add(Files.size(file) + " " + name);
        }
        Path stampPart = target.resolve(STAMP + ".part");
        try (BufferedWriter out = Files.newBufferedWriter(stampPart, StandardCharsets.UTF_8)) {
            for (String line : lines) {
                out.write(line);
                out.write('\n');
            }
        }
        Files.move(stampPart, target.resolve(STAMP), StandardCopyOption.REPLACE_EXISTING,
            StandardCopyOption.ATOMIC_MOVE);
        return true;
    }

    /** Whether the folder's stamp is of this version and every file it lists is there with its size. */
    static boolean isComplete(Path target, String version) {
        List<String> lines;
        try {
            lines = Files.readAllLines(target.resolve(STAMP), StandardCharsets.UTF_8);
        } catch (IOException | RuntimeException unreadable) {
            return false;
        }
        if (lines.isEmpty() || !lines.get(0).equals(VERSION_PREFIX + version)) {
            return false;
        }
        try {
            for (String line : lines.subList(1, lines.size())) {
                int space = line.indexOf(' ');
                if (space <= 0) {
                    return false;
                }
                long size = Long.parseLong(line.substring(0, space));
                Path file = resolveInside(target, line.substring(space + 1));
                if (!Files.isRegularFile(file) || Files.size(file) != size) {
                    return false;
                }
            }
        } catch (IOException | NumberFormatException broken) {
            return false;
        }
        return true;
    }

    /** The file of an asset name; an empty, absolute or climbing name is refused, it would land elsewhere. */
    static Path resolveInside(Path target, String name) throws IOException {
        Path root = target.toAbsolutePath().normalize();
        Path file = root.resolve(name).normalize();
        if (name.isEmpty() || name.startsWith("/") || !file.startsWith(root) || file.equals(root)
            || name.endsWith(".part") || name.equals(STAMP)) {
            throw new IOException("no asset may be named \"" + name + "\"");
        }
        return file;
    }
}
