/*
 * Exercises the node tree: coordinate conversion, drawing order, parent and child links, enter and
 * exit events, and reference counting. The drawing and event tests build trees of DrawLog nodes
 * that write into one shared list, so the order of the entries is the result under test. The
 * conversion tests compare points with a small tolerance instead. Nodes made with create belong to
 * the autorelease pool until a parent or a retain takes a reference of its own, and the last tests
 * count those references step by step.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/autorelease_pool.h"
#include "engine/renderer.h"
#include "engine/touch.h"
#include "engine_fixture.h"

using engine::AffineTransform;
using engine::Node;
using engine::Vec2;

namespace {

// Rotation and scaling leave rounding errors in the floats, so points are compared within 0.001 on
// each axis.
void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Records draw order and the world origin it was drawn at.
class DrawLog : public Node {
 public:
  // The reference from new goes to the autorelease pool, so the node outlives the pool's next
  // drain only if a parent or a retain holds it too.
  static DrawLog* create(std::string name, std::vector<std::string>* out) {
    auto* node = new DrawLog();
    node->name_ = std::move(name);
    node->out_ = out;
    node->autorelease();
    return node;
  }
  void draw(engine::Renderer&, const AffineTransform& world) override {
    out_->push_back(name_);
    // The image of the local point (0, 0) is the translation part of the matrix, which is enough
    // to show which transforms were combined.
    lastWorldOrigin = world.apply({0, 0});
  }
  // The base call goes first because it enters the children: a child's entry then lands in the
  // list before its parent's. onExit keeps the same order.
  void onEnter() override {
    Node::onEnter();
    out_->push_back("enter " + name_);
  }
  void onExit() override {
    Node::onExit();
    out_->push_back("exit " + name_);
  }
  Vec2 lastWorldOrigin;

 private:
  std::string name_;
  // Not owned: the vector must live for as long as the node can still be drawn, entered or exited.
  std::vector<std::string>* out_ = nullptr;
};

class NodeTest : public engine_test::EngineTest {};

}  // namespace

TEST_F(NodeTest, TransformUsesAnchorScaleAndClockwiseRotation) {
  Node* node = Node::create();
  node->setContentSize({100, 50});
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition(200, 300);
  // The anchor sits at the position.
  expectNear(node->convertToWorldSpace({50, 25}), {200, 300});
  node->setScale(2);
  // (100, 25) lies 50 to the right of the anchor at (50, 25). Doubled, that is 100, so x goes from
  // 200 to 300.
  expectNear(node->convertToWorldSpace({100, 25}), {300, 300});
  // Clockwise with y up: the node's +x axis turns to -y.
  node->setRotation(90);
  expectNear(node->convertToWorldSpace({100, 25}), {200, 200});
  expectNear(node->convertToNodeSpace({200, 200}), {100, 25});
  // The AR variant measures from the anchor, not from the corner: (100, 25) less (50, 25) is (50,
  // 0).
  expectNear(node->convertToNodeSpaceAR({200, 200}), {50, 0});
  // Scaled by 2 and turned a quarter: the parent-space box is 100 wide, 200 high.
  engine::Rect box = node->boundingBox();
  EXPECT_NEAR(box.size.width, 100, 1e-3f);
  EXPECT_NEAR(box.size.height, 200, 1e-3f);
  // The box stays centred on the position because the anchor is the middle: 200 - 100/2 = 150 and
  // 300 - 200/2 = 200.
  expectNear(box.origin, {150, 200});
}

TEST_F(NodeTest, WorldTransformComposesParents) {
  Node* parent = Node::create();
  parent->setPosition(10, 20);
  parent->setScaleX(2);
  parent->setScaleY(3);
  Node* child = Node::create();
  child->setPosition(5, 5);
  parent->addChild(child);
  // The child's offset is added before the parent's scale applies: (1, 1) becomes (6, 6), then
  // (12, 18), then (22, 38) with the parent's position.
  expectNear(child->convertToWorldSpace({1, 1}), {10 + 2 * 6, 20 + 3 * 6});
  expectNear(child->convertToNodeSpace({22, 38}), {1, 1});
  engine::Touch touch(1, {22, 38});
  expectNear(child->convertTouchToNodeSpace(&touch), {1, 1});
}

TEST_F(NodeTest, IgnoringAnchorForPositionPivotsWithoutMoving) {
  Node* layer = Node::create();
  layer->setContentSize({320, 480});
  layer->setAnchorPoint({0.5f, 0.5f});
  layer->ignoreAnchorPointForPosition(true);
  // The position now places the lower left corner, so the anchor of (0.5, 0.5) does not shift the
  // layer by half its size.
  expectNear(layer->convertToWorldSpace({0, 0}), {0, 0});
  // Scaling shrinks towards the centre, which stays put.
  layer->setScale(0.5f);
  expectNear(layer->convertToWorldSpace({160, 240}), {160, 240});
  // The corner is 160 and 240 away from the centre. At half scale that leaves 80 and 120, so it
  // moves in to (80, 120).
  expectNear(layer->convertToWorldSpace({0, 0}), {80, 120});
}

TEST_F(NodeTest, EqualZOrdersDrawInOrderOfArrivalNegativeBeforeParent) {
  std::vector<std::string> order;
  DrawLog* root = DrawLog::create("root", &order);
  root->addChild(DrawLog::create("a0", &order), 0);
  root->addChild(DrawLog::create("b-1", &order), -1);
  root->addChild(DrawLog::create("c1", &order), 1);
  Node* d = DrawLog::create("d0", &order);
  root->addChild(d, 0);
  root->addChild(DrawLog::create("e-1", &order), -1);
  engine::NullRenderer renderer;
  root->visit(renderer, AffineTransform::identity());
  // Negative z comes before the parent's own draw, zero and above after it, and equal values keep
  // the order in which they were added.
  EXPECT_EQ(order, (std::vector<std::string>{"b-1", "e-1", "root", "a0", "d0", "c1"}));

  // Reordering counts as a new arrival: d0 now goes after c1 at the same z.
  root->reorderChild(d, 1);
  EXPECT_EQ(d->getZOrder(), 1);
  order.clear();
  root->visit(renderer, AffineTransform::identity());
  EXPECT_EQ(order, (std::vector<std::string>{"b-1", "e-1", "root", "a0", "c1", "d0"}));
  // After the visit the child list itself is in drawing order, so the last element is the child
  // drawn on top.
  EXPECT_EQ(root->getChildren().back(), d);
}

TEST_F(NodeTest, InvisibleNodeHidesItsSubtreeAndDrawGetsWorldTransform) {
  std::vector<std::string> order;
  DrawLog* root = DrawLog::create("root", &order);
  DrawLog* child = DrawLog::create("child", &order);
  child->setPosition(7, 9);
  root->addChild(child);
  root->addChild(DrawLog::create("grandchild", &order));
  root->setPosition(100, 0);
  engine::NullRenderer renderer;
  root->visit(renderer, AffineTransform::makeTranslation(0, 1000));
  // The transform given to visit is applied outside the root's own: x is 0 + 100 + 7 and y is 1000
  // + 0 + 9.
  expectNear(child->lastWorldOrigin, {107, 1009});
  order.clear();
  root->setVisible(false);
  root->visit(renderer, AffineTransform::identity());
  EXPECT_TRUE(order.empty());
}

TEST_F(NodeTest, ChildrenByTagAndBadAdds) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child, 0, 42);
  EXPECT_EQ(parent->getChildByTag(42), child);
  EXPECT_EQ(child->getParent(), parent);
  Node* other = Node::create();
  other->addChild(child);  // already has a parent: logged and ignored
  EXPECT_EQ(child->getParent(), parent);
  EXPECT_EQ(other->getChildrenCount(), 0u);
  // Adding null must do nothing; the test goes on with the same parent to show its children are
  // still usable.
  parent->addChild(nullptr);
  parent->removeChildByTag(42);
  EXPECT_EQ(parent->getChildByTag(42), nullptr);
  EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
  std::vector<std::string> events;
  engine::Scene* scene = startScene();
  DrawLog* parent = DrawLog::create("parent", &events);
  parent->addChild(DrawLog::create("child", &events));
  EXPECT_FALSE(parent->isRunning());
  scene->addChild(parent);
  EXPECT_TRUE(parent->isRunning());
  // Children enter before their parent finishes entering; exit the same way round.
  EXPECT_EQ(events, (std::vector<std::string>{"enter child", "enter parent"}));
  events.clear();
  parent->removeFromParentAndCleanup(true);
  EXPECT_EQ(events, (std::vector<std::string>{"exit child", "exit parent"}));
}

TEST_F(NodeTest, CreatedNodesAreFreedAtTheEndOfTheFrameUnlessRetained) {
  startScene();
  Node* kept = Node::create();
  kept->retain();
  Node::create();
  // A lower bound, since the pool can also hold objects created for the scene.
  EXPECT_GE(engine::AutoreleasePool::current().size(), 2u);
  EXPECT_EQ(kept->referenceCount(), 2u);
  // The drain at the end of the frame takes one reference from each pooled node: kept drops from 2
  // to 1, while the unnamed node loses its only one and is freed.
  runFrames(1);
  EXPECT_EQ(engine::AutoreleasePool::current().size(), 0u);
  EXPECT_EQ(kept->referenceCount(), 1u);
  kept->release();
}

TEST_F(NodeTest, ScopedPoolDrainsAtItsEnd) {
  Node* kept = new Node();  // our reference
  kept->retain();           // the one the scoped pool takes
  {
    engine::AutoreleasePool inner;
    kept->autorelease();
    EXPECT_TRUE(inner.contains(kept));
    // Still 2, because autorelease only promises a later release; the count drops when inner goes
    // out of scope.
    EXPECT_EQ(kept->referenceCount(), 2u);
  }
  EXPECT_EQ(kept->referenceCount(), 1u);
  kept->release();
}

TEST_F(NodeTest, RefPtrOwnsAndAdopts) {
  // adopt takes over the reference that new gave and adds none, so the count is 1 and no separate
  // release is needed.
  engine::RefPtr<Node> owner = engine::RefPtr<Node>::adopt(new Node());
  EXPECT_EQ(owner->referenceCount(), 1u);
  {
    engine::RefPtr<Node> copy = owner;
    EXPECT_EQ(owner->referenceCount(), 2u);
  }
  EXPECT_EQ(owner->referenceCount(), 1u);
  // A move hands the reference over without changing the count and leaves the source empty, unlike
  // the copy above, which raised it to 2.
  engine::RefPtr<Node> moved = std::move(owner);
  EXPECT_FALSE(owner);
  EXPECT_EQ(moved->referenceCount(), 1u);
}
