// The listener of the social model: the screen that shows social data implements all seven and
// calls the loaded / refresh ones on itself when its polling sees a completion flag.
#pragma once

class FBUtilDelegate {
 public:
  virtual ~FBUtilDelegate() = default;
  virtual void onLoadedScoreList() = 0;
  virtual void onLoadedRequestList() = 0;
  virtual void refreshImage() = 0;
  virtual void refreshRequestImage() = 0;
  virtual void onSendSuccess() = 0;
  virtual void onReceiveSuccess() = 0;
  virtual void onLoginSuccess() = 0;
};
