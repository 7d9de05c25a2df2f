package com.ottervale.lumigrid2;

/**
 * The engine's native methods, through which a Java host runs the game in liblumigrid.so.
 *
 * <p>The thread that calls {@link #nativeStart} becomes the engine's thread: every other method
 * must be called on it (a call from another thread is logged and ignored). Work for the game from
 * other threads goes through the host class's native callbacks, which the engine queues for its
 * next frame. The game runs once per process.
 */
public final class GameEngine {
  private GameEngine() {}

  /**
   * Opens the profile in {@code writableDir} (created when missing), reads content from
   * {@code resourcesDir} and launches the game on a frame of the given size in pixels. False when
   * a folder is unusable, the size is not a frame size, or the game was started before.
   */
  public static native boolean nativeStart(
      String writableDir, String resourcesDir, int widthPixels, int heightPixels);

  /** Runs one frame of the given length; false once the game has ended. */
  public static native boolean nativeFrame(float seconds);

  /** Touches in frame pixels, origin at the top left, y down (as a view reports them). */
  public static native void nativeTouchDown(int id, float x, float y);

  public static native void nativeTouchMove(int id, float x, float y);

  public static native void nativeTouchUp(int id, float x, float y);

  public static native void nativeTouchCancel(int id, float x, float y);

  /** The Back key. */
  public static native void nativeBackKey();

  /** The application goes to the background: the game saves what it keeps; no frames run. */
  public static native void nativePause();

  /** The application comes back. */
  public static native void nativeResume();

  /** A saved quit; afterwards {@link #nativeFrame} returns false. */
  public static native void nativeEnd();
}
