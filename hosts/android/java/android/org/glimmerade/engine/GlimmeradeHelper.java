package org.glimmerade.engine;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.ContentResolver;
import android.content.ContentValues;
import android.content.Intent;
import android.net.Uri;
import android.os.Environment;
import android.provider.MediaStore;
import android.util.Log;
import java.io.File;
import java.io.IOException;
import java.io.OutputStream;
import java.lang.ref.WeakReference;
import java.nio.file.Files;

/**
 * The static methods the game calls through JNI, on the engine thread; signatures "()V" unless noted. The ad
 * methods are seams for the app's own ad SDKs; dialogs and intents go to the activity's UI thread.
 */
public final class GlimmeradeHelper {
    private static final String TAG = "GlimmeradeHelper";
    private static WeakReference<Activity> activity = new WeakReference<>(null);
    private static File pictures;
    private static File lastPicture;

    private GlimmeradeHelper() {}

    static synchronized void attach(Activity current, File picturesFolder) {
        activity = new WeakReference<>(current);
        pictures = picturesFolder;
    }

    static synchronized File picturesFolder() {
        return pictures;
    }

    public static void showAdmobJNI() { adSeam("showAdmobJNI"); }
    public static void hideAdmobJNI() { adSeam("hideAdmobJNI"); }
    public static void showChartBoostJNI() { adSeam("showChartBoostJNI"); }
    public static void showAdmobInterstitialAdJNI() { adSeam("showAdmobInterstitialAdJNI"); }

    private static void adSeam(String method) {
        Log.i(TAG, method + ": no ad SDK is wired in; the app's ad code goes here");
    }

    /** The back key's alert: Quit closes the game, Stay goes back to it. */
    public static void showMessage() {
        Activity current = activity.get();
        if (current == null) {
            return;
        }
        current.runOnUiThread(() -> new AlertDialog.Builder(current)
            .setMessage("Quit the game?")
            .setPositiveButton("Quit", (dialog, which) -> current.finish())
            .setNegativeButton("Stay", (dialog, which) -> dialog.dismiss())
            .show());
    }

    /** "()Ljava/lang/String;": where the game writes its next photo, a new file in the app's own folder. */
    public static synchronized String getSDPictures() {
        pictures.mkdirs();
        lastPicture = new File(pictures, "glimmerade-" + System.currentTimeMillis() + ".png");
        return lastPicture.getPath();
    }

    /** Puts the last photo into the device's pictures. */
    public static void savePrintScreen() {
        Uri saved = publishLastPicture();
        Log.i(TAG, saved == null ? "the photo is not saved" : "photo saved as " + saved);
    }

    /** Offers the last photo to an e-mail (or any share) app. */
    public static void sendEmailPrintScreen() {
        Activity current = activity.get();
        Uri saved = publishLastPicture();
        if (current == null || saved == null) {
            return;
        }
        Intent send = new Intent(Intent.ACTION_SEND).setType("image/png").putExtra(Intent.EXTRA_STREAM, saved)
            .addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
        current.runOnUiThread(() -> current.startActivity(Intent.createChooser(send, null)));
    }

    private static synchronized Uri publishLastPicture() {
        Activity current = activity.get();
        if (current == null || lastPicture == null || !lastPicture.isFile()) {
            return null;
        }
        ContentValues values = new ContentValues();
        values.put(MediaStore.Images.Media.DISPLAY_NAME, lastPicture.getName());
        values.put(MediaStore.Images.Media.MIME_TYPE, "image/png");
        values.put(MediaStore.Images.Media.RELATIVE_PATH, Environment.DIRECTORY_PICTURES + "/Glimmerade");
        ContentResolver resolver = current.getContentResolver();
        Uri uri = resolver.insert(MediaStore.Images.Media.EXTERNAL_CONTENT_URI, values);
        if (uri == null) {
            return null;
        }
        try (OutputStream out = resolver.openOutputStream(uri)) {
            Files.copy(lastPicture.toPath(), out);
            return uri;
        } catch (IOException failure) {
            Log.e(TAG, "cannot save the photo", failure);
            resolver.delete(uri, null, null);
            return null;
        }
    }
}
