// How many submissions a scene costs: consecutive draws with equal texture, blend and scissor
// merge, everything else starts a new one. Counted with the null backend.
#include "render_fixture.h"

#include "engine/clipping_node.h"
#include "engine/label_bmfont.h"
#include "engine/null_renderer.h"
#include "engine/progress_timer.h"
#include "engine/sprite_batch_node.h"

namespace render_test {
namespace {

using engine::Sprite;
using engine::SpriteBatchNode;

class Submissions : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    director()->setRenderer(&renderer_);
    atlasA_ = makeTestAtlas("atlas-a");
    atlasB_ = makeTestAtlas("atlas-b");
    atlasC_ = makeTestAtlas("atlas-c");
  }
  Sprite* sprite(engine::Texture* atlas, engine::Node* parent, int z = 0) {
    Sprite* s = Sprite::createWithTexture(atlas, engine::Rect(0, 0, 32, 32));
    parent->addChild(s, z);
    return s;
  }
  int draw() {
    director()->drawScene();
    return renderer_.submissionCount();
  }

  engine::NullRenderer renderer_;
  engine::Texture* atlasA_ = nullptr;  // held by the texture cache
  engine::Texture* atlasB_ = nullptr;
  engine::Texture* atlasC_ = nullptr;
};

TEST_F(Submissions, SceneFromThreeAtlasesCostsOneSubmissionPerStateChange) {
  // 1: a batch of atlas A with 50 sprites (and sprite children).
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(atlasA_);
  scene()->addChild(batch, 0);
  for (int i = 0; i < 50; ++i) sprite(atlasA_, sprite(atlasA_, batch));
  // 2: twenty loose sprites of atlas B in a row merge into one.
  for (int i = 0; i < 20; ++i) sprite(atlasB_, scene(), 1);
  // 3: one of atlas C, 4: then atlas B again.
  sprite(atlasC_, scene(), 2)->setTag(42);
  sprite(atlasB_, scene(), 3);
  // 5: the same texture, additive, 6: back to alpha.
  sprite(atlasB_, scene(), 4)->setBlendMode(engine::BlendMode::Additive);
  sprite(atlasB_, scene(), 5);
  // 7: atlas B under a scissor, 8: atlas B without it again.
  engine::ClippingNode* clip = engine::ClippingNode::create(engine::Rect(0, 0, 100, 100));
  scene()->addChild(clip, 6);
  sprite(atlasB_, clip);
  sprite(atlasB_, clip);
  sprite(atlasB_, scene(), 7);
  // Invisible subtrees cost nothing.
  Sprite* hidden = sprite(atlasC_, scene(), 8);
  hidden->setVisible(false);
  EXPECT_EQ(draw(), 8);
  EXPECT_EQ(renderer_.triangleCount(), 2 * (100 + 20 + 1 + 1 + 1 + 1 + 2 + 1));

  // Removing the one atlas-C sprite between the B runs merges 2, 3 and 4 into one.
  scene()->removeChildByTag(42);
  EXPECT_EQ(draw(), 6);
}

TEST_F(Submissions, LabelsAndProgressJoinNeighboursOfTheirTexture) {
  // A bitmap-font label is one submission however many letters it has.
  engine::LabelBMFont* label = engine::LabelBMFont::create("ABAB\nWiWi", "test.fnt");
  ASSERT_TRUE(label);
  scene()->addChild(label);
  EXPECT_EQ(draw(), 1);
  EXPECT_EQ(renderer_.triangleCount(), 16);
  // A radial progress of atlas A right after a sprite of atlas A merges with it.
  sprite(atlasA_, scene(), 1);
  engine::ProgressTimer* timer = engine::ProgressTimer::create(Sprite::createWithTexture(atlasA_, engine::Rect(0, 0, 32, 32)));
  timer->setPercentage(60);
  scene()->addChild(timer, 2);
  EXPECT_EQ(draw(), 2);
}

TEST_F(Submissions, BatchesRefuseWhatTheyCannotDrawInOneGo) {
  LogCatcher logs;
  SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(atlasA_);
  scene()->addChild(batch);
  batch->addChild(Sprite::createWithTexture(atlasB_, engine::Rect(0, 0, 32, 32)));
  batch->addChild(engine::Node::create());
  Sprite* member = sprite(atlasA_, batch);
  member->addChild(Sprite::createWithTexture(atlasC_, engine::Rect(0, 0, 32, 32)));
  member->setDisplayFrame(engine::SpriteFrame::createWithTexture(atlasB_, engine::Rect(0, 0, 32, 32)));
  EXPECT_EQ(batch->getChildrenCount(), 1u);
  EXPECT_EQ(member->getChildrenCount(), 0u);
  EXPECT_EQ(member->getTexture(), atlasA_);
  EXPECT_EQ(logs.lines.size(), 4u);
}

}  // namespace
}  // namespace render_test
