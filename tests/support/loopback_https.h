// A picture service for download tests: an HTTPS server on 127.0.0.1 (python3's http.server in
// ssl, tests/support/picture_server.py) with a certificate for 127.0.0.1 that start() makes with
// openssl in the test's own folder. What a uid gets depends on its first digit (see the script):
// 1 a JPEG, 2 a PNG URL, 3 endless redirects, 4 no answer, 5 an endless body, 6 a gigabyte
// announced, 7 a redirect to plain http, 8 a 404, 9 a JPEG once the test has called openGate();
// 0 answers that are no picture at a ".jpg" address, by the second digit (01 HTML, 02 a JPEG cut
// in half, 03 a JPEG at /x?name=.jpg, 04 a body that stalls, 05 a frame of 60000 x 60000).
//
//   LoopbackHttps server;
//   ASSERT_TRUE(server.start(folder));
//   PictureDownloader::setSettings(server.settings());   // host and CA file of this server
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "social/PictureDownloader.h"

#ifndef LUMIGRID_TEST_FIXTURES_DIR
#error "LUMIGRID_TEST_FIXTURES_DIR must name tests/fixtures"
#endif

class LoopbackHttps {
 public:
  static constexpr int kPictureWidth = 24, kPictureHeight = 16;

  LoopbackHttps() = default;
  LoopbackHttps(const LoopbackHttps&) = delete;
  LoopbackHttps& operator=(const LoopbackHttps&) = delete;
  ~LoopbackHttps() { stop(); }

  // Makes the certificate and the served JPEG in `folder` (emptied first), starts the server on
  // `address` (127.0.0.1, or ::1) and waits for its port. False, with the step that failed in
  // error(), when any step fails.
  bool start(const std::filesystem::path& folder, const std::string& address = "127.0.0.1") {
    root_ = folder;
    address_ = address;
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    if (!writeJpeg(root_ / "picture.jpg", kPictureWidth, kPictureHeight)) {
      return fail(std::string("cannot write the JPEG: ") + IMG_GetError());
    }
    const std::string make =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1,IP:::1,DNS:localhost"
        " -keyout '" + (root_ / "key.pem").string() + "' -out '" + caFile() + "' 2>/dev/null";
    if (std::system(make.c_str()) != 0) return fail("openssl could not make the certificate");
    int out[2];
    if (pipe(out) != 0) return fail("no pipe");
    const std::string script =
        std::string(LUMIGRID_TEST_FIXTURES_DIR) + "/../support/picture_server.py";
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execlp("python3", "python3", script.c_str(), root_.c_str(), caFile().c_str(),
             (root_ / "key.pem").c_str(), address_.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    if (pid_ < 0) {
      close(out[0]);
      return fail("cannot fork");
    }
    char line[32] = {};
    std::FILE* reader = fdopen(out[0], "r");
    const bool gotPort = reader && std::fgets(line, sizeof line, reader);
    if (reader) std::fclose(reader);
    port_ = gotPort ? std::atoi(line) : 0;
    return port_ > 0 || fail("the server gave no port (python3 " + script + ")");
  }
  const std::string& error() const { return error_; }

  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  // From now on, uids starting with 9 get their JPEG (until then their answer waits, 30 s at most).
  void openGate() const { std::ofstream(root_ / "gate") << "open"; }
  void closeGate() const { std::filesystem::remove(root_ / "gate"); }

  std::string host() const {
    const bool v6 = address_.find(':') != std::string::npos;
    return (v6 ? "[" + address_ + "]" : address_) + ":" + std::to_string(port_);
  }
  std::string caFile() const { return (root_ / "cert.pem").string(); }
  // Settings for this server: its host and certificate, and short time limits for the tests.
  PictureDownloader::Settings settings() const {
    PictureDownloader::Settings s = PictureDownloader::defaultSettings();
    s.host = host();
    s.caFile = caFile();
    s.connectTimeoutSeconds = 2;
    s.totalTimeoutSeconds = 2;
    return s;
  }
  // The bytes every JPEG answer carries.
  std::string pictureBytes() const { return readFile(root_ / "picture.jpg"); }
  // Every path requested so far, in order.
  std::vector<std::string> requests() const {
    std::vector<std::string> paths;
    std::istringstream log(readFile(root_ / "requests.log"));
    for (std::string line; std::getline(log, line);) paths.push_back(line);
    return paths;
  }

  static std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A JPEG of w x h pixels, red on the left half and blue on the right.
  static bool writeJpeg(const std::filesystem::path& path, int w, int h) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 255));
    SDL_Rect left{0, 0, w / 2, h};
    SDL_FillRect(surface, &left, SDL_MapRGB(surface->format, 255, 0, 0));
    const bool saved = IMG_SaveJPG(surface, path.c_str(), 90) == 0;
    SDL_FreeSurface(surface);
    return saved;
  }
  // Polls `done` every 10 ms for at most `seconds`; true when it held.
  template <class Done>
  static bool waitFor(Done done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

 private:
  bool fail(const std::string& why) {
    error_ = why;
    return false;
  }

  std::filesystem::path root_;
  std::string address_ = "127.0.0.1";
  std::string error_;
  pid_t pid_ = -1;
  int port_ = 0;
};
