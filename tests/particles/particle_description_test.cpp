// Description files: the documented defaults, and every kind of broken file.
#include "engine/particle_description.h"
#include "engine/particle_system.h"
#include "particle_test_support.h"

namespace particles_test {
namespace {

using engine::ParticleDescription;
using engine::ParticleSystem;

// Checks how description files become particle systems: the values read, the defaults for absent
// keys, and which faults reject a file or only log a warning. Some tests call load() or parse()
// and inspect the description, others go through ParticleSystem::create() to see whether a system
// results. The log is part of each check, and the fixture empties the description cache before
// each test, so messages are not lost to an earlier read.
class ParticleDescriptionTest : public ParticleScene {};

TEST_F(ParticleDescriptionTest, ReadsEveryKeyAndDocumentedDefaults) {
  auto burst = ParticleDescription::load("burst.plist");
  ASSERT_TRUE(burst);
  EXPECT_EQ(burst->mode, ParticleDescription::EmitterMode::Gravity);
  EXPECT_EQ(burst->maxParticles, 40);
  EXPECT_FLOAT_EQ(burst->emissionRate, 400);
  EXPECT_FLOAT_EQ(burst->duration, 0.1f);
  EXPECT_FLOAT_EQ(burst->angle.variance, 180);
  EXPECT_FLOAT_EQ(burst->gravity.y, -100);
  EXPECT_FLOAT_EQ(burst->startSize.variance, 2);
  EXPECT_FLOAT_EQ(burst->endColor.r, 1);
  EXPECT_FLOAT_EQ(burst->endColor.a, 0);
  EXPECT_FLOAT_EQ(burst->positionVariance.x, 3);
  EXPECT_EQ(burst->texture, "dot.png");
  EXPECT_EQ(burst->blend, ParticleDescription::Blend::Additive);

  // Has only a handful of keys, so nearly all the values checked below are defaults. The emission
  // rate is derived: 30 particles / 2 s of life = 15 a second.
  const std::string minimal = R"({"format": "lumigrid-particles", "version": 1,
      "emitterMode": "radial", "maxParticles": 30, "life": 2})";
  auto d = ParticleDescription::parse(minimal, "minimal");
  ASSERT_TRUE(d);
  EXPECT_FLOAT_EQ(d->emissionRate, 15) << "maxParticles / life";
  EXPECT_FLOAT_EQ(d->duration, -1);
  EXPECT_EQ(d->positionType, ParticleDescription::PositionType::Free);
  EXPECT_FLOAT_EQ(d->angle.value, 90);
  EXPECT_FLOAT_EQ(d->startSize.value, 16);
  EXPECT_FLOAT_EQ(d->endSize.value, -1);
  EXPECT_FLOAT_EQ(d->endRadius.value, -1);
  EXPECT_FLOAT_EQ(d->endColor.a, 0);
  EXPECT_EQ(d->blend, ParticleDescription::Blend::Additive);
  EXPECT_TRUE(d->texture.empty());
  // Covers both descriptions: neither a complete file nor omitted optional keys may log anything.
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(ParticleDescriptionTest, BrokenFilesAreLoggedAndGiveNoSystem) {
  struct Case {
    const char* file;
    const char* logged;  // part of the message
  } cases[] = {
      {"no_such_file.plist", "not found"},
      {"empty.plist", "not valid JSON"},
      {"not_json.plist", "not valid JSON"},
      {"not_object.plist", "JSON object"},
      {"wrong_format.plist", "\"format\""},
      {"future_version.plist", "version 2 is not supported"},
      {"huge_version.plist", "\"version\" must be a whole number"},
      {"bad_mode.plist", "\"spiral\""},
      {"no_life.plist", "\"life\" is missing"},
      {"zero_particles.plist", "\"maxParticles\""},
      {"text_speed.plist", "\"speed\" must be a number"},
      {"short_colour.plist", "\"startColor\" must be an array of 4 numbers"},
      {"bad_blend.plist", "\"multiply\""},
      {"negative_variance.plist", "\"speedVariance\" must not be negative"},
  };
  for (const Case& c : cases) {
    // Without this, a message from an earlier file would still be in the log when the next one is
    // checked.
    log.lines.clear();
    EXPECT_EQ(ParticleSystem::create(c.file), nullptr) << c.file;
    // Wants the file name as well as the reason, so that a message leads to the broken file.
    EXPECT_TRUE(log.has({c.file, c.logged})) << c.file << " should log " << c.logged;
  }
  frames(2);  // and the game goes on
}

TEST_F(ParticleDescriptionTest, EachFileIsReadOnceSoAFaultIsLoggedOnce) {
  for (int i = 0; i < 3; ++i) {  // as an effect does for every star it clears
    EXPECT_EQ(ParticleSystem::create("bad_mode.plist"), nullptr);
    EXPECT_EQ(ParticleSystem::create("no_such_file.plist"), nullptr);
    EXPECT_NE(ParticleSystem::create("burst.plist"), nullptr);
  }
  // Three attempts, one message: failures are remembered like good files, and later calls return
  // null silently.
  EXPECT_EQ(log.countText("bad_mode.plist"), 1);
  EXPECT_EQ(log.countText("no_such_file.plist"), 1);
  // Forgets the failures too, so the next create() reads the file again and logs a second time.
  ParticleDescription::purgeCache();
  EXPECT_EQ(ParticleSystem::create("bad_mode.plist"), nullptr);
  EXPECT_EQ(log.countText("bad_mode.plist"), 2);
}

TEST_F(ParticleDescriptionTest, UnknownKeysAndMissingTextureAreWarningsOnly) {
  ParticleSystem* system = ParticleSystem::create("unknown_key.plist");
  // Neither fault rejects the file: the system exists, only without a texture.
  ASSERT_NE(system, nullptr);
  EXPECT_TRUE(log.has({"unknown_key.plist", "\"emisionRate\""}));
  EXPECT_TRUE(log.has({"unknown_key.plist", "no_such_texture.png"}));
  EXPECT_EQ(system->getTexture(), nullptr);
  scene->addChild(system);
  frames(15);  // the misspelt rate is not read: the default 5 a second (maxParticles / life)
  // 15 frames are 0.25 s, and 5 a second gives 1.25, so one whole particle is out.
  EXPECT_EQ(system->particleCount(), 1);
  ASSERT_EQ(renderer.submissions.size(), 1u);
  // A missing texture does not stop the drawing; the submission just carries null.
  EXPECT_EQ(renderer.submissions[0].texture, nullptr);
}

TEST_F(ParticleDescriptionTest, ColoursOutsideTheRangeAreClampedAndLogged) {
  const std::string text = R"({"format": "lumigrid-particles", "version": 1,
      "emitterMode": "gravity", "maxParticles": 3, "life": 1, "startColor": [2, -1, 0.5, 1]})";
  auto d = ParticleDescription::parse(text, "bright.plist");
  // Values out of range are corrected, not refused: 2 becomes 1, -1 becomes 0, and 0.5 stays as it
  // is.
  ASSERT_TRUE(d);
  EXPECT_FLOAT_EQ(d->startColor.r, 1);
  EXPECT_FLOAT_EQ(d->startColor.g, 0);
  EXPECT_FLOAT_EQ(d->startColor.b, 0.5f);
  EXPECT_TRUE(log.has({"bright.plist", "clamped"}));
}

}  // namespace
}  // namespace particles_test
