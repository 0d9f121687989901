package org.glimmerade.engine;

import android.app.Activity;
import android.content.pm.ActivityInfo;
import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.graphics.Bitmap;
import android.graphics.Canvas;
import android.graphics.Rect;
import android.os.Bundle;
import android.os.Handler;
import android.os.HandlerThread;
import android.util.Log;
import android.view.Choreographer;
import android.view.KeyEvent;
import android.view.MotionEvent;
import android.view.SurfaceHolder;
import android.view.SurfaceView;
import android.view.WindowManager;
import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.util.concurrent.CountDownLatch;

/**
 * The game's one screen: full screen, portrait, a SurfaceView drawn from the engine's frames. Everything the
 * engine is told happens on one engine thread, whose Choreographer paces the frames; this class only relays
 * Android's events there. What it decides lives in plain classes (AssetUnpacker, TouchTranslator) or natively.
 */
public class GlimmeradeActivity extends Activity implements SurfaceHolder.Callback, Choreographer.FrameCallback {
    private static final String TAG = "Glimmerade";

    static {
        System.loadLibrary("glimmerade_android");
    }

    // The library's game lives as long as the process, and so does its thread: an activity made again (after a
    // configuration change) finds both running.
    private static final HandlerThread engineThread = startEngineThread();
    private static final Handler engine = new Handler(engineThread.getLooper());
    // Touched on the engine thread only.
    private static Choreographer choreographer;
    private static boolean assetsReady;
    private static boolean started;

    private final int[] changed = new int[4];
    // Touched on the engine thread only.
    private SurfaceHolder holder;
    private Bitmap bitmap;
    private ByteBuffer pixels;
    private boolean resumed;

    private static HandlerThread startEngineThread() {
        HandlerThread thread = new HandlerThread("glimmerade-engine");
        thread.start();
        return thread;
    }

    @Override
    protected void onCreate(Bundle state) {
        super.onCreate(state);
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_FULLSCREEN | WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        setRequestedOrientation(ActivityInfo.SCREEN_ORIENTATION_PORTRAIT);
        SurfaceView view = new SurfaceView(this);
        view.getHolder().addCallback(this);
        setContentView(view);
        GlimmeradeHelper.attach(this, new File(getFilesDir(), "pictures"));
        GlimmeradeAudio.attach(this);

        engine.post(() -> {
            if (choreographer == null) {
                choreographer = Choreographer.getInstance();
                assetsReady = unpackAssets();
            }
        });
    }

    private File assetFolder() {
        return new File(getFilesDir(), "assets");
    }

    private boolean unpackAssets() {
        try {
            PackageInfo info = getPackageManager().getPackageInfo(getPackageName(), 0);
            // An update or a reinstall of the same version changes lastUpdateTime: either unpacks again.
            String version = info.getLongVersionCode() + "-" + info.lastUpdateTime;
            AssetUnpacker.ensureUnpacked(new ApkAssetSource(getAssets()), assetFolder().toPath(), version);
            return true;
        } catch (IOException | PackageManager.NameNotFoundException failure) {
            Log.e(TAG, "cannot unpack the assets", failure);
            return false;
        }
    }

    @Override
    public void surfaceCreated(SurfaceHolder created) {}

    @Override
    public void surfaceChanged(SurfaceHolder changedHolder, int format, int width, int height) {
        engine.post(() -> {
            holder = changedHolder;
            if (bitmap == null || bitmap.getWidth() != width || bitmap.getHeight() != height) {
                bitmap = Bitmap.createBitmap(width, height, Bitmap.Config.ARGB_8888);
                pixels = ByteBuffer.allocateDirect(width * height * 4);
            }
            // Either way the next frame is drawn whole: a surface made again starts blank.
            if (!started && assetsReady) {
                started = GlimmeradeEngine.start(assetFolder().getPath(), GlimmeradeHelper.picturesFolder().getPath(),
                    width, height);
            } else if (started) {
                GlimmeradeEngine.surfaceChanged(width, height);
            }
            scheduleFrame();
        });
    }

    @Override
    public void surfaceDestroyed(SurfaceHolder destroyed) {
        // No frame may draw into the surface once this returns.
        CountDownLatch stopped = new CountDownLatch(1);
        engine.post(() -> {
            holder = null;
            choreographer.removeFrameCallback(this);
            stopped.countDown();
        });
        try {
            stopped.await();
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        }
    }

    private void scheduleFrame() {
        choreographer.removeFrameCallback(this);
        if (started && resumed && holder != null) {
            choreographer.postFrameCallback(this);
        }
    }

    @Override
    public void doFrame(long frameTimeNanos) {
        if (!started || !resumed || holder == null) {
            return;
        }
        choreographer.postFrameCallback(this);
        if (!GlimmeradeEngine.frame(frameTimeNanos, pixels, changed)) {
            return;
        }
        pixels.rewind();
        bitmap.copyPixelsFromBuffer(pixels);
        Rect dirty = new Rect(changed[0], changed[1], changed[2], changed[3]);
        // The surface may ask for more than the changed rectangle; the bitmap holds the whole frame.
        Canvas canvas = holder.lockCanvas(dirty);
        if (canvas != null) {
            canvas.drawBitmap(bitmap, dirty, dirty, null);
            holder.unlockCanvasAndPost(canvas);
        }
    }

    @Override
    public boolean onTouchEvent(MotionEvent event) {
        int count = event.getPointerCount();
        int[] ids = new int[count];
        float[] xs = new float[count];
        float[] ys = new float[count];
        for (int i = 0; i < count; ++i) {
            ids[i] = event.getPointerId(i);
            xs[i] = event.getX(i);
            ys[i] = event.getY(i);
        }
        for (TouchTranslator.TouchCall call :
            TouchTranslator.translate(event.getActionMasked(), event.getActionIndex(), ids, xs, ys)) {
            engine.post(() -> GlimmeradeEngine.touches(call.phase(), call.pointerIds(), call.points()));
        }
        return true;
    }

    @Override
    public boolean onKeyUp(int keyCode, KeyEvent event) {
        if (keyCode != KeyEvent.KEYCODE_BACK) {
            return super.onKeyUp(keyCode, event);
        }
        engine.post(GlimmeradeEngine::backKey);
        return true;
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        // The game answers the back key itself (its alert offers to quit); the activity must not close on it.
        return keyCode == KeyEvent.KEYCODE_BACK || super.onKeyDown(keyCode, event);
    }

    @Override
    protected void onPause() {
        super.onPause();
        engine.post(() -> {
            resumed = false;
            choreographer.removeFrameCallback(this);
            GlimmeradeEngine.pause();
        });
    }

    @Override
    protected void onResume() {
        super.onResume();
        engine.post(() -> {
            resumed = true;
            GlimmeradeEngine.resume();
            scheduleFrame();
        });
    }

}
