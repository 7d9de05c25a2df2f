/*
 * Builds a scene sized to the Director's window size, optionally holding one child; createWith()
 * checks the content first, so null allocates no scene.
 */
#include "engine/scene.h"

#include "engine/director.h"

namespace engine {

Scene* Scene::create() {
  return initialized(new Scene());
}

Scene* Scene::createWith(Node* content) {
  if (content == nullptr) return nullptr;
  Scene* scene = create();
  if (scene != nullptr) scene->addChild(content);
  return scene;
}

bool Scene::init() {
  ignoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::sharedDirector()->getWinSize());
  return true;
}

}  // namespace engine
