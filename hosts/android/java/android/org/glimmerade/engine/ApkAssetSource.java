package org.glimmerade.engine;

import android.content.res.AssetManager;
import java.io.IOException;
import java.io.InputStream;
import java.util.ArrayList;
import java.util.List;

/** The APK's assets for AssetUnpacker: folders are walked through the asset manager's listing. */
final class ApkAssetSource implements AssetUnpacker.Source {
    private final AssetManager assets;

    ApkAssetSource(AssetManager assets) {
        this.assets = assets;
    }

    @Override
    public List<String> list() throws IOException {
        List<String> files = new ArrayList<>();
        walk("", files);
        return files;
    }

    private void walk(String folder, List<String> files) throws IOException {
        String[] names = assets.list(folder);
        for (String name : names == null ? new String[0] : names) {
            String path = folder.isEmpty() ? name : folder + "/" + name;
            String[] inside = assets.list(path);
            if (inside != null && inside.length > 0) {
                walk(path, files);
            } else if (!folder.isEmpty() || !isPlatformFolder(name)) {
                files.add(path);
            }
        }
    }

    // The asset manager lists the platform's own folders at its root beside the app's.
    private static boolean isPlatformFolder(String name) {
        return name.equals("images") || name.equals("webkit") || name.equals("sounds");
    }

    @Override
    public InputStream open(String name) throws IOException {
        return assets.open(name, AssetManager.ACCESS_STREAMING);
    }
}
