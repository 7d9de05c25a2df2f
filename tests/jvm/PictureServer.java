import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.io.BufferedReader;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.TimeUnit;
import javax.imageio.ImageIO;

/**
 * The tests' picture service: tests/support/picture_server.py on 127.0.0.1 over HTTPS, with a
 * certificate for 127.0.0.1 made here with openssl. Every uid starting with 1 gets the same
 * 24 x 16 JPEG, red on the left and blue on the right (see the script for the other uids).
 */
final class PictureServer implements AutoCloseable {
  private final Process process;
  private final int port;
  private final Path root;

  private PictureServer(Process process, int port, Path root) {
    this.process = process;
    this.port = port;
    this.root = root;
  }

  /** Starts the server in {@code root}; the script is found beside the game's content. */
  static final int WIDTH = 24;
  static final int HEIGHT = 16;

  static PictureServer start(Path root, String resources) throws Exception {
    Files.createDirectories(root);
    BufferedImage picture = new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_INT_RGB);
    Graphics2D g = picture.createGraphics();
    g.setColor(Color.RED);
    g.fillRect(0, 0, WIDTH / 2, HEIGHT);
    g.setColor(Color.BLUE);
    g.fillRect(WIDTH / 2, 0, WIDTH - WIDTH / 2, HEIGHT);
    g.dispose();
    if (!ImageIO.write(picture, "jpg", root.resolve("picture.jpg").toFile())) {
      throw new IllegalStateException("no JPEG writer");
    }
    run("openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
        "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
        "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
        "-keyout", root.resolve("key.pem").toString(), "-out", root.resolve("cert.pem").toString());
    Path script = Path.of(resources, "..", "tests", "support", "picture_server.py");
    Process server = new ProcessBuilder("python3", script.toString(), root.toString(),
        root.resolve("cert.pem").toString(), root.resolve("key.pem").toString())
        .redirectError(ProcessBuilder.Redirect.INHERIT).start();
    BufferedReader out = new BufferedReader(
        new InputStreamReader(server.getInputStream(), StandardCharsets.US_ASCII));
    String line = out.readLine();
    if (line == null) throw new IllegalStateException("the picture server gave no port");
    return new PictureServer(server, Integer.parseInt(line.trim()), root);
  }

  String host() {
    return "127.0.0.1:" + port;
  }

  String caFile() {
    return root.resolve("cert.pem").toString();
  }

  @Override
  public void close() {
    process.destroyForcibly();
    try {
      process.waitFor(10, TimeUnit.SECONDS);
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
    }
  }

  private static void run(String... command) throws Exception {
    Process p = new ProcessBuilder(command).redirectErrorStream(true).start();
    p.getInputStream().readAllBytes();
    if (!p.waitFor(30, TimeUnit.SECONDS) || p.exitValue() != 0) {
      throw new IllegalStateException(command[0] + " failed");
    }
  }
}
