// The game's application delegate: what the game does when the engine hands it control (launch),
// when the player leaves it (background) and when the player comes back (foreground).
//
// Launch, in this order: the frame size is read and the design resolution chosen from it (320 x
// 568 when height / width is at least 1.6, else 320 x 480, exact fit); content scale factor 2; a
// frame every 1/60 s; the loading scene runs first.
//
// Background, in this order: drawing stops; music and effects pause; the notification
// "kGBSaveGameStateNotification" is posted (a board on screen stores its board string and saves
// the profile); the profile is saved; the picture downloads end (the next scores load starts
// them again). Foreground: drawing starts; music and effects resume; the
// music box restores its audio session.
//
// One instance per process: the platform glue (the desktop host's main(), a phone's start-up)
// creates it before the engine launches and keeps it until the end.
#pragma once

#include "engine/application.h"
#include "engine/geometry.h"

class AppDelegate : public engine::Application {
 public:
  static constexpr const char* kSaveGameStateNotification = "kGBSaveGameStateNotification";
  static constexpr float kDesignWidth = 320.0f;
  static constexpr float kDesignHeight = 480.0f;
  static constexpr float kTallDesignHeight = 568.0f;
  // Frames at least this much taller than wide get the tall design.
  static constexpr double kTallRatio = 1.6;
  static constexpr float kContentScaleFactor = 2.0f;
  // The level documents of the first screens (loading, menu, board): content without them is not
  // the game's.
  static constexpr const char* kStartDocuments[] = {"loading.plhs", "mm.plhs", "gp.plhs"};

  AppDelegate() = default;
  // Ends the picture downloads: the game is over.
  ~AppDelegate() override;

  // The design resolution for a frame of width x height pixels. The quotient is taken in single
  // precision and compared in double precision, so a frame of exactly 1.6 is tall.
  static engine::Size designResolutionForFrame(float width, float height);

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};
