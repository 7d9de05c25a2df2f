// Every particle description the game ships reads without a message and emits.
#include <filesystem>

#include "engine/particle_system.h"
#include "particle_test_support.h"

namespace particles_test {
namespace {

// Walks the resource directory and runs each .plist in the scene for half a second, so a newly
// added description is covered without touching the test.
class ParticleResourcesTest : public ParticleScene {};

TEST_F(ParticleResourcesTest, EveryShippedDescriptionLoadsCleanlyAndEmits) {
  engine::FileUtils::sharedFileUtils()->addSearchPath(LUMIGRID_RESOURCES_DIR);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(LUMIGRID_RESOURCES_DIR)) {
    if (entry.path().extension() != ".plist") continue;
    ++files;
    const std::string name = entry.path().filename().string();
    // Messages must belong to the current file only.
    log.lines.clear();
    engine::ParticleSystem* system = engine::ParticleSystem::create(name);
    ASSERT_NE(system, nullptr) << name;
    EXPECT_TRUE(log.lines.empty()) << name << ": " << (log.lines.empty() ? "" : log.lines.front());
    EXPECT_NE(system->getTexture(), nullptr) << name;
    scene->addChild(system);
    // The highest count is kept, since a short burst may be over before the 30 frames are.
    int peak = 0;
    for (int frame = 0; frame < 30; ++frame) {
      frames(1);
      peak = std::max(peak, system->particleCount());
    }
    EXPECT_GT(peak, 0) << name << " emits nothing in its first half second";
    scene->removeAllChildrenWithCleanup(true);
  }
  // Guards against an empty directory, where the loop would check nothing and pass.
  EXPECT_GT(files, 0) << "no particle descriptions in the resources";
}

}  // namespace
}  // namespace particles_test
