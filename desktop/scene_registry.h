// The scenes the host can start with --scene NAME. The table is in scene_registry.cpp: adding a
// scene is one line there.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace host {

// Makes a new, auto-released scene (null on failure).
using SceneFactory = engine::Scene* (*)();

struct SceneEntry {
  const char* name;
  SceneFactory factory;
};

// The factory registered under name, or null.
SceneFactory findScene(const std::string& name);
// Every registered name, in table order.
std::vector<std::string> sceneNames();

// An empty scene: what the host runs when there is no game to launch.
engine::Scene* makeEmptyScene();

}  // namespace host
