/*
 * Keeps the global pointer to the application object constructed last.
 */
#include "engine/application.h"

#include "engine/log.h"

namespace engine {
namespace {

Application* sharedInstance = nullptr;

}  // namespace

Application::Application() {
  if (sharedInstance) log("Application: a second application object replaces the first");
  sharedInstance = this;
}

Application::~Application() {
  // A replaced instance that is destroyed later must not clear the pointer to its successor.
  if (sharedInstance == this) sharedInstance = nullptr;
}

Application* Application::sharedApplication() {
  return sharedInstance;
}

}  // namespace engine
