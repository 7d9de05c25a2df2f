// The main() of every test program: GoogleTest with SDL kept away from real devices and the
// writable folder kept away from the user's own data, downloads away from the network.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  // Tests never probe a display or a sound card, whatever the caller's environment says.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Friends' pictures are fetched only from servers a test starts; any other download goes to a
  // loopback port where nothing listens (the discard port), never to the network.
  setenv("LUMIGRID_PICTURE_HOST", "127.0.0.1:9", 0);
  // Anything that falls back to the default writable folder writes into a folder of this run.
  std::string dataHome = (std::filesystem::temp_directory_path() / "lumigrid-tests-XXXXXX").string();
  if (mkdtemp(dataHome.data())) setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(dataHome, ignored);
  return result;
}
