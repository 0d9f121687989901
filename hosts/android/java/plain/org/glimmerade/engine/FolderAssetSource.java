package org.glimmerade.engine;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.stream.Stream;

/** Assets from a folder, as a host build makes them. */
public final class FolderAssetSource implements AssetUnpacker.Source {
    private final Path root;

    public FolderAssetSource(Path root) {
        this.root = root;
    }

    @Override
    public List<String> list() throws IOException {
        try (Stream<Path> files = Files.walk(root)) {
            return files.filter(Files::isRegularFile).map(file -> root.relativize(file).toString().replace('\\', '/'))
                .sorted().toList();
        }
    }

    @Override
    public InputStream open(String name) throws IOException {
        return Files.newInputStream(AssetUnpacker.resolveInside(root, name));
    }
}
