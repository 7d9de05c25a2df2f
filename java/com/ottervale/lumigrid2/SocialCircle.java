package com.ottervale.lumigrid2;

import java.util.ArrayList;
import java.util.List;

/**
 * A small scripted social circle: the signed-in player, friends with or without a posted score,
 * and the requests waiting for the player. The test host answers the game's calls from it, in the
 * JSON documents the game reads.
 */
public final class SocialCircle {
  /** A friend; {@code score} is null for one who never posted a score. */
  public static final class Friend {
    public final long uid;
    public final String name;
    public final Integer score;

    public Friend(long uid, String name, Integer score) {
      this.uid = uid;
      this.name = name;
      this.score = score;
    }
  }

  /** A request sent to the player; {@code kind} is "ask", "coins" or anything else. */
  public static final class Request {
    public final String id;
    public final long fromUid;
    public final String fromName;
    public final String kind;

    public Request(String id, long fromUid, String fromName, String kind) {
      this.id = id;
      this.fromUid = fromUid;
      this.fromName = fromName;
      this.kind = kind;
    }
  }

  public boolean loggedIn;
  public long myUid;
  public String myName;
  public int myScore;
  public final List<Friend> friends = new ArrayList<>();
  public final List<Request> requests = new ArrayList<>();

  /** A signed-in player with three friends (one without a score) and two requests. */
  public static SocialCircle sample() {
    SocialCircle circle = new SocialCircle();
    circle.loggedIn = true;
    circle.myUid = 100;
    circle.myName = "Me";
    circle.friends.add(new Friend(101, "Ann", 900));
    circle.friends.add(new Friend(102, "Bob", 450));
    circle.friends.add(new Friend(103, "Chloé", null));
    circle.requests.add(new Request("r1", 101, "Ann", "coins"));
    circle.requests.add(new Request("r2", 102, "Bob", "ask"));
    return circle;
  }

  /** {"data": [{"user": {"name", "id"}, "score"}...]}, the player included once scored. */
  public synchronized String scoresJson() {
    List<String> rows = new ArrayList<>();
    if (myScore > 0) rows.add(scoreRow(myUid, myName, myScore));
    for (Friend f : friends) {
      if (f.score != null) rows.add(scoreRow(f.uid, f.name, f.score));
    }
    return document(rows);
  }

  /** {"data": [{"name", "uid"}...]}, the uid as a number. */
  public synchronized String friendListJson() {
    List<String> rows = new ArrayList<>();
    for (Friend f : friends) rows.add("{\"name\":" + quote(f.name) + ",\"uid\":" + f.uid + "}");
    return document(rows);
  }

  /** {"data": [{"id", "from": {"name", "id"}, "data"}...]}. */
  public synchronized String requestsJson() {
    List<String> rows = new ArrayList<>();
    for (Request r : requests) {
      rows.add("{\"id\":" + quote(r.id) + ",\"from\":{\"name\":" + quote(r.fromName) + ",\"id\":"
          + quote(Long.toString(r.fromUid)) + "},\"data\":" + quote(r.kind) + "}");
    }
    return document(rows);
  }

  public synchronized void postScore(int score) {
    myScore = Math.max(myScore, score);
  }

  public synchronized void deleteRequest(String id) {
    requests.removeIf(r -> r.id.equals(id));
  }

  private static String scoreRow(long uid, String name, int score) {
    return "{\"user\":{\"name\":" + quote(name) + ",\"id\":" + quote(Long.toString(uid))
        + "},\"score\":" + score + "}";
  }

  private static String document(List<String> rows) {
    return "{\"data\":[" + String.join(",", rows) + "]}";
  }

  /** A JSON string; characters beyond ASCII stay as they are. */
  static String quote(String text) {
    StringBuilder out = new StringBuilder("\"");
    for (int i = 0; i < text.length(); ++i) {
      char c = text.charAt(i);
      if (c == '"' || c == '\\') {
        out.append('\\').append(c);
      } else if (c < 0x20) {
        out.append(String.format("\\u%04x", (int) c));
      } else {
        out.append(c);
      }
    }
    return out.append('"').toString();
  }
}
