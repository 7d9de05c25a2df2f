import com.ottervale.lumigrid2.GameEngine;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * The library in a JVM whose host class is missing or wrong:
 * {@code NoHostTest CASE LIBRARY PROBE RESOURCES SCRATCH}. Every Java call gives its neutral
 * result and the game runs on.
 */
public final class NoHostTest {
  private static final String NEUTRAL = "false||||";

  public static void main(String[] args) throws Exception {
    System.load(args[1]);
    System.load(args[2]);
    BridgeProbe.captureLog();
    switch (args[0]) {
      case "no_host_class" -> noHostClass(args[3], Files.createDirectories(Path.of(args[4])));
      case "wrong_host_methods" -> wrongHostMethods();
      default -> Check.that(false, "no case " + args[0]);
    }
    Check.finish(args[0]);
  }

  private static void noHostClass(String resources, Path scratch) throws Exception {
    Check.equal(BridgeProbe.text(BridgeProbe.callEveryEntryPoint()), NEUTRAL,
        "every call is neutral");
    String data = Files.createTempDirectory(scratch, "data").toString();
    Check.that(GameEngine.nativeStart(data, resources, 640, 960), "the game starts");
    boolean running = true;
    for (int i = 0; i < 60; ++i) running &= GameEngine.nativeFrame(1f / 60);
    Check.that(running && BridgeProbe.sceneRunning(), "the game runs");
    GameEngine.nativeEnd();
  }

  // A method with the wrong result type, one that is not static, one with the wrong parameters
  // and the missing ones are all neutral, each logged once; the one right method is reached.
  private static void wrongHostMethods() {
    Check.equal(BridgeProbe.text(BridgeProbe.callEveryEntryPoint()), NEUTRAL,
        "the wrong methods are neutral");
    Check.equal(BridgeProbe.text(BridgeProbe.callEveryEntryPoint()), NEUTRAL, "and again");
    Check.equal(Integer.getInteger("logins", 0), 2, "facebook_login reached both times");
    Check.that(System.getProperty("postScore") == null, "facebook_postScore(long, int) not called");
    String log = BridgeProbe.text(BridgeProbe.takeLog());
    for (String method : new String[] {"facebook_IsSessionValid ()Z",
             "facebook_getScoresResponse ()Ljava/lang/String;", "facebook_postScore (II)V",
             "facebook_postAchievement (ILjava/lang/String;)V", "rateApp ()V"}) {
      Check.equal(Check.occurrences(log, "JNI: the host class has no static method " + method
          + "; calls to it do nothing"), 1, method + " logged once");
    }
    Check.that(!log.contains("facebook_login"), "the right method is not complained about");
  }
}
