// The host class's native callbacks: the answers of the social network and the rating prompt.
// Their work runs on the engine's main thread: called on another thread (as the host's network
// thread does), it is queued and runs at the start of the next frame; on the main thread, at once,
// unless the game is inside one of its calls into Java (a host answering before it returns): then
// it is queued too, so the social tables never change under the call that reads them.
#include <jni.h>

#include "engine/main_thread_queue.h"
#include "jni/JniJavaHost.h"
#include "profile/Player.h"
#include "social/ZQFBUtil.h"

namespace {

void onMainThread(engine::MainThreadQueue::Task task) {
  if (JniJavaHost::inJavaCall()) {
    engine::MainThreadQueue::shared().post(std::move(task));
  } else {
    engine::MainThreadQueue::shared().runOnMainThread(std::move(task));
  }
}

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_ottervale_lumigrid2_Lumigrid2_fbOnLoadedScores(JNIEnv*,
                                                                                          jobject) {
  onMainThread([] { ZQFBUtil::sharedManager()->fbOnLoadedScores(); });
}

extern "C" JNIEXPORT void JNICALL
Java_com_ottervale_lumigrid2_Lumigrid2_fbOnLoadedRequests(JNIEnv*, jobject) {
  onMainThread([] { ZQFBUtil::sharedManager()->fbOnLoadedRequests(); });
}

extern "C" JNIEXPORT void JNICALL
Java_com_ottervale_lumigrid2_Lumigrid2_fbOnLoadedFriendLists(JNIEnv*, jobject) {
  onMainThread([] { ZQFBUtil::sharedManager()->fbOnLoadedFriendLists(); });
}

// Saved at once, so the rating is kept even when the application is killed right after it.
extern "C" JNIEXPORT void JNICALL Java_com_ottervale_lumigrid2_Lumigrid2_appRated(JNIEnv*, jobject) {
  onMainThread([] {
    Player* player = Player::sharedPlayer();
    player->isGameRated = true;
    player->savePlayer();
  });
}
