#include "engine/scene.h"

#include "engine/director.h"

namespace engine {

Scene* Scene::create() {
  auto* scene = new Scene();
  if (!scene->init()) {
    delete scene;
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

bool Scene::init() {
  ignoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::sharedDirector()->getWinSize());
  return true;
}

}  // namespace engine
