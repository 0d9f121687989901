package org.glimmerade.engine;

import android.content.Context;
import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;
import java.io.IOException;
import java.util.HashMap;
import java.util.Map;

/**
 * The game's sound, called by the library on the engine thread: music through one MediaPlayer, effects through
 * one SoundPool. Names are the game's, paths the unpacked files ("" when the game asked for a missing one);
 * effect ids are the engine's.
 */
public final class GlimmeradeAudio {
    private static final String TAG = "GlimmeradeAudio";
    private static final int MAX_STREAMS = 8;
    private static MediaPlayer music;
    private static boolean musicPaused;
    private static SoundPool pool;
    private static final Map<String, Integer> loadedSounds = new HashMap<>();
    private static final Map<Integer, Integer> streams = new HashMap<>();

    private GlimmeradeAudio() {}

    static synchronized void attach(Context context) {
        if (pool == null) {
            AudioAttributes game = new AudioAttributes.Builder().setUsage(AudioAttributes.USAGE_GAME)
                .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION).build();
            pool = new SoundPool.Builder().setMaxStreams(MAX_STREAMS).setAudioAttributes(game).build();
        }
    }

    public static synchronized void preloadMusic(String name, String path) {}

    public static synchronized void playMusic(String name, String path, boolean loop) {
        stopMusic();
        if (path.isEmpty()) {
            return;
        }
        MediaPlayer player = new MediaPlayer();
        try {
            player.setDataSource(path);
            player.setLooping(loop);
            player.prepare();
            player.start();
            music = player;
            musicPaused = false;
        } catch (IOException | RuntimeException failure) {
            Log.e(TAG, "cannot play " + name, failure);
            player.release();
        }
    }

    public static synchronized void pauseMusic() {
        if (music != null && music.isPlaying()) {
            music.pause();
            musicPaused = true;
        }
    }

    public static synchronized void resumeMusic() {
        if (music != null && musicPaused) {
            music.start();
            musicPaused = false;
        }
    }

    public static synchronized void stopMusic() {
        if (music != null) {
            music.release();
            music = null;
        }
        musicPaused = false;
    }

    /** "()Z" */
    public static synchronized boolean isMusicPlaying() {
        return music != null && music.isPlaying();
    }

    public static synchronized void preloadEffect(String name, String path) {
        soundOf(path);
    }

    public static synchronized void playEffect(int id, String name, String path, boolean loop, float pitch, float pan,
        float gain) {
        Integer sound = soundOf(path);
        if (sound == null) {
            return;
        }
        float left = gain * Math.min(1f, 1f - pan);
        float right = gain * Math.min(1f, 1f + pan);
        // A sound still loading plays nothing this time (SoundPool answers 0), as a busy mixer would drop it.
        int stream = pool.play(sound, left, right, 1, loop ? -1 : 0, Math.max(0.5f, Math.min(2f, pitch)));
        if (stream != 0) {
            streams.put(id, stream);
        }
    }

    private static Integer soundOf(String path) {
        if (path.isEmpty() || pool == null) {
            return null;
        }
        return loadedSounds.computeIfAbsent(path, file -> pool.load(file, 1));
    }

    public static synchronized void stopEffect(int id) {
        Integer stream = streams.remove(id);
        if (stream != null) {
            pool.stop(stream);
        }
    }

    public static synchronized void pauseAllEffects() {
        if (pool != null) {
            pool.autoPause();
        }
    }

    public static synchronized void resumeAllEffects() {
        if (pool != null) {
            pool.autoResume();
        }
    }

    public static synchronized void stopAllEffects() {
        for (int stream : streams.values()) {
            pool.stop(stream);
        }
        streams.clear();
    }
}
