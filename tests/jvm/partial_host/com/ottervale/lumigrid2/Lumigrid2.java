package com.ottervale.lumigrid2;

/**
 * A host class that gets the bridge's methods wrong: one with the wrong result type, one not
 * static, one with the wrong parameter types, and most missing. Only facebook_login is right.
 */
public final class Lumigrid2 {
  private Lumigrid2() {}

  public static int facebook_IsSessionValid() {
    return 1;
  }

  public static void facebook_login() {
    System.setProperty("logins", Integer.toString(Integer.getInteger("logins", 0) + 1));
  }

  public String facebook_getScoresResponse() {
    return "not static";
  }

  public static void facebook_postScore(long score, int thenFetch) {
    System.setProperty("postScore", "reached");
  }
}
