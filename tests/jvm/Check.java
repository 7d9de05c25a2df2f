import java.util.ArrayList;
import java.util.List;

/** The JVM tests' assertions: failures are collected and reported when the case ends. */
final class Check {
  private Check() {}

  private static final List<String> failures = new ArrayList<>();

  static void that(boolean condition, String what) {
    if (!condition) failures.add(what);
  }

  static void equal(Object actual, Object expected, String what) {
    if (!expected.equals(actual)) {
      failures.add(what + "\n    expected: " + expected + "\n    actual:   " + actual);
    }
  }

  static void contains(String text, String part, String what) {
    if (!text.contains(part)) failures.add(what + ": no \"" + part + "\" in\n" + text);
  }

  static int occurrences(String text, String part) {
    int count = 0;
    for (int i = text.indexOf(part); i >= 0; i = text.indexOf(part, i + 1)) ++count;
    return count;
  }

  /** Prints the verdict of the case and leaves the JVM with its exit status. */
  static void finish(String testCase) {
    if (failures.isEmpty()) {
      System.out.println("PASS " + testCase);
      System.exit(0);
    }
    for (String failure : failures) System.out.println("FAIL " + testCase + ": " + failure);
    System.exit(1);
  }
}
