// The entry points through which the game reaches the Java host activity, exported under these
// plain names (no C++ name decoration). Each forwards to the static method of the host class named
// in its comment, with the JNI signature given, through the installed JavaHost (in a JVM, the one
// jni/ installs when the library loads). Without a host (JavaHost::installed() is null, as on the
// desktop) void calls return at once, facebook_IsSessionValidJNI gives false and the text getters
// give "".
#pragma once

#include <string>

#define LUMIGRID_EXPORT extern "C" __attribute__((visibility("default")))

LUMIGRID_EXPORT bool facebook_IsSessionValidJNI();           // facebook_IsSessionValid ()Z
LUMIGRID_EXPORT void facebook_loginJNI();                    // facebook_login ()V
LUMIGRID_EXPORT void facebook_postScoreJNI(int score, int thenFetch);  // facebook_postScore (II)V
LUMIGRID_EXPORT void facebook_showScoresJNI();               // facebook_showScores ()V
LUMIGRID_EXPORT void facebook_showFriendListsJNI();          // facebook_showFriendLists ()V
LUMIGRID_EXPORT void facebook_showRequestsJNI();             // facebook_showRequests ()V
LUMIGRID_EXPORT void facebook_sendRequestJNI(const char* uids, int type);  // (Ljava/lang/String;I)V
LUMIGRID_EXPORT void facebook_deleteRequestJNI(const char* requestId);    // (Ljava/lang/String;)V
LUMIGRID_EXPORT void facebook_postToWallJNI(int score, int level);        // facebook_postToWall (II)V
LUMIGRID_EXPORT void facebook_postToWallSilentJNI(int a, int b);  // facebook_postToWallSilent (II)V
LUMIGRID_EXPORT void facebook_postAchievementJNI(int id, const char* text);  // (ILjava/lang/String;)V
LUMIGRID_EXPORT void openURLJNI();                           // openURL ()V
LUMIGRID_EXPORT void rateAppJNI();                           // rateApp ()V

// The text getters hand back the UTF-8 text Java returned. They keep the plain names of the others,
// so they too are declared with C linkage, returning a C++ string to C++ callers.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
LUMIGRID_EXPORT std::string facebook_getScoresResponseJNI();       // ()Ljava/lang/String;
LUMIGRID_EXPORT std::string facebook_getFriendListsResponseJNI();  // ()Ljava/lang/String;
LUMIGRID_EXPORT std::string facebook_getRequestsResponseJNI();     // ()Ljava/lang/String;
LUMIGRID_EXPORT std::string facebook_getCurrentUserUIDJNI();       // ()Ljava/lang/String;
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
