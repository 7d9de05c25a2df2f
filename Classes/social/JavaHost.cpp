/*
 * Keeps the one process-wide host pointer, atomic for use across threads.
 */
#include "social/JavaHost.h"

#include <atomic>

namespace {
std::atomic<JavaHost*> gHost{nullptr};
}

JavaHost* JavaHost::installed() { return gHost.load(); }

void JavaHost::install(JavaHost* host) { gHost.store(host); }
