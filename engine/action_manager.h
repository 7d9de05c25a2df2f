// Runs every action of every node once per frame (the Scheduler calls update() first thing in
// each frame). Retains each running action and its target until the action is done or removed.
//
// Safe during update(): an action added during a frame first advances in the next frame; an
// action removed during a frame (even the one running, from its own callback) is not stepped
// again and is released after the frame's actions have run.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
 public:
  ActionManager();
  ~ActionManager() override;

  // Starts `action` on `target` at once (startWithTarget). `paused` applies when the target has
  // no running action yet; otherwise the target keeps its paused state. An action that is
  // already running is logged and ignored.
  void addAction(Action* action, Node* target, bool paused);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAllActions();
  Action* getActionByTag(int tag, Node* target) const;
  unsigned numberOfRunningActionsInTarget(Node* target) const;
  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(Node* target) const;

  // Steps every action of every unpaused target by dt.
  void update(float dt);

 private:
  struct Entry;

  Entry* entryFor(Node* target) const;
  void removeSlot(Entry& entry, std::vector<Action*>& list, std::size_t index);
  // Outside update(): drops an entry that has no action left and releases its target.
  void removeEntry(Entry* entry);
  void compact();

  std::vector<std::unique_ptr<Entry>> entries_;  // in order of the targets' first action
  std::unordered_map<Node*, Entry*> byTarget_;
  std::vector<Action*> doomed_;  // removed during update(); released when it ends
  bool updating_ = false;
  bool needsCompaction_ = false;  // slots emptied or actions added during update()
};

}  // namespace engine
