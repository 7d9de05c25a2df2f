package com.ottervale.lumigrid2;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/**
 * Our Java test host: the Java side of the game's bridge, as a phone's activity would be. It
 * answers the library's 17 static calls from a scripted {@link SocialCircle} and, like a real
 * social network client, delivers the answers by calling the native callbacks from its own
 * "social-network" thread. It records every call the library makes (name, arguments, thread), so
 * a test can check what reached Java.
 *
 * <p>{@link #main} runs the whole game headless in this JVM.
 */
public final class Lumigrid2 {
  private Lumigrid2() {}

  // --- Native callbacks, exported by liblumigrid.so ---------------------------------------------
  static native void fbOnLoadedScores();

  static native void fbOnLoadedRequests();

  static native void fbOnLoadedFriendLists();

  static native void appRated();

  // --- What a test scripts ----------------------------------------------------------------------
  private static volatile SocialCircle circle = SocialCircle.sample();
  private static volatile String failingMethod;
  private static volatile String callingBackMethod;
  private static volatile Runnable callBack;
  private static volatile boolean ratesWhenAsked = true;
  private static volatile String scoresResponse;
  private static volatile String friendListsResponse;
  private static volatile String requestsResponse;
  private static final List<String> calls = new ArrayList<>();
  private static final List<String> callThreads = new ArrayList<>();
  private static volatile CountDownLatch networkGate;
  private static final ExecutorService network =
      Executors.newSingleThreadExecutor(
          r -> {
            Thread t = new Thread(r, "social-network");
            t.setDaemon(true);
            return t;
          });

  public static void useCircle(SocialCircle c) {
    circle = c;
  }

  public static SocialCircle circle() {
    return circle;
  }

  /** Makes the named method throw an IllegalStateException (null: none throws). */
  public static void failIn(String method) {
    failingMethod = method;
  }

  /**
   * Makes the next call of the named method run {@code action} before it answers, on the thread
   * of the call: a careless host calling back into the engine from inside the game's call.
   */
  public static void callBackIn(String method, Runnable action) {
    callBack = action;
    callingBackMethod = method;
  }

  /** Whether the player rates the game when the library asks (the default) or declines. */
  public static void ratesWhenAsked(boolean rates) {
    ratesWhenAsked = rates;
  }

  /** The calls recorded since the last take, as "name arg...", texts in single quotes. */
  public static synchronized List<String> takeCalls() {
    List<String> taken = new ArrayList<>(calls);
    calls.clear();
    return taken;
  }

  /** The names of the threads the recorded calls came on, in order. */
  public static synchronized List<String> takeCallThreads() {
    List<String> taken = new ArrayList<>(callThreads);
    callThreads.clear();
    return taken;
  }

  /**
   * Holds the network thread back until {@link #releaseNetwork}: answers asked for meanwhile
   * come afterwards, in the order asked, so a test can look at the state before any answer.
   */
  public static void holdNetwork() {
    CountDownLatch gate = new CountDownLatch(1);
    networkGate = gate;
    network.execute(
        () -> {
          try {
            gate.await(30, TimeUnit.SECONDS);
          } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
          }
        });
  }

  public static void releaseNetwork() {
    CountDownLatch gate = networkGate;
    if (gate != null) gate.countDown();
  }

  /** Waits until the network thread has delivered every answer asked for so far. */
  public static void awaitNetwork() throws Exception {
    network.submit(() -> {}).get(10, TimeUnit.SECONDS);
  }

  // --- The static methods the library calls -----------------------------------------------------
  public static boolean facebook_IsSessionValid() {
    record("facebook_IsSessionValid");
    return circle.loggedIn;
  }

  public static void facebook_login() {
    record("facebook_login");
    network.execute(() -> circle.loggedIn = true);
  }

  public static void facebook_postScore(int score, int thenFetch) {
    record("facebook_postScore", score, thenFetch);
    network.execute(
        () -> {
          circle.postScore(score);
          if (thenFetch == 1) answerScores();
        });
  }

  public static void facebook_showScores() {
    record("facebook_showScores");
    network.execute(Lumigrid2::answerScores);
  }

  public static void facebook_showFriendLists() {
    record("facebook_showFriendLists");
    network.execute(
        () -> {
          friendListsResponse = circle.friendListJson();
          fbOnLoadedFriendLists();
        });
  }

  public static void facebook_showRequests() {
    record("facebook_showRequests");
    network.execute(
        () -> {
          requestsResponse = circle.requestsJson();
          fbOnLoadedRequests();
        });
  }

  /**
   * Answers the requests on the calling thread, at once: a host that calls back from inside the
   * game's call (with {@link #callBackIn}).
   */
  public static void answerRequestsNow() {
    requestsResponse = circle.requestsJson();
    fbOnLoadedRequests();
  }

  /** The most recent answer of its kind; null before the first. */
  public static String facebook_getScoresResponse() {
    record("facebook_getScoresResponse");
    return scoresResponse;
  }

  public static String facebook_getFriendListsResponse() {
    record("facebook_getFriendListsResponse");
    return friendListsResponse;
  }

  public static String facebook_getRequestsResponse() {
    record("facebook_getRequestsResponse");
    return requestsResponse;
  }

  /** The signed-in player's id; null when nobody is signed in. */
  public static String facebook_getCurrentUserUID() {
    record("facebook_getCurrentUserUID");
    SocialCircle c = circle;
    return c.loggedIn ? Long.toString(c.myUid) : null;
  }

  public static void facebook_sendRequest(String uids, int type) {
    record("facebook_sendRequest", uids, type);
  }

  public static void facebook_deleteRequest(String requestId) {
    record("facebook_deleteRequest", requestId);
    network.execute(() -> circle.deleteRequest(requestId));
  }

  public static void facebook_postToWall(int score, int level) {
    record("facebook_postToWall", score, level);
  }

  public static void facebook_postToWallSilent(int a, int b) {
    record("facebook_postToWallSilent", a, b);
  }

  public static void facebook_postAchievement(int id, String text) {
    record("facebook_postAchievement", id, text);
  }

  public static void openURL() {
    record("openURL");
  }

  /** Shows the rating prompt; the player's answer arrives from another thread. */
  public static void rateApp() {
    record("rateApp");
    if (ratesWhenAsked) network.execute(Lumigrid2::appRated);
  }

  private static void answerScores() {
    scoresResponse = circle.scoresJson();
    fbOnLoadedScores();
  }

  private static void record(String method, Object... args) {
    StringBuilder call = new StringBuilder(method);
    for (Object arg : args) {
      call.append(' ');
      if (arg instanceof String) {
        call.append('\'').append(arg).append('\'');
      } else {
        call.append(arg);
      }
    }
    synchronized (Lumigrid2.class) {
      calls.add(call.toString());
      callThreads.add(Thread.currentThread().getName());
    }
    if (method.equals(callingBackMethod)) {
      callingBackMethod = null;
      callBack.run();
    }
    if (method.equals(failingMethod)) {
      throw new IllegalStateException(method + " failed on purpose");
    }
  }

  // --- Running the game -------------------------------------------------------------------------
  /**
   * Runs the game headless in this JVM: {@code Lumigrid2 LIBRARY RESOURCES DATA_DIR [FRAMES]}
   * loads the library, starts the game on a 640 x 960 frame, runs FRAMES frames of 1/60 s (600 by
   * default) on this thread and ends it, then lists the calls that reached Java and counts them.
   */
  public static void main(String[] args) {
    if (args.length < 3) {
      System.err.println("usage: Lumigrid2 LIBRARY RESOURCES DATA_DIR [FRAMES]");
      System.exit(2);
    }
    System.load(args[0]);
    int frames = args.length > 3 ? Integer.parseInt(args[3]) : 600;
    if (!GameEngine.nativeStart(args[2], args[1], 640, 960)) {
      System.err.println("Lumigrid2: the game did not start");
      System.exit(1);
    }
    int run = 0;
    while (run < frames && GameEngine.nativeFrame(1f / 60)) ++run;
    GameEngine.nativeEnd();
    List<String> made = takeCalls();
    for (String call : made) System.out.println(call);
    System.out.println("Lumigrid2: " + run + " frames, " + made.size() + " calls to Java");
  }
}
