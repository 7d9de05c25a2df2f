// The state machine driven the way its owners drive it: states built from records, ticked at
// fixed steps, moved along the hierarchy, interrupted, and heard through listeners.
#include "ZQFramework.x5/FSM.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/autorelease_pool.h"
#include "support/log_capture.h"

namespace {

// An owner that writes every callback into one trace: "+name" enter, "-name" exit, "name@dt"
// execute, "ev<n>:<state>" events (from the "*" listener unless noted).
class Flow : public engine::Ref {
 public:
  Flow() : fsm(engine::RefPtr<FSM>(FSM::create())) {}

  // The defaults give a top-level state that never times out and names no successor. Each state
  // gets the same three callbacks, so the trace tells them apart only by the machine's current
  // state.
  void add(const std::string& name, const std::string& parent = "", float duration = -1.0f,
           const std::string& next = "") {
    NewFSMState record = FSMState::newFSMStateEmpty();
    record.stateName = name;
    record.parentName = parent;
    record.duration = duration;
    record.nextStateName = next;
    record.onEnter = FSMCallback(this, callfunc_selector(Flow::entered));
    record.onExecute = FSMFloatCallback(this, schedule_selector(Flow::executed));
    record.onExit = FSMCallback(this, callfunc_selector(Flow::exited));
    fsm->addState(FSMState::newState(record));
  }
  // Kept apart from the constructor so that a test can choose when events begin to appear. Called
  // after setInitialState, it leaves the first enter event out of the trace.
  void listenAll() { fsm->addStateEventListener("*", this, schedule_selector(Flow::heard)); }

  // The name is asked from the machine during the callback and not stored beforehand. The trace
  // thus also proves that a state is already current when it is entered and still current while it
  // exits.
  virtual void entered() { trace.push_back("+" + fsm->getCurrentStateName()); }
  void exited() { trace.push_back("-" + fsm->getCurrentStateName()); }
  void executed(float) {
    if (!executeHook.empty()) {
      std::string target;
      // The swap empties the hook before the change is made, so a request is carried out once and
      // does not repeat on later ticks.
      target.swap(executeHook);
      fsm->changeState(target);
    }
  }
  // Listeners use the same selector type as execute callbacks, so the event number arrives as a
  // float and is turned back into an int for the trace.
  void heard(float event) {
    trace.push_back("ev" + std::to_string(static_cast<int>(event)) + ":" +
                    fsm->getCurrentStateName());
  }

  engine::RefPtr<FSM> fsm;
  std::vector<std::string> trace;
  std::string executeHook;  // a changeState the next execute callback makes
};

class LoudFlow : public Flow {
 public:
  void entered() override { trace.push_back("loud+" + fsm->getCurrentStateName()); }
};

using Trace = std::vector<std::string>;

class FSMTest : public testing::Test {
 protected:
  engine::AutoreleasePool pool;  // drained after the flow is gone
  // The owner is made with new and adopted, so the test holds its only reference.
  engine::RefPtr<Flow> flow = engine::RefPtr<Flow>::adopt(new Flow());
  // This reference is bound to the machine of the first flow. A test that puts another owner into
  // flow has to go through flow->fsm instead, because this one then refers to the old machine.
  FSM& fsm = *flow->fsm;
  LogCapture log;
};

// The test is stateTime > duration, not >=. Half seconds add up exactly in binary: five ticks give
// 2.5, which is not past the limit, and the sixth gives 3.0. The new state then starts counting at
// 0.
TEST_F(FSMTest, TimedStateExitsOnTheFirstTickPastItsDuration) {
  flow->add("fsmA", "", 2.5f, "fsmB");
  flow->add("fsmB");
  fsm.setInitialState("fsmA");
  for (int i = 0; i < 5; ++i) fsm.tick(0.5f);  // exactly 2.5 s: still in A
  EXPECT_EQ(fsm.getCurrentStateName(), "fsmA");
  EXPECT_FLOAT_EQ(fsm.stateTime, 2.5f);
  fsm.tick(0.5f);
  EXPECT_EQ(fsm.getCurrentStateName(), "fsmB");
  EXPECT_FLOAT_EQ(fsm.stateTime, 0.0f);
  EXPECT_EQ(flow->trace, (Trace{"+fsmA", "-fsmA", "+fsmB"}));
}

TEST_F(FSMTest, NegativeDurationNeverExits) {
  flow->add("fsmA");
  fsm.setInitialState("fsmA");
  for (int i = 0; i < 600; ++i) fsm.tick(1.0f);
  EXPECT_EQ(fsm.getCurrentStateName(), "fsmA");
  EXPECT_TRUE(fsm.isRunning);
}

TEST_F(FSMTest, TimedExitGoesToTheParentWhenNoNextStateIsSet) {
  flow->add("fsmGame");
  flow->add("fsmCount", "fsmGame", 0.1f);
  fsm.setInitialState("fsmGame");
  fsm.changeState("fsmCount");
  // With no next state set, a timed exit falls back to the parent. A timed child can thus return
  // to its parent without naming it.
  fsm.tick(0.2f);
  EXPECT_EQ(fsm.getCurrentStateName(), "fsmGame");
  // The parent was active all along: it is not entered again.
  EXPECT_EQ(flow->trace, (Trace{"+fsmGame", "+fsmCount", "-fsmCount"}));
}

TEST_F(FSMTest, TimedTopLevelStateWithoutNextStopsTheMachineAndStillSendsEvent2) {
  flow->add("fsmA", "", 1.0f / 60.0f);
  fsm.setInitialState("fsmA");
  flow->listenAll();
  fsm.tick(1.0f / 60.0f);
  EXPECT_TRUE(fsm.isRunning);  // equal is not past
  fsm.tick(1.0f / 60.0f);
  EXPECT_FALSE(fsm.isRunning);
  EXPECT_EQ(fsm.getCurrentStateName(), "fsmA");
  // There is no "-fsmA" here: with neither a successor nor a parent to go to, the machine stops in
  // place and its exit callback does not run. Event 2 is sent all the same, so listeners learn
  // that the time is up.
  EXPECT_EQ(flow->trace, (Trace{"+fsmA", "ev2:fsmA"}));
  // A stopped machine ignores ticks; setInitialState starts it again.
  fsm.tick(5.0f);
  EXPECT_FLOAT_EQ(fsm.stateTime, 2.0f / 60.0f);
}

TEST_F(FSMTest, ChangeStateToTheCurrentStateDoesNothing) {
  flow->add("fsmA");
  fsm.setInitialState("fsmA");
  flow->listenAll();
  fsm.tick(0.25f);
  fsm.changeState("fsmA");
  fsm.tick(0.25f);
  EXPECT_EQ(flow->trace, (Trace{"+fsmA"}));
  // The two quarter seconds add up, which shows that the request for the same state did not set
  // the clock back.
  EXPECT_FLOAT_EQ(fsm.stateTime, 0.5f);
}

TEST_F(FSMTest, MovesAlongTheHierarchy) {
  struct Case {
    const char* from;
    const char* to;
    Trace trace;  // after the initial entries
  };
  // The path climbs from the old state to the level it shares with the new one, crosses there and
  // goes down again. States that stay active on the way get no callback. A move from a child to
  // another parent's child therefore exits two states and enters two.
  const Case cases[] = {
      // Two children of one parent: the parent's callbacks do not run.
      {"fsmDropTiles", "fsmWaitForTouch", {"-fsmDropTiles", "+fsmWaitForTouch"}},
      // The description's own example, across two top-level states.
      {"fsmDropTiles",
       "fsmLevelUp",
       {"-fsmDropTiles", "-fsmGameInProgress", "+fsmGameEnd", "+fsmLevelUp"}},
      // A top-level state to the child of another one.
      {"fsmIntro", "fsmLevelUp", {"-fsmIntro", "+fsmGameEnd", "+fsmLevelUp"}},
      // Down into a child, and up to an ancestor.
      {"fsmGameInProgress", "fsmDropTiles", {"+fsmDropTiles"}},
      {"fsmDropTiles", "fsmGameInProgress", {"-fsmDropTiles"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    // Each case gets a new owner and machine, so no state is left over from the case before.
    flow = engine::RefPtr<Flow>::adopt(new Flow());
    flow->add("fsmIntro");
    flow->add("fsmGameInProgress");
    flow->add("fsmDropTiles", "fsmGameInProgress");
    flow->add("fsmWaitForTouch", "fsmGameInProgress");
    flow->add("fsmGameEnd");
    flow->add("fsmLevelUp", "fsmGameEnd");
    // The machine has no state yet, so this enters the whole chain down to the starting state.
    // Those entries are cleared from the trace, which leaves only the move under test.
    flow->fsm->changeState(c.from);
    flow->trace.clear();
    flow->fsm->changeState(c.to);
    EXPECT_EQ(flow->trace, c.trace);
    EXPECT_EQ(flow->fsm->getCurrentStateName(), c.to);
  }
}

TEST_F(FSMTest, ChangeStateWithoutCurrentStateEntersTheChainFromTheTopAndLogsThePath) {
  flow->add("fsmGameInProgress");
  flow->add("fsmDropTiles", "fsmGameInProgress");
  flow->add("fsmSettle", "fsmDropTiles");
  // The switch is global and applies beyond this machine. It is turned off again right after the
  // change, so that later tests do not collect debug lines.
  engine::setDebugLogging(true);  // the path is debug output
  fsm.changeState("fsmSettle");
  engine::setDebugLogging(false);
  EXPECT_EQ(flow->trace, (Trace{"+fsmGameInProgress", "+fsmDropTiles", "+fsmSettle"}));
  // The missing current state is reported as a failed assertion, yet the change is carried out.
  // Callers may rely on it to start a machine.
  EXPECT_TRUE(log.contains("Assert failed: changeState: currentState cannot be nil"));
  EXPECT_TRUE(log.contains("TranserverStack 0/3 fsmGameInProgress"));
  EXPECT_TRUE(log.contains("TranserverStack 2/3 fsmSettle"));
  // A state counts as active when it is the current one or one of its ancestors, so both parents
  // of fsmSettle qualify.
  EXPECT_TRUE(fsm.isStateActive("fsmGameInProgress"));
  EXPECT_TRUE(fsm.isStateActive("fsmDropTiles"));
  EXPECT_FALSE(fsm.isStateActive("fsmWaitForTouch"));
}

TEST_F(FSMTest, ChangeStateToAnUndefinedStateClimbsToTheTopLevel) {
  flow->add("fsmGameInProgress");
  flow->add("fsmDropTiles", "fsmGameInProgress");
  fsm.changeState("fsmDropTiles");
  flow->trace.clear();
  fsm.changeState("fsmNowhere");
  EXPECT_TRUE(log.contains("Assert failed: changeState: stateName not defined"));
  // The path to an unknown name has no shared level, so the machine climbs as far as it can and
  // remains in the top-level state. That state is not exited, because nothing can be entered in
  // its place.
  EXPECT_EQ(fsm.getCurrentStateName(), "fsmGameInProgress");
  EXPECT_EQ(flow->trace, (Trace{"-fsmDropTiles"}));
}

TEST_F(FSMTest, InvalidSingleStepIsReportedAndChangesNothing) {
  flow->add("fsmA");
  flow->add("fsmA1", "fsmA");
  flow->add("fsmB");
  flow->add("fsmB1", "fsmB");
  fsm.changeState("fsmA1");
  flow->listenAll();
  flow->trace.clear();
  // A single step may not cross from one parent's child to another's. changeState would break this
  // move into several steps, while here it is refused as a whole, before a callback or an event is
  // sent.
  fsm.changeSingleState("fsmB1");
  EXPECT_TRUE(log.contains("Invalid State move fsmA1 -> fsmB1"));
  EXPECT_TRUE(log.contains("Assert failed: Invalid State move"));
  EXPECT_EQ(fsm.getCurrentStateName(), "fsmA1");
  EXPECT_TRUE(flow->trace.empty());
}

TEST_F(FSMTest, SingleStepToAnUndefinedStateLeavesTheMachineWithoutState) {
  flow->add("fsmA");
  fsm.setInitialState("fsmA");
  flow->listenAll();
  fsm.changeSingleState("fsmGhost");
  EXPECT_TRUE(log.contains("changeSingleState: fsmGhost not defined"));
  EXPECT_EQ(log.count("Assert failed: changeSingleState: not defined"), 2);
  // Unlike a refused step, an undefined target costs the machine its current state. The leave
  // event has been sent by then, but the exit callback does not run, so the trace ends with ev1.
  EXPECT_EQ(fsm.getCurrentState(), nullptr);
  EXPECT_EQ(flow->trace, (Trace{"+fsmA", "ev1:fsmA"}));
  fsm.tick(1.0f);  // nothing to run
  // A machine without a state is not lost: changeState enters the named state again from the top.
  fsm.changeState("fsmA");
  EXPECT_EQ(fsm.getCurrentStateName(), "fsmA");
}

TEST_F(FSMTest, ListenersHearEnterLeaveAndExitEvents) {
  flow->add("fsmA", "", 0.5f, "fsmB");
  flow->add("fsmB");
  flow->listenAll();
  // A per-state listener hears only while its state is current.
  struct Ear : engine::Ref {
    std::vector<int> events;
    void hear(float e) { events.push_back(static_cast<int>(e)); }
  };
  engine::RefPtr<Ear> ear = engine::RefPtr<Ear>::adopt(new Ear());
  // This listener belongs to another object than the state callbacks do. It hears event 0 when
  // fsmB is entered and event 2 afterwards, since both are sent while fsmB is current.
  fsm.addStateEventListener("fsmB", ear.get(), schedule_selector(Ear::hear));
  fsm.addStateEventListener("", ear.get(), schedule_selector(Ear::hear));  // ignored
  fsm.setInitialState("fsmA");
  fsm.tick(1.0f);
  // The order is fixed: event 0 follows the enter callback, and event 1 comes before the exit
  // callback. Event 2 for the timed exit comes last, when the next state is already current.
  EXPECT_EQ(flow->trace,
            (Trace{"+fsmA", "ev0:fsmA", "ev1:fsmA", "-fsmA", "+fsmB", "ev0:fsmB", "ev2:fsmB"}));
  EXPECT_EQ(ear->events, (std::vector<int>{0, 2}));
  // Null for target and selector is enough to remove the listener of this state. The one
  // registered for "*" stays and still receives event 7.
  fsm.removeStateEventListener("fsmB", nullptr, nullptr);
  fsm.fireEventToListener(7);
  EXPECT_EQ(ear->events, (std::vector<int>{0, 2}));
  EXPECT_EQ(flow->trace.back(), "ev7:fsmB");
}

TEST_F(FSMTest, PushAndPopReturnWithoutEnteringTheInterruptedStateAgain) {
  flow->add("fsmPlay");
  flow->add("fsmPause");
  flow->add("fsmPauseMenu", "fsmPause");
  fsm.setInitialState("fsmPlay");
  fsm.tick(0.75f);
  // Pushing interrupts fsmPlay without running its exit callback, and popping returns to it
  // without an enter callback. An owner must not count on either to stop or restart its work.
  fsm.pushState("fsmPause");
  EXPECT_EQ(fsm.getCurrentStateName(), "fsmPause");
  EXPECT_FLOAT_EQ(fsm.stateTime, 0.0f);
  fsm.changeState("fsmPauseMenu");
  fsm.tick(0.25f);
  // The pop starts one level below the pushed state, so it exits fsmPauseMenu and then fsmPause
  // before it returns.
  fsm.popState();
  EXPECT_EQ(fsm.getCurrentStateName(), "fsmPlay");
  EXPECT_EQ(flow->trace,
            (Trace{"+fsmPlay", "+fsmPause", "+fsmPauseMenu", "-fsmPauseMenu", "-fsmPause"}));
  // The quarter second was counted in fsmPauseMenu. The 0.75 s that fsmPlay had reached is not
  // brought back, which matters for an interrupted state with a duration.
  EXPECT_FLOAT_EQ(fsm.stateTime, 0.25f);  // not reset by the return
  EXPECT_TRUE(fsm.transitionStack.empty());
  fsm.popState();
  EXPECT_TRUE(log.contains("Assert failed: popState: no state to pop"));
  fsm.pushState("fsmUnknown");
  EXPECT_TRUE(log.contains("Assert failed: pushState: not defined"));
  EXPECT_EQ(fsm.getCurrentStateName(), "fsmPlay");
}

TEST_F(FSMTest, PopStateStopsAtATopLevelStateThatIsNotThePushedOne) {
  flow->add("fsmPlay");
  flow->add("fsmPause");
  flow->add("fsmOther");
  fsm.setInitialState("fsmPlay");
  fsm.pushState("fsmPause");
  fsm.changeState("fsmOther");
  flow->trace.clear();
  // Since the push, the machine has moved sideways from fsmPause to fsmOther. Climbing cannot
  // reach the pushed state any more, so the pop reports this, exits the state it is in and still
  // returns to fsmPlay.
  fsm.popState();
  EXPECT_TRUE(log.contains("Assert failed: popState: cannot pop back the same state "));
  EXPECT_EQ(flow->trace, (Trace{"-fsmOther"}));  // exited once, not twice
  EXPECT_EQ(fsm.getCurrentStateName(), "fsmPlay");
}

TEST_F(FSMTest, AChangeMadeInsideExecuteIsSeenByTheSameTicksDurationTest) {
  flow->add("fsmA", "", 0.1f, "fsmB");
  flow->add("fsmB");
  flow->add("fsmC", "", -1.0f);
  fsm.setInitialState("fsmA");
  flow->executeHook = "fsmC";
  // The duration is read from the state that is current after the execute callback. Using the one
  // from the start of the tick would compare with 0.1 s and push the machine out of fsmC at once.
  fsm.tick(1.0f);  // A would have timed out, but execute moved to C (untimed)
  EXPECT_EQ(fsm.getCurrentStateName(), "fsmC");
  EXPECT_EQ(flow->trace, (Trace{"+fsmA", "-fsmA", "+fsmC"}));
}

TEST_F(FSMTest, RemovingTheCurrentStateKeepsItAliveWhileCurrent) {
  flow->add("fsmA");
  fsm.setInitialState("fsmA");
  // Removal takes the state out of the lookup by name only. The machine holds its current state
  // separately, so a state may be removed from within its own callbacks.
  fsm.removeState("fsmA");
  EXPECT_EQ(fsm.getCurrentStateName(), "fsmA");  // still held by the machine
  EXPECT_EQ(fsm.getStateByName("fsmA"), nullptr);
  EXPECT_TRUE(log.contains("Assert failed: getStateByName: state not found"));
}

TEST_F(FSMTest, CallbacksMayBeVirtualMethodsOfTheTarget) {
  engine::RefPtr<LoudFlow> loud = engine::RefPtr<LoudFlow>::adopt(new LoudFlow());
  // A pointer to a virtual method is resolved when it is called, so the override runs although the
  // selector names the base class.
  loud->add("fsmA");  // the record holds Flow::entered
  loud->fsm->setInitialState("fsmA");
  EXPECT_EQ(loud->trace, (Trace{"loud+fsmA"}));
}

// Wrong arguments are logged and the calls return, so a faulty caller does not end the program.
// None of them may leave a current state or a running machine behind.
TEST_F(FSMTest, BrokenCallsAreReportedWithTheirPlace) {
  fsm.addState(nullptr);
  fsm.removeState("");
  fsm.setInitialState("");
  fsm.changeSingleState("");
  fsm.exitState();
  for (const char* message :
       {"addState: state cannot be NULL", "removeState: stateName cannot be NULL",
        "setInitialState: stateName cannot be NULL",
        "changeSingleState: stateName cannot be NULL"}) {
    EXPECT_TRUE(log.contains(std::string("Assert failed: ") + message)) << message;
  }
  // The messages also name the source file and the function, which lets a report be traced to the
  // call that failed.
  EXPECT_TRUE(log.containsText("FSM.cpp"));
  EXPECT_TRUE(log.containsText("function addState, line "));
  EXPECT_EQ(fsm.getCurrentState(), nullptr);
  EXPECT_FALSE(fsm.isRunning);
}

TEST_F(FSMTest, ACycleOfParentsIsCutInsteadOfLoopingForever) {
  // Each of these two states names the other as its parent, so walking upwards would never reach a
  // top-level state. The walk is given up after 30 levels and logged.
  flow->add("fsmX", "fsmY");
  flow->add("fsmY", "fsmX");
  flow->add("fsmZ");
  fsm.setInitialState("fsmZ");
  fsm.changeState("fsmX");
  EXPECT_TRUE(log.containsText("nest deeper than 30"));
  // Asking for an unknown name has to end too, although the search through the parents may meet
  // the same cycle.
  EXPECT_FALSE(fsm.isStateActive("fsmQ"));
}

}  // namespace
