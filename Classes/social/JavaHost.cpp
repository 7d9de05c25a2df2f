#include "social/JavaHost.h"

namespace {
JavaHost* gHost = nullptr;
}

JavaHost* JavaHost::installed() { return gHost; }

void JavaHost::install(JavaHost* host) { gHost = host; }
