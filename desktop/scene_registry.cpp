/*
 * Maps scene names to factory functions through one constant table. Lookup and listing walk the
 * same table, so they cannot disagree, and no scene is built until a caller runs the factory it
 * was given.
 */
#include "desktop/scene_registry.h"

#include "board/GameBoard.h"
#include "desktop/engine_showcase_scene.h"
#include "dev/ContentSheetScene.h"
#include "dev/EffectsScene.h"
#include "dev/WidgetGalleryScene.h"
#include "engine/scene.h"
#include "screens/LeaderBoardScene.h"

namespace host {
namespace {

// Name -> factory of every scene --scene can start. One line per scene.
const SceneEntry kScenes[] = {
    {"empty", &makeEmptyScene},
    {"effects", &EffectsScene::scene},
    {"engine-showcase", &EngineShowcaseScene::scene},
    {"content-sheet", &ContentSheetScene::scene},
    {"widgets", &WidgetGalleryScene::scene},
    {"board", &GameBoard::scene},
    {"leaderboard", &LeaderBoardScene::scene},
};

}  // namespace

engine::Scene* makeEmptyScene() { return engine::Scene::create(); }

SceneFactory findScene(const std::string& name) {
  for (const SceneEntry& entry : kScenes) {
    // Compares the text, case included. The first match wins, so a duplicate name further down
    // would be listed by sceneNames but never started.
    if (name == entry.name) return entry.factory;
  }
  return nullptr;
}

std::vector<std::string> sceneNames() {
  std::vector<std::string> names;
  for (const SceneEntry& entry : kScenes) names.push_back(entry.name);
  return names;
}

}  // namespace host
