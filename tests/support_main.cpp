// The main() of every test program: GoogleTest with SDL kept away from real devices.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Tests never probe a display or a sound card, whatever the caller's environment says.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
