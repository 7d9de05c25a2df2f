/*
 * Advances running actions, grouped by target node, once per update() call. entries_ owns the
 * groups and byTarget_ finds them by node, so both have to change together. While update() runs, a
 * removal only empties its slot and an addition waits in pending, which keeps the loop's indices
 * and the running action valid; compact() then tidies the lists and drops the references. Outside
 * update() a removal takes effect at once and may destroy the entry and even the node.
 */
#include "engine/action_manager.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/log.h"
#include "engine/node.h"

namespace engine {

struct ActionManager::Entry {
  Node* target = nullptr;        // retained
  std::vector<Action*> actions;  // retained; a null slot was removed during update()
  std::vector<Action*> pending;  // retained; added during update(), stepped from the next frame
  // Holds for the target's whole group and is lost with the entry when its last action goes.
  bool paused = false;

  bool empty() const {
    auto live = [](const Action* a) { return a != nullptr; };
    return std::none_of(actions.begin(), actions.end(), live) &&
           std::none_of(pending.begin(), pending.end(), live);
  }
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
  removeAllActions();
}

// The result survives growth of entries_, because entries are held through unique_ptr, but not the
// removal of the entry itself.
ActionManager::Entry* ActionManager::entryFor(Node* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? nullptr : it->second;
}

// `paused` counts only when this call creates the target's entry; an existing entry keeps its own
// state.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) {
    log("ActionManager::addAction: null action or target ignored");
    return;
  }
  // An action has one target and one set of progress values, so it cannot run twice at the same
  // time.
  if (action->getTarget()) {
    log("ActionManager::addAction: the action is already running; ignored");
    return;
  }
  Entry* entry = entryFor(target);
  if (!entry) {
    auto fresh = std::make_unique<Entry>();
    fresh->target = target;
    fresh->paused = paused;
    target->retain();
    entry = fresh.get();
    entries_.push_back(std::move(fresh));
    byTarget_[target] = entry;
  }
  action->retain();
  (updating_ ? entry->pending : entry->actions).push_back(action);
  if (updating_) needsCompaction_ = true;
  // Starts at once even when paused or pending, so start values are captured now and not at the
  // first step. The action is stored first, so that code run by the start can already find it
  // here.
  action->startWithTarget(target);
}

// Outside update() this may destroy the entry, and `list` with it, so callers must not touch
// either afterwards without looking the entry up again.
void ActionManager::removeSlot(Entry& entry, std::vector<Action*>& list, std::size_t index) {
  Action* action = list[index];
  if (updating_) {
    // It may be the action whose step is running: release it once the frame's steps are done.
    list[index] = nullptr;
    doomed_.push_back(action);
    needsCompaction_ = true;
    action->stop();
    return;
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  action->stop();
  action->release();
  if (entry.empty()) removeEntry(&entry);
}

void ActionManager::removeAction(Action* action) {
  // An action nested in a composite has a target too, but it is in neither list, so the call
  // leaves it running.
  if (!action || !action->getTarget()) return;
  Entry* entry = entryFor(action->getTarget());
  if (!entry) return;
  for (auto* list : {&entry->actions, &entry->pending}) {
    auto it = std::find(list->begin(), list->end(), action);
    if (it != list->end()) {
      removeSlot(*entry, *list, static_cast<std::size_t>(it - list->begin()));
      return;
    }
  }
}

// Removes one action at most: the first match, with running actions searched before pending ones.
void ActionManager::removeActionByTag(int tag, Node* target) {
  Entry* entry = entryFor(target);
  if (!entry) return;
  for (auto* list : {&entry->actions, &entry->pending}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      if ((*list)[i] && (*list)[i]->getTag() == tag) {
        removeSlot(*entry, *list, i);
        return;
      }
    }
  }
  log("ActionManager::removeActionByTag: no action with tag %d", tag);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  Entry* entry = entryFor(target);
  if (!entry) return;
  RefPtr<Node> keep(target);  // the entry's reference may go with the last action
  for (auto* list : {&entry->actions, &entry->pending}) {
    // From the back, so erasing outside update() does not skip slots.
    for (std::size_t i = list->size(); i-- > 0;) {
      // The index is tested again because code run by an earlier stop() may have shortened the
      // list. Null slots were already removed during update().
      if (i < list->size() && (*list)[i]) removeSlot(*entry, *list, i);
      if (!entryFor(target)) return;  // the entry went away with its last action
    }
  }
}

void ActionManager::removeEntry(Entry* entry) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const std::unique_ptr<Entry>& e) { return e.get() == entry; });
  if (it == entries_.end()) return;
  // Copied first, because erasing from entries_ destroys the entry.
  Node* target = entry->target;
  byTarget_.erase(target);
  entries_.erase(it);
  target->release();  // last: the node's destructor may call back into this manager
}

void ActionManager::removeAllActions() {
  if (updating_) {
    // Works on a copy, so entries appended by code run from stop() cannot disturb the loop. The
    // nodes stay alive meanwhile, as their entries hold them until compact().
    std::vector<Node*> targets;
    for (const auto& entry : entries_) targets.push_back(entry->target);
    for (Node* target : targets) removeAllActionsFromTarget(target);
    return;
  }
  // All at once: taking them out one by one would search the entry list for each target.
  std::vector<std::unique_ptr<Entry>> entries;
  // With the members emptied first, code run by stop() or release() finds no trace of these
  // actions and cannot remove them a second time.
  entries.swap(entries_);
  byTarget_.clear();
  for (const auto& entry : entries) {
    for (auto* list : {&entry->actions, &entry->pending}) {
      for (Action* action : *list) {
        if (!action) continue;
        action->stop();
        action->release();
      }
    }
  }
  for (const auto& entry : entries) entry->target->release();
}

// The caller gets no reference of its own and has to retain the action to keep it beyond its
// removal.
Action* ActionManager::getActionByTag(int tag, Node* target) const {
  Entry* entry = entryFor(target);
  if (!entry) return nullptr;
  for (auto* list : {&entry->actions, &entry->pending}) {
    for (Action* action : *list) {
      if (action && action->getTag() == tag) return action;
    }
  }
  return nullptr;
}

unsigned ActionManager::numberOfRunningActionsInTarget(Node* target) const {
  Entry* entry = entryFor(target);
  if (!entry) return 0;
  auto live = [](const Action* a) { return a != nullptr; };
  return static_cast<unsigned>(std::count_if(entry->actions.begin(), entry->actions.end(), live) +
                               std::count_if(entry->pending.begin(), entry->pending.end(), live));
}

// Nothing is remembered for a target without actions; the next addAction() decides its state.
void ActionManager::pauseTarget(Node* target) {
  if (Entry* entry = entryFor(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Entry* entry = entryFor(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
  Entry* entry = entryFor(target);
  return entry && entry->paused;
}

void ActionManager::update(float dt) {
  if (updating_) {
    log("ActionManager::update: called from inside an action; ignored");
    return;
  }
  updating_ = true;
  // Entries added during the loop are appended (their actions wait in `pending`).
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry* entry = entries_[i].get();
    // The list keeps its size here, since removals leave null slots and additions go to pending.
    // Testing paused on each pass lets a step that pauses its own target hold back the target's
    // remaining actions in the same frame.
    for (std::size_t j = 0; j < entry->actions.size() && !entry->paused; ++j) {
      Action* action = entry->actions[j];
      if (!action) continue;
      action->step(dt);
      if (entry->actions[j] != action) continue;  // removed during its own step
      if (action->isDone()) removeSlot(*entry, entry->actions, j);
    }
  }
  // Cleared before compact(), so removals made by destructors that run there take effect at once
  // instead of waiting in doomed_.
  updating_ = false;
  compact();
}

void ActionManager::compact() {
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  std::vector<Action*> doomed;
  // Moved to a local, so code called during the releases cannot change the list being walked.
  doomed.swap(doomed_);
  std::vector<Node*> released;
  // Slots {A, null, C} with {D} pending become {A, C, D}. An entry that lost all its actions but
  // gained a new one in the same frame therefore survives, with its paused state.
  for (auto& entry : entries_) {
    std::erase(entry->actions, nullptr);
    std::erase(entry->pending, nullptr);
    entry->actions.insert(entry->actions.end(), entry->pending.begin(), entry->pending.end());
    entry->pending.clear();
    if (entry->actions.empty()) {
      byTarget_.erase(entry->target);
      released.push_back(entry->target);
    }
  }
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->actions.empty(); });
  // Releases last: they may destroy nodes, whose destructors may call back into this manager.
  for (Action* action : doomed) action->release();
  for (Node* target : released) target->release();
}

}  // namespace engine
