/** The natives of the tests' probe library (jvm_probe.cpp). */
final class BridgeProbe {
  private BridgeProbe() {}

  /** The probe's texts come as UTF-8 bytes. */
  static String text(byte[] utf8) {
    return new String(utf8, java.nio.charset.StandardCharsets.UTF_8);
  }

  static native byte[] callEveryEntryPoint();

  static native byte[] getters();

  static native byte[] callFromNativeThread();

  static native boolean sessionValid();

  static native void postScore(int score, int thenFetch);

  static native void sendRequest(String uids, int type);

  static native void rateApp();

  static native void getScores();

  static native void getRequests();

  static native byte[] loadedFlags();

  static native boolean gameRated();

  static native long framesRun();

  static native boolean sceneRunning();

  static native void watchInput();

  static native byte[] takeInput();

  static native void usePictureService(String host, String caFile);

  static native boolean openLevelOverDialog(int gameScore);

  static native byte[] levelOverRows();

  static native void captureLog();

  static native byte[] takeLog();
}
