/*
 * Drives an engine runtime by hand, one fixed step per call, and checks when its coroutines start,
 * resume, stop and end. The fixture builds one scene object with a Probe, whose routines log lines
 * stamped with the frame count, so comparing the log checks order and timing together. SetUp
 * already runs one frame, so lines logged before a further frame begin with "1:". The frame-order
 * tests at the end build their own runtime and record component hooks, preference writes and
 * quitting.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/routines/RoutineFrames.h"

namespace {

// Sixty steps make one second of unscaled time, so the waits below turn into frame counts: 0.2 s
// is 12 frames and 0.1 s is 6.
constexpr float kDt = 1.0F / 60.0F;

// A component whose routines log what they do, frame by frame.
class Probe : public engine::Component {
 public:
  // Borrowed from the fixture and used by Say without a null check, so it must be set before a
  // routine starts.
  std::vector<std::string>* log = nullptr;
  void Say(const std::string& s) {
    log->push_back(std::to_string(engine::time().frameCount()) + ":" + s);
  }

  // The name is taken by value because a coroutine keeps its parameters across suspensions, and a
  // reference to a caller's temporary would dangle after the first co_await. With n = 0 nothing
  // suspends, so start and end are logged in the same step.
  engine::Routine Frames(std::string name, int n) {
    Say(name + " start");
    for (int i = 0; i < n; ++i) {
      co_await engine::NextFrame{};
      Say(name + " step");
    }
    Say(name + " end");
  }
  engine::Routine Seconds(float s) {
    Say("wait");
    co_await engine::WaitSeconds{s};
    Say("waited");
  }
  engine::Routine Waiter(engine::RoutineHandle h) {
    Say("waiter start");
    co_await h;
    Say("waiter resumed");
  }
  engine::Routine Nested() {
    Say("outer start");
    co_await Frames("inner", 2);
    Say("outer end");
  }
  // Deactivates its own object in its first step, then waits (or ends at once).
  engine::Routine DeactivateFirst(bool thenWait) {
    Say("inner deactivating");
    gameObject().SetActive(false);
    if (thenWait) {
      co_await engine::NextFrame{};
      Say("inner never");
    }
  }
  engine::Routine NestedDeactivating(bool thenWait) {
    Say("outer start");
    co_await DeactivateFirst(thenWait);
    Say("outer never");
  }
  // Two levels deep: Deep awaits Nested, which awaits Frames.
  engine::Routine Deep() {
    co_await Nested();
    Say("deep end");
  }
  engine::Routine TwoInTurn() {
    co_await Frames("first", 1);
    co_await Frames("second", 2);
  }
  // A frame too large to be kept.
  engine::Routine Large() {
    // The array is alive across the co_await, so it is part of the coroutine frame; together with
    // the frame's own data this exceeds kLargestKept.
    std::array<char, engine::RoutineFrames::kLargestKept> scratch{};
    co_await engine::NextFrame{};
    Say(std::to_string(scratch.size()));
  }
  engine::Routine NestedEndingAtOnce() {
    co_await Frames("inner", 0);
    Say("outer resumed");
  }
  engine::Routine SelfStop() {
    co_await engine::NextFrame{};
    Say("deactivating");
    gameObject().SetActive(false);
    // Deactivation does not cut the running step short: this line is still logged, and what is
    // lost is the resumption after the next co_await.
    Say("still in step");
    co_await engine::NextFrame{};
    Say("never");
  }
};

class SchedulerTest : public ::testing::Test {
 protected:
  engine::Runtime runtime{{}};
  std::vector<std::string> log;
  Probe* probe = nullptr;
  engine::SceneObject* obj = nullptr;

  void SetUp() override {
    obj = &runtime.scene().CreateObject("probe");
    probe = &obj->AddComponent<Probe>();
    probe->log = &log;
    runtime.scene().FinishBuild(*obj);
    runtime.Frame(kDt);  // frame 1: first-frame steps
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      runtime.Frame(kDt);
    }
  }
};

TEST_F(SchedulerTest, FirstStepRunsInsideStartAndNextStepInTheNextFrame) {
  probe->StartCoroutine(probe->Frames("a", 2));
  EXPECT_EQ(log, (std::vector<std::string>{"1:a start"}));
  // Frames 2 and 3 log one step each, and the loop's end falls in frame 3 too, so the last of
  // these three frames, frame 4, adds nothing.
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"1:a start", "2:a step", "3:a step", "3:a end"}));
}

// Summed frame times fall short of the wait by a rounding error (45 frames of 1/60 s add up to
// less than 0.75 s): the wait still ends in the frame that completes it, not one frame later.
TEST_F(SchedulerTest, ScaledWaitEndsInTheFrameWhoseTimeCompletesIt) {
  struct Case {
    float seconds;
    int frames;
  };
  for (const Case c : {Case{0.2F, 12}, Case{0.75F, 45}}) {
    SCOPED_TRACE(c.seconds);
    log.clear();
    // The start is read anew because the cases share one runtime: the first runs from frame 1 to
    // 13, the second from 13 to 58.
    const auto start = static_cast<int>(engine::time().frameCount());
    probe->StartCoroutine(probe->Seconds(c.seconds));
    Frames(c.frames - 1);
    EXPECT_EQ(log.back(), std::to_string(start) + ":wait");
    Frames(1);
    EXPECT_EQ(log.back(), std::to_string(start + c.frames) + ":waited");
  }
}

TEST_F(SchedulerTest, ZeroWaitStillLastsOneFrame) {
  probe->StartCoroutine(probe->Seconds(0.0F));
  EXPECT_EQ(log.back(), "1:wait");
  Frames(1);
  EXPECT_EQ(log.back(), "2:waited");
}

TEST_F(SchedulerTest, ScaledWaitStandsStillAtTimeScaleZeroFromTheNextFrame) {
  probe->StartCoroutine(probe->Seconds(0.1F));  // six frames
  Frames(3);
  // Frames 2 to 4 have used up three of the six frames. Frames 5 to 104 have a delta of zero and
  // add nothing, then 105, 106 and 107 supply the missing three.
  engine::time().setTimeScale(0.0F);
  Frames(100);
  EXPECT_EQ(log.back(), "1:wait");
  EXPECT_EQ(engine::time().deltaTime(), 0.0F);
  engine::time().setTimeScale(1.0F);
  Frames(2);
  EXPECT_EQ(log.back(), "1:wait");
  Frames(1);
  EXPECT_EQ(log.back(), "107:waited");
}

TEST_F(SchedulerTest, WaiterResumesInTheFrameTheAwaitedRoutineEndsRightAfterIt) {
  const auto h = probe->StartCoroutine(probe->Frames("a", 2));
  probe->StartCoroutine(probe->Waiter(h));
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"1:a start", "1:waiter start", "2:a step", "3:a step",
                                           "3:a end", "3:waiter resumed"}));
}

TEST_F(SchedulerTest, WaiterStartedBeforeItsTargetStillResumesRightAfterTheTargetEnds) {
  // The target is started later, so it runs after the waiter in frame order.
  const auto h = probe->StartCoroutine(probe->Frames("a", 1));
  const auto w = probe->StartCoroutine(probe->Waiter(h));
  // Stopping a waiter leaves the routine it awaits by handle running, so a second waiter can take
  // over h and resume when it ends in frame 2.
  probe->StopCoroutine(w);
  probe->StartCoroutine(probe->Waiter(h));
  Frames(1);
  EXPECT_EQ(log.back(), "2:waiter resumed");
}

TEST_F(SchedulerTest, StoppingTheAwaitedRoutineEndsTheWaiterToo) {
  const auto h = probe->StartCoroutine(probe->Frames("a", 5));
  const auto w = probe->StartCoroutine(probe->Waiter(h));
  probe->StopCoroutine(h);
  EXPECT_FALSE(probe->IsRunning(w));
  Frames(10);
  EXPECT_EQ(log.back(), "1:waiter start");
}

TEST_F(SchedulerTest, AwaitingANestedRoutineStartsItAtOnceAndResumesWhenItEnds) {
  probe->StartCoroutine(probe->Nested());
  EXPECT_EQ(log, (std::vector<std::string>{"1:outer start", "1:inner start"}));
  Frames(2);
  EXPECT_EQ(log.back(), "3:outer end");
}

TEST_F(SchedulerTest, StoppingARoutineStopsTheRoutinesItAwaitsWithIt) {
  for (const bool byDeactivation : {false, true}) {
    log.clear();
    obj->SetActive(true);
    // One handle stands for a chain of three routines: Deep, Nested and Frames. After one frame
    // the innermost has logged its first step, so there are three lines before the stop.
    const auto deep = probe->StartCoroutine(probe->Deep());
    Frames(1);
    const std::size_t before = log.size();
    if (byDeactivation) {
      obj->SetActive(false);
      // Reactivating rules out the inactive object as the reason for the silence that follows: the
      // routines must be gone, not paused.
      obj->SetActive(true);
    } else {
      probe->StopCoroutine(deep);
    }
    Frames(5);
    EXPECT_EQ(log.size(), before) << "by deactivation: " << byDeactivation
                                  << ", last: " << log.back();
    EXPECT_EQ(runtime.scene().scheduler().RunningCount(), 0U);
  }
}

TEST_F(SchedulerTest, NestedRoutinesRunInTheirCallersPlaceInTheFrameOrder) {
  probe->StartCoroutine(probe->TwoInTurn());
  probe->StartCoroutine(probe->Frames("later", 3));
  Frames(3);
  // The second nested routine starts after "later" did, yet runs before it, in its caller's place.
  EXPECT_EQ(log, (std::vector<std::string>{"1:first start", "1:later start", "2:first step",
                                           "2:first end", "2:second start", "2:later step",
                                           "3:second step", "3:later step", "4:second step",
                                           "4:second end", "4:later step", "4:later end"}));
  EXPECT_EQ(runtime.scene().scheduler().RunningCount(), 0U);
}

TEST_F(SchedulerTest, EndedFramesServeTheNextRoutinesAndLargeOnesAreNotKept) {
  probe->StartCoroutine(probe->TwoInTurn());
  Frames(5);
  // Kept() is read without an object and may count frames left by earlier tests, so the checks
  // compare with this baseline, taken once the first run has ended and given its frames back.
  const std::size_t kept = engine::RoutineFrames::Kept();
  for (int round = 0; round < 3; ++round) {
    probe->StartCoroutine(probe->TwoInTurn());
    EXPECT_LT(engine::RoutineFrames::Kept(), kept);  // taken from the shelf, not the heap
    Frames(5);
    EXPECT_EQ(engine::RoutineFrames::Kept(), kept) << "round " << round;
  }
  probe->StartCoroutine(probe->Large());
  Frames(2);
  EXPECT_EQ(engine::RoutineFrames::Kept(), kept);
}

TEST_F(SchedulerTest, NestedRoutineDeactivatingTheObjectInItsFirstStepEndsTheWaiter) {
  for (const bool thenWait : {false, true}) {
    log.clear();
    obj->SetActive(true);
    const std::string frame = std::to_string(engine::time().frameCount()) + ":";
    const auto outer = probe->StartCoroutine(probe->NestedDeactivating(thenWait));
    // The object is deactivated while StartCoroutine is still running the first step, so the
    // handle it returns belongs to a routine that is over already.
    EXPECT_FALSE(probe->IsRunning(outer));
    obj->SetActive(true);
    Frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{frame + "outer start", frame + "inner deactivating"}))
        << "then wait: " << thenWait;
    EXPECT_EQ(runtime.scene().scheduler().RunningCount(), 0U);
  }
}

TEST_F(SchedulerTest, AwaitingAStoppedHandleEndsTheWaiterAndAnEndedOneResumesAtOnce) {
  const auto stopped = probe->StartCoroutine(probe->Frames("a", 5));
  probe->StopCoroutine(stopped);
  const auto waiter = probe->StartCoroutine(probe->Waiter(stopped));
  EXPECT_FALSE(probe->IsRunning(waiter));
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"1:a start", "1:waiter start"}));

  log.clear();
  const auto ended = probe->StartCoroutine(probe->Frames("b", 0));
  probe->StartCoroutine(probe->Waiter(ended));
  probe->StartCoroutine(probe->NestedEndingAtOnce());
  // No frame is run in this half: a routine that ends in its first step lets its waiter go on at
  // once, so all seven lines carry frame 3.
  EXPECT_EQ(log,
            (std::vector<std::string>{"3:b start", "3:b end", "3:waiter start", "3:waiter resumed",
                                      "3:inner start", "3:inner end", "3:outer resumed"}));
}

TEST_F(SchedulerTest, DeactivationStopsRoutinesForGoodAndDisablingDoesNot) {
  const auto h = probe->StartCoroutine(probe->Frames("a", 5));
  probe->setEnabled(false);
  Frames(1);
  EXPECT_TRUE(probe->IsRunning(h));
  obj->SetActive(false);
  EXPECT_FALSE(probe->IsRunning(h));
  obj->SetActive(true);
  Frames(10);
  EXPECT_EQ(log.back(), "2:a step");
}

TEST_F(SchedulerTest, DeactivatingAParentStopsTheRoutinesOfItsDescendants) {
  engine::SceneObject& parent = runtime.scene().CreateObject("parent");
  obj->transform().SetParent(&parent.transform());
  const auto h = probe->StartCoroutine(probe->Frames("a", 5));
  // The object itself stays switched on; it is inactive through its parent, which is enough to
  // stop h and to make a new start return an invalid handle.
  parent.SetActive(false);
  EXPECT_FALSE(probe->IsRunning(h));
  EXPECT_FALSE(probe->StartCoroutine(probe->Frames("b", 1)).valid());
}

TEST_F(SchedulerTest, ARoutineMayDeactivateItsOwnObjectInsideItsStep) {
  probe->StartCoroutine(probe->SelfStop());
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"2:deactivating", "2:still in step"}));
}

TEST_F(SchedulerTest, StoppingAnEndedRoutineOrAStaleHandleIsHarmless) {
  const auto ended = probe->StartCoroutine(probe->Frames("a", 0));
  EXPECT_FALSE(probe->IsRunning(ended));
  // This routine is still waiting when the old handle is stopped. If a handle named just the slot
  // and not its use, that call would stop "b" instead.
  const auto reused = probe->StartCoroutine(probe->Frames("b", 3));  // may reuse the slot
  probe->StopCoroutine(ended);
  EXPECT_TRUE(probe->IsRunning(reused));
}

TEST_F(SchedulerTest, RoutinesStartByRegisteredName) {
  class Named : public engine::Component {
   public:
    int steps = 0;
    void OnCreated() override {
      // The name has to be registered before StartCoroutine looks it up. OnCreated does it, and
      // the second FinishBuild is what runs that hook for a component added after SetUp.
      RegisterRoutine("Tick", [this] { return Tick(); });
    }
    engine::Routine Tick() {
      ++steps;
      co_await engine::NextFrame{};
      ++steps;
    }
  };
  auto& named = obj->AddComponent<Named>();
  runtime.scene().FinishBuild(*obj);
  EXPECT_TRUE(named.StartCoroutine("Tick").valid());
  EXPECT_FALSE(named.StartCoroutine("Missing").valid());
  Frames(1);
  EXPECT_EQ(named.steps, 2);
}

// The order of one frame: first-frame steps, input, per-frame steps, routines, preferences.
TEST(FrameOrder, FirstFrameThenFrameStepsThenRoutinesThenPreferences) {
  engine::Runtime runtime{{}};
  std::vector<std::string> order;
  class Hooks : public engine::Component {
   public:
    // A local class cannot use the enclosing function's local variables, so the hooks reach the
    // vector through this pointer, set before FinishBuild runs the first of them.
    std::vector<std::string>* order = nullptr;
    void OnCreated() override { order->push_back("created"); }
    void OnEnabled() override { order->push_back("enabled"); }
    void OnFirstFrame() override {
      order->push_back("first");
      StartCoroutine(R());
    }
    void OnFrame() override {
      order->push_back("frame");
      // Changes a preference in each frame before the routines run. In frame 2 the routine finds
      // the store still dirty, which shows that the write comes after the routines.
      engine::prefs().SetInt("k", static_cast<int>(engine::time().frameCount()));
    }
    engine::Routine R() {
      for (;;) {
        co_await engine::NextFrame{};
        order->push_back(engine::prefs().dirty() ? "routine(dirty)" : "routine");
      }
    }
  };
  auto& obj = runtime.scene().CreateObject("o");
  obj.AddComponent<Hooks>().order = &order;
  // AddComponent does not run hooks; FinishBuild does.
  EXPECT_TRUE(order.empty());
  runtime.scene().FinishBuild(obj);
  runtime.Frame(kDt);
  runtime.Frame(kDt);
  EXPECT_EQ(order, (std::vector<std::string>{"created", "enabled", "first", "frame", "frame",
                                             "routine(dirty)"}));
  EXPECT_FALSE(engine::prefs().dirty());  // written at the end of the frame
}

TEST(FrameOrder, QuitIsCarriedOutAtTheEndOfTheFrameAfterThePreferences) {
  engine::Runtime runtime{{}};
  engine::prefs().SetInt("level", 3);
  // Quit is a request: the runtime reports quitting after the frame has run to its end, when the
  // changed level has been written as well.
  engine::app().Quit();
  EXPECT_FALSE(runtime.quitting());
  runtime.Frame(kDt);
  EXPECT_TRUE(runtime.quitting());
  EXPECT_FALSE(engine::prefs().dirty());
}

}  // namespace
