// One frame (Director::mainLoop) of a scene of 2,000 nodes, each running a move and a fade, as the
// engine runs it headless. The per-node counter is the frame time divided by the node count.
#include <benchmark/benchmark.h>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Builds the scene and lets it enter; every node moves and fades back and forth for ever, so
// each measured frame steps two running actions per node.
engine::Scene* buildScene(int nodes) {
  engine::Director* director = engine::Director::sharedDirector();
  director->reset();
  engine::Scene* scene = engine::Scene::create();
  for (int i = 0; i < nodes; ++i) {
    engine::Node* node = engine::Node::create();
    node->setPosition(static_cast<float>(i % 320), static_cast<float>(i % 480));
    node->setContentSize({16, 16});
    engine::MoveBy* move = engine::MoveBy::create(1.0f + (i % 7) * 0.1f, {40, 25});
    node->runAction(
        engine::RepeatForever::create(engine::Sequence::create(move, move->reverse(), nullptr)));
    node->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeOut::create(0.8f), engine::FadeIn::create(0.8f), nullptr)));
    scene->addChild(node);
  }
  director->runWithScene(scene);
  director->mainLoop(kFrame);
  return scene;
}

void runFrames(benchmark::State& state, engine::Renderer* renderer) {
  const int nodes = static_cast<int>(state.range(0));
  buildScene(nodes);
  engine::Director* director = engine::Director::sharedDirector();
  director->setRenderer(renderer);
  for (auto _ : state) director->mainLoop(kFrame);
  director->setRenderer(nullptr);
  state.counters["per_node"] =
      benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  director->reset();
}

void BM_FrameMoveFade(benchmark::State& state) {
  runFrames(state, nullptr);
}

// The same frame, also visiting the tree with a counting renderer (the nodes draw nothing).
void BM_FrameMoveFadeVisited(benchmark::State& state) {
  engine::NullRenderer renderer;
  runFrames(state, &renderer);
}

}  // namespace

BENCHMARK(BM_FrameMoveFade)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMoveFadeVisited)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
