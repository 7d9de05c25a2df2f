// The headless engine with the level-document runtime on top, for suites that link leveldoc but
// not the game: forgetting the engine's state also forgets the sprite-sheet documents loaded.
#pragma once

#include "leveldoc/sheet_library.h"
#include "support/headless_engine.h"

class HeadlessDocumentsTest : public HeadlessEngineTest {
 protected:
  // The Director's scenes, the engine's caches and the loaded sheets, all dropped.
  static void forgetLoadedState() {
    forgetEngineState();
    leveldoc::SheetLibrary::sharedLibrary()->purge();
  }
};
