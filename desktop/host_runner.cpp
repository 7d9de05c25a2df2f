/*
 * Steps a session at a fixed rate until runFrame reports the end.
 */
#include "desktop/host_runner.h"

#include "desktop/host_session.h"

namespace host {

int HeadlessRunner::run(HostSession& session) {
  while (session.runFrame(kFrameSeconds)) {
  }
  return 0;
}

}  // namespace host
