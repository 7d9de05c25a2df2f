import com.ottervale.lumigrid2.GameEngine;
import com.ottervale.lumigrid2.Lumigrid2;
import com.ottervale.lumigrid2.SocialCircle;
import java.io.BufferedReader;
import java.io.File;
import java.io.InputStreamReader;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.TimeUnit;

/**
 * The library hosted by our Java test host in a real JVM:
 * {@code BridgeTest CASE LIBRARY PROBE RESOURCES SCRATCH}. Each case ends the JVM with its verdict.
 */
public final class BridgeTest {
  private static final float FRAME = 1f / 60;
  private static String[] args;
  private static String resources;
  private static Path scratch;

  public static void main(String[] arguments) throws Exception {
    args = arguments;
    resources = arguments[3];
    scratch = Files.createDirectories(Path.of(arguments[4]));
    System.load(arguments[1]);
    System.load(arguments[2]);
    BridgeProbe.captureLog();
    switch (arguments[0]) {
      case "game" -> game();
      case "entry_points" -> entryPoints();
      case "host_throws" -> hostThrows();
      case "rating_survives_kill" -> ratingSurvivesKill();
      case "rate_then_wait" -> rateThenWait();
      case "friends_pictures" -> friendsPictures();
      case "reentrant_calls" -> reentrantCalls();
      default -> Check.that(false, "no case " + arguments[0]);
    }
    Check.finish(arguments[0]);
  }

  private static String freshDataDir() throws Exception {
    return Files.createTempDirectory(scratch, "data").toString();
  }

  private static String log() {
    return BridgeProbe.text(BridgeProbe.takeLog());
  }

  private static void allCallsOnThisThread(String what) {
    String me = Thread.currentThread().getName();
    for (String thread : Lumigrid2.takeCallThreads()) {
      Check.equal(thread, me, what + ": a host call off the engine thread");
    }
  }

  // Started through the engine's natives, the game runs frames; answers from the host's network
  // thread wait for the next frame and run on the engine thread; touches, Back, pause, resume and
  // end arrive as a phone's would.
  private static void game() throws Exception {
    String data = freshDataDir();
    Check.that(!GameEngine.nativeFrame(FRAME), "a frame before the start");
    Check.that(!GameEngine.nativeStart(data, resources + "/missing", 640, 960),
        "a start without content");
    Check.that(!GameEngine.nativeStart(data, resources, 0, 960), "a start on an empty frame");
    Check.that(GameEngine.nativeStart(data, resources, 640, 960), "the start");
    Check.that(!GameEngine.nativeStart(data, resources, 640, 960), "a second start");
    boolean running = true;
    for (int i = 0; i < 120; ++i) running &= GameEngine.nativeFrame(FRAME);
    Check.that(running, "the frames run");
    Check.equal(BridgeProbe.framesRun(), 120L, "frames counted by the engine");
    Check.that(BridgeProbe.sceneRunning(), "the loading scene runs");

    Lumigrid2.takeCalls();
    BridgeProbe.getScores();
    Lumigrid2.awaitNetwork();
    Check.equal(Lumigrid2.takeCalls(), List.of("facebook_showFriendLists", "facebook_showScores"),
        "the fetch reached Java");
    Check.equal(BridgeProbe.text(BridgeProbe.loadedFlags()), "000",
        "the network thread's answers wait for the next frame");
    GameEngine.nativeFrame(FRAME);
    Check.equal(BridgeProbe.text(BridgeProbe.loadedFlags()), "101",
        "scores and friend list loaded at the next frame");
    allCallsOnThisThread("fetch and answers");

    boolean[] offThread = {true};
    Thread other = new Thread(() -> offThread[0] = GameEngine.nativeFrame(FRAME), "other");
    other.start();
    other.join();
    Check.that(!offThread[0], "a frame from another thread is refused");
    Check.equal(BridgeProbe.framesRun(), 121L, "no frame ran for the other thread");
    Check.contains(log(), "GameEngine.frame: called on another thread", "the refusal is logged");

    BridgeProbe.watchInput();
    GameEngine.nativeTouchDown(3, 100, 900);
    GameEngine.nativeTouchMove(3, 200, 480);
    GameEngine.nativeTouchUp(3, 640, 0);
    GameEngine.nativeTouchDown(4, 10, 10);
    GameEngine.nativeTouchCancel(4, 10, 10);
    Check.equal(BridgeProbe.text(BridgeProbe.takeInput()),
        "down 3 50.0,30.0;move 3 100.0,240.0;up 3 320.0,480.0;down 4 5.0,475.0;"
            + "cancel 4 5.0,475.0;",
        "frame pixels reach the game as design points");

    BridgeProbe.getRequests();
    Lumigrid2.awaitNetwork();
    GameEngine.nativePause();
    Check.equal(BridgeProbe.text(BridgeProbe.loadedFlags()), "111",
        "answers queued before a pause run before the game saves");
    Check.that(GameEngine.nativeFrame(FRAME), "a frame while paused is no error");
    Check.equal(BridgeProbe.framesRun(), 121L, "no frame runs while paused");
    GameEngine.nativeTouchDown(5, 100, 100);
    GameEngine.nativeBackKey();
    Check.equal(BridgeProbe.text(BridgeProbe.takeInput()), "", "no input while paused");
    GameEngine.nativeResume();
    Check.that(GameEngine.nativeFrame(FRAME), "a frame after resuming");
    Check.equal(BridgeProbe.framesRun(), 122L, "frames run again after resuming");
    GameEngine.nativeBackKey();
    Check.equal(BridgeProbe.text(BridgeProbe.takeInput()), "back;", "the Back key");

    GameEngine.nativeEnd();
    Check.that(!GameEngine.nativeFrame(FRAME), "no frame after the end");
    Check.that(Files.exists(Path.of(data, "userstore.sqlite")), "the profile's store is written");
  }

  // Every entry point reaches its Java method with its arguments in order; the getters give
  // "" for a null answer and the latest answer, any character intact, once there is one.
  private static void entryPoints() throws Exception {
    SocialCircle circle = SocialCircle.sample();
    circle.friends.add(new SocialCircle.Friend(104, "Zoë \"Z\" \uD83D\uDE80", 77));
    circle.friends.add(new SocialCircle.Friend(105, "half \uD800 pair", null));
    Lumigrid2.useCircle(circle);
    Lumigrid2.ratesWhenAsked(false);
    String requests = circle.requestsJson();  // as answered, before r1 is deleted
    // The network answers only once the getters have been asked: before, a quick answer could
    // come between the call that asks for it and the getter.
    Lumigrid2.holdNetwork();
    String[] results = BridgeProbe.text(BridgeProbe.callEveryEntryPoint()).split("\\|", -1);
    Lumigrid2.releaseNetwork();
    Check.equal(Arrays.asList(results), List.of("true", "", "", "", "100"),
        "session and getters before any answer");
    Lumigrid2.awaitNetwork();
    Check.equal(Lumigrid2.takeCalls(), List.of(
        "facebook_IsSessionValid",
        "facebook_login",
        "facebook_postScore 1234 0",
        "facebook_showScores",
        "facebook_showFriendLists",
        "facebook_showRequests",
        "facebook_getScoresResponse",
        "facebook_getFriendListsResponse",
        "facebook_getRequestsResponse",
        "facebook_getCurrentUserUID",
        "facebook_sendRequest '101,102' 2",
        "facebook_sendRequest '' 1",
        "facebook_deleteRequest 'r1'",
        "facebook_deleteRequest ''",
        "facebook_postToWall 9000 7",
        "facebook_postToWallSilent -5 2147483647",
        "facebook_postAchievement 3 'first UFO'",
        "openURL",
        "rateApp"), "the calls that reached Java");
    allCallsOnThisThread("entry points");

    String[] answers = BridgeProbe.text(BridgeProbe.getters()).split("\\|", -1);
    Check.equal(answers[0], circle.scoresJson(), "the scores answer");
    Check.contains(answers[0], "Zoë \\\"Z\\\" \uD83D\uDE80", "a name beyond the BMP, as UTF-8");
    Check.equal(answers[1], circle.friendListJson().replace('\uD800', '\uFFFD'),
        "the friend-list answer, an unpaired surrogate replaced");
    Check.equal(answers[2], requests, "the requests answer");
    Check.that(!circle.requestsJson().contains("\"r1\""), "the deleted request is gone");

    BridgeProbe.sendRequest("Zoë,101", 1);
    Check.equal(Lumigrid2.takeCalls().get(4), "facebook_sendRequest 'Zoë,101' 1",
        "a non-ASCII text reaches Java");
    Lumigrid2.takeCalls();
    BridgeProbe.takeLog();
    Check.equal(BridgeProbe.text(BridgeProbe.callFromNativeThread()), "false|",
        "a thread the VM does not know gets the neutral results");
    Check.equal(Lumigrid2.takeCalls(), List.of(), "nothing reached Java from that thread");
    Check.contains(BridgeProbe.text(BridgeProbe.takeLog()),
        "JNI: facebook_login called on a thread the Java VM does not know", "and it is logged");

    circle.loggedIn = false;
    Check.that(!BridgeProbe.sessionValid(), "signed out");
    Check.equal(BridgeProbe.text(BridgeProbe.getters()).split("\\|", -1)[3], "",
        "a null user id gives an empty text");
  }

  // A host method that calls back into the engine from inside a call the game made into Java is
  // refused and logged, whichever entry point it uses: a frame run there would free what the game,
  // waiting for its call, still uses. The calls the game was in go on, and so do the frames.
  private static void reentrantCalls() throws Exception {
    Check.that(GameEngine.nativeStart(freshDataDir(), resources, 640, 960), "the start");
    for (int i = 0; i < 30; ++i) GameEngine.nativeFrame(FRAME);
    // Outside a frame: the level-over dialog, being built, asks whether a session is open.
    boolean[] nestedFrame = {true};
    Lumigrid2.callBackIn("facebook_IsSessionValid",
        () -> nestedFrame[0] = GameEngine.nativeFrame(FRAME));
    long framesBefore = BridgeProbe.framesRun();
    Check.that(BridgeProbe.openLevelOverDialog(5000), "the level-over dialog is built");
    Check.that(!nestedFrame[0], "no frame ran inside the dialog's building");
    Check.equal(BridgeProbe.framesRun(), framesBefore, "no frame counted");
    Check.contains(log(), "GameEngine.frame: called from inside a call of the game into Java",
        "and it is logged");
    String rows = "";
    for (int i = 0; i < 600 && rows.isEmpty(); ++i) {
      Check.that(GameEngine.nativeFrame(FRAME), "the frames after");
      Lumigrid2.awaitNetwork();
      rows = BridgeProbe.text(BridgeProbe.levelOverRows());
    }
    Check.that(!rows.isEmpty(), "the dialog lists its rows");
    // And during a frame, whichever entry point the host calls; the end last.
    nestedFrame[0] = true;
    String data = freshDataDir();
    Object[][] calls = {
        {"frame", (Runnable) () -> nestedFrame[0] = GameEngine.nativeFrame(FRAME)},
        {"start", (Runnable) () -> GameEngine.nativeStart(data, resources, 640, 960)},
        {"touch", (Runnable) () -> GameEngine.nativeTouchDown(7, 320, 480)},
        {"backKey", (Runnable) GameEngine::nativeBackKey},
        {"pause", (Runnable) GameEngine::nativePause},
        {"resume", (Runnable) GameEngine::nativeResume},
        {"end", (Runnable) GameEngine::nativeEnd},
    };
    for (Object[] call : calls) {
      String name = (String) call[0];
      BridgeProbe.takeLog();
      // The scores' answer runs in the next frame, where the game reads it from the host.
      Lumigrid2.callBackIn("facebook_getScoresResponse", (Runnable) call[1]);
      BridgeProbe.getScores();
      Lumigrid2.awaitNetwork();
      long before = BridgeProbe.framesRun();
      Check.that(GameEngine.nativeFrame(FRAME), name + ": the outer frame runs on");
      Check.equal(BridgeProbe.framesRun(), before + 1, name + ": one frame ran");
      Check.contains(log(), "GameEngine." + name + ": called from inside a call of the game into Java",
          name + ": the nested call is refused and logged");
    }
    Check.that(!nestedFrame[0], "the nested frame says it did not run");

    // An answer given from inside the call that asks for it waits for the next frame, so the
    // tables never change under the call that reads them.
    Lumigrid2.awaitNetwork();
    Check.that(GameEngine.nativeFrame(FRAME), "a frame before");
    Lumigrid2.holdNetwork();
    Lumigrid2.callBackIn("facebook_showRequests", Lumigrid2::answerRequestsNow);
    BridgeProbe.getRequests();
    Check.equal(BridgeProbe.text(BridgeProbe.loadedFlags()).charAt(1), '0',
        "the requests' answer did not run inside the call");
    Check.that(GameEngine.nativeFrame(FRAME), "the next frame");
    Check.equal(BridgeProbe.text(BridgeProbe.loadedFlags()).charAt(1), '1',
        "it ran in the next frame");
    Lumigrid2.releaseNetwork();
    GameEngine.nativeEnd();
  }

  // A host method that throws gives the neutral result; the exception is logged with the
  // method's name and cleared (under -Xcheck:jni a pending one would abort the JVM), and the next
  // calls work.
  private static void hostThrows() throws Exception {
    Lumigrid2.ratesWhenAsked(false);
    BridgeProbe.postScore(500, 1);
    Lumigrid2.awaitNetwork();
    String scores = Lumigrid2.circle().scoresJson();

    Lumigrid2.failIn("facebook_IsSessionValid");
    Check.that(!BridgeProbe.sessionValid(), "a throwing session check is false");
    Lumigrid2.failIn("facebook_getScoresResponse");
    Check.equal(BridgeProbe.text(BridgeProbe.getters()).split("\\|", -1)[0], "",
        "a throwing getter gives an empty text");
    Lumigrid2.failIn("facebook_sendRequest");
    BridgeProbe.sendRequest("101", 2);
    String log = log();
    for (String method :
        List.of("facebook_IsSessionValid", "facebook_getScoresResponse", "facebook_sendRequest")) {
      Check.contains(log, "JNI: " + method + " threw java.lang.IllegalStateException: " + method
          + " failed on purpose", "the exception is logged with the method's name");
    }

    Lumigrid2.failIn(null);
    Check.that(BridgeProbe.sessionValid(), "the next session check works");
    Check.equal(BridgeProbe.text(BridgeProbe.getters()).split("\\|", -1)[0], scores,
        "the next getter works");
    BridgeProbe.sendRequest("101", 2);
    List<String> calls = Lumigrid2.takeCalls();
    Check.equal(calls.get(calls.size() - 1), "facebook_sendRequest '101' 2",
        "the next void call works");
  }

  // The rating answer arrives on the host's thread; the next frame records and saves it at once,
  // so a kill right after that frame keeps it.
  private static void rateThenWait() throws Exception {
    String data = args[5];
    Check.that(GameEngine.nativeStart(data, resources, 640, 960), "the start");
    GameEngine.nativeFrame(FRAME);
    BridgeProbe.rateApp();
    Lumigrid2.awaitNetwork();
    Check.that(!BridgeProbe.gameRated(), "the answer waits for the engine thread");
    GameEngine.nativeFrame(FRAME);
    Check.that(BridgeProbe.gameRated(), "rated at the next frame");
    System.out.println("RATED");
    System.out.flush();
    Thread.sleep(60_000);  // killed by the parent long before this ends
  }

  private static void ratingSurvivesKill() throws Exception {
    String data = freshDataDir();
    String java = Path.of(System.getProperty("java.home"), "bin", "java").toString();
    Process child = new ProcessBuilder(java, "-Xcheck:jni", "-cp",
        System.getProperty("java.class.path"), "BridgeTest", "rate_then_wait", args[1], args[2],
        args[3], args[4], data)
        .redirectError(ProcessBuilder.Redirect.INHERIT)
        .start();
    boolean rated = false;
    try (BufferedReader out = new BufferedReader(new InputStreamReader(child.getInputStream()))) {
      while (!rated) {
        String line = out.readLine();
        if (line == null) break;
        System.out.println("child: " + line);
        rated = line.equals("RATED");
      }
      child.destroyForcibly();  // SIGKILL: no pause, no end, no save on the way out
      Check.that(child.waitFor(30, TimeUnit.SECONDS), "the child is gone");
    }
    Check.that(rated, "the child saw the rating");
    Check.that(GameEngine.nativeStart(data, resources, 640, 960), "the restart");
    Check.that(BridgeProbe.gameRated(), "the rating survived the kill");
    Check.that(new File(data).isDirectory(), "the data folder is kept");
  }

  // With the circle signed in, the level-over dialog lists its friends best first (the player
  // among them with the posted score, a friend who never posted with 0) and, once their pictures
  // have come from a loopback HTTPS server over the real download path, shows each picture.
  private static void friendsPictures() throws Exception {
    try (PictureServer server = PictureServer.start(scratch.resolve("pictures"), resources)) {
      Lumigrid2.useCircle(SocialCircle.sample());
      String data = freshDataDir();
      Check.that(GameEngine.nativeStart(data, resources, 640, 960), "the start");
      BridgeProbe.usePictureService(server.host(), server.caFile());
      for (int i = 0; i < 60; ++i) GameEngine.nativeFrame(FRAME);
      Check.that(BridgeProbe.openLevelOverDialog(5000), "the level-over dialog opens");
      String picture = PictureServer.WIDTH + "x" + PictureServer.HEIGHT;
      String expected = "Me 5000 " + picture + "|Ann 900 " + picture + "|Bob 450 " + picture
          + "|Chloé 0 " + picture;
      String rows = "";
      // Frames go on until the pictures are in, by the clock: a loaded machine downloads slowly.
      long deadline = System.nanoTime() + 60_000_000_000L;
      while (!rows.equals(expected) && System.nanoTime() < deadline) {
        GameEngine.nativeFrame(FRAME);
        Thread.sleep(5);  // real time for the download worker
        rows = BridgeProbe.text(BridgeProbe.levelOverRows());
      }
      Check.equal(rows, expected, "the friends, best first, with their downloaded pictures");
      System.out.println("level-over list: " + rows);
      for (long uid : new long[] {100, 101, 102, 103}) {
        Check.that(Files.exists(Path.of(data, uid + ".jpg")), "the picture file of " + uid);
      }
      for (int i = 0; i < 90; ++i) GameEngine.nativeFrame(FRAME);  // the picture poll's turn
      String log = log();
      Check.contains(log, "m_LeaderboardCount 4", "the scores were read");
      Check.contains(log, "refresh table cells image", "the pictures came in by the poll");
      GameEngine.nativeEnd();
    }
  }
}
