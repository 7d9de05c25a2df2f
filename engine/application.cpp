/*
 * Keeps a non-owning pointer to the newest application object, registered on construction, beside
 * a quit-question flag that outlives it.
 */
#include "engine/application.h"

#include "engine/log.h"

namespace engine {
namespace {

Application* sharedInstance = nullptr;
bool asksFirst = false;

}  // namespace

Application::Application() {
  if (sharedInstance) log("Application: a second application object replaces the first");
  sharedInstance = this;
}

Application::~Application() {
  // A replaced instance that dies later must not unregister its successor.
  if (sharedInstance == this) sharedInstance = nullptr;
}

Application* Application::sharedApplication() {
  return sharedInstance;
}

void Application::setAsksBeforeQuitting(bool asks) { asksFirst = asks; }

bool Application::asksBeforeQuitting() { return asksFirst; }

}  // namespace engine
