/*
 * Checks delayed and repeating calls: when they fire, in which order, and how they are cancelled
 * by owner and name. Most tests drive a bare Scheduler through Clockwork, which moves a game clock
 * and a real clock by hand, and the last one goes through the Engine. Callbacks may themselves
 * schedule or cancel, so several tests change the scheduler in the middle of a pass.
 */
#include "platform/Engine.h"
#include "platform/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A scheduler driven by hand: each Frame() advances both clocks by dt (the
// game clock scaled) and fires what is due, as the loop does.
struct Clockwork {
  Scheduler scheduler;
  uint64_t frame = 0;
  double game = 0, real = 0;
  float timeScale = 1;

  void Frame(float dt = 0.1f) {
    ++frame;
    // Only the game clock is scaled, so a time scale of 0 stops it while the real clock runs on.
    game += dt * timeScale;
    real += dt;
    // Must come before FireDue, which works from the frame number and the two clock readings
    // handed over here.
    scheduler.BeginFrame(frame, game, real);
    scheduler.FireDue();
  }
  void Frames(int count, float dt = 0.1f) {
    for (int i = 0; i < count; ++i) Frame(dt);
  }
};

// Owners are told apart by address alone; the values of these ints are never used.
int ownerA, ownerB;

TEST(Scheduler, DelayedCallFiresOnceWhenDue) {
  Clockwork clock;
  int calls = 0;
  clock.scheduler.Schedule(&ownerA, "StartGame", 1.0f, [&] { ++calls; });
  clock.Frames(9);  // 0.9 s
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(clock.scheduler.IsPending(&ownerA, "StartGame"));
  // Two frames, to about 1.1 s, so the result does not hang on whether ten float steps add up to
  // exactly 1.0.
  clock.Frames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(clock.scheduler.IsPending(&ownerA, "StartGame"));
  // Two more seconds show that a one-time call does not come back.
  clock.Frames(20);
  EXPECT_EQ(calls, 1);
}

TEST(Scheduler, CancelByNameLeavesOtherNamesAndOwners) {
  Clockwork clock;
  std::vector<std::string> fired;
  clock.scheduler.Schedule(&ownerA, "AISpawnMonster", 0.5f, [&] { fired.push_back("A spawn"); });
  clock.scheduler.Schedule(&ownerA, "AISpawnMonster", 0.7f, [&] { fired.push_back("A spawn 2"); });
  clock.scheduler.Schedule(&ownerA, "DangerTimeFunc", 0.5f, [&] { fired.push_back("A danger"); });
  clock.scheduler.Schedule(&ownerB, "AISpawnMonster", 0.5f, [&] { fired.push_back("B spawn"); });

  // The name covers both calls that ownerA scheduled under it, and the return value is the number
  // removed.
  EXPECT_EQ(clock.scheduler.Cancel(&ownerA, "AISpawnMonster"), 2);
  EXPECT_FALSE(clock.scheduler.IsPending(&ownerA, "AISpawnMonster"));
  EXPECT_EQ(clock.scheduler.Cancel(&ownerA, "NeverScheduled"), 0);
  clock.Frames(10);
  // Both remaining calls are due at 0.5 s, so they fire in the order they were scheduled.
  EXPECT_EQ(fired, (std::vector<std::string>{"A danger", "B spawn"}));
}

TEST(Scheduler, CancelAllOfAnOwnerIncludingRepeats) {
  Clockwork clock;
  int a = 0, b = 0;
  clock.scheduler.ScheduleRepeating(&ownerA, "FuncRegenHP", 0.3f, 0.3f, [&] { ++a; });
  clock.scheduler.Schedule(&ownerA, "DisableThis", 0.2f, [&] { ++a; });
  clock.scheduler.Schedule(&ownerB, "DisableThis", 0.2f, [&] { ++b; });
  // One repeating and one single call make 2; ownerB's call of the same name is left alone.
  EXPECT_EQ(clock.scheduler.CancelAll(&ownerA), 2);
  EXPECT_FALSE(clock.scheduler.IsPending(&ownerA));
  EXPECT_TRUE(clock.scheduler.IsPending(&ownerB));
  clock.Frames(20);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(clock.scheduler.PendingCount(), 0);
}

TEST(Scheduler, RepeatingCallKeepsItsPeriod) {
  Clockwork clock;
  std::vector<int> frames;
  // First after 3 s, then every 3 s: frames 30, 60, 90 at 0.1 s a frame.
  clock.scheduler.ScheduleRepeating(&ownerA, "FuncRegenHP", 3.0f, 3.0f,
                                    [&] { frames.push_back(static_cast<int>(clock.frame)); });
  // 95 frames are 9.5 s, past the third call at 9 s and well short of a fourth at 12 s.
  clock.Frames(95);
  ASSERT_EQ(frames.size(), 3u);
  // Float steps land within a frame of the exact time.
  EXPECT_NEAR(frames[0], 30, 1);
  EXPECT_NEAR(frames[1], 60, 1);
  EXPECT_NEAR(frames[2], 90, 1);
  EXPECT_TRUE(clock.scheduler.IsPending(&ownerA, "FuncRegenHP"));
}

TEST(Scheduler, RepeatingCallCanCancelItself) {
  Clockwork clock;
  int calls = 0;
  clock.scheduler.ScheduleRepeating(&ownerA, "Tick", 0.1f, 0.1f, [&] {
    // Cancels the call while it is running, so the scheduler must not put it back for another
    // round once the callback returns.
    if (++calls == 3) clock.scheduler.Cancel(&ownerA, "Tick");
  });
  clock.Frames(10);
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(clock.scheduler.IsPending(&ownerA));
}

TEST(Scheduler, TimeScaleZeroFreezesGameCallsButNotRealOnes) {
  Clockwork clock;
  int game = 0, real = 0;
  clock.scheduler.Schedule(&ownerA, "HideWarningBoss", 0.5f, [&] { ++game; });
  clock.scheduler.Schedule(&ownerA, "SaveDebounce", 0.5f, [&] { ++real; }, Clock::Real);
  clock.Frames(2);
  // 0.2 s have passed on both clocks. The next 50 frames add 5 s of real time and no game time.
  clock.timeScale = 0;  // paused
  clock.Frames(50);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  clock.timeScale = 1;
  clock.Frames(2);
  EXPECT_EQ(game, 0);  // 0.4 s of game time so far
  // Game time reaches 0.6 s, past the 0.5 s the call was waiting for.
  clock.Frames(2);
  EXPECT_EQ(game, 1);
}

TEST(Scheduler, FiresByDueTimeThenBySchedulingOrder) {
  Clockwork clock;
  std::string order;
  clock.scheduler.Schedule(&ownerA, "late", 0.30f, [&] { order += "L"; });
  clock.scheduler.Schedule(&ownerB, "first", 0.10f, [&] { order += "1"; });
  clock.scheduler.Schedule(&ownerA, "second", 0.10f, [&] { order += "2"; });
  clock.scheduler.Schedule(&ownerB, "early", 0.05f, [&] { order += "E"; });
  clock.Frame(0.5f);  // all due in the same frame
  // Due times are 0.05, 0.10, 0.10 and 0.30; the tie at 0.10 goes to the call scheduled first,
  // although the owners differ.
  EXPECT_EQ(order, "E12L");
}

TEST(Scheduler, CallScheduledDuringAFrameWaitsForTheNextFrame) {
  Clockwork clock;
  std::vector<uint64_t> fired;
  clock.scheduler.Schedule(&ownerA, "outer", 0.1f, [&] {
    fired.push_back(clock.frame);
    // Delay 0 from inside a callback: not this frame.
    clock.scheduler.Schedule(&ownerA, "inner", 0.0f, [&] { fired.push_back(clock.frame); });
  });
  clock.Frame();
  ASSERT_EQ(fired.size(), 1u);
  clock.Frame();
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[1], fired[0] + 1);
}

TEST(Scheduler, HeldBackCallDoesNotBlockOlderDueCalls) {
  Clockwork clock;
  std::string order;
  // A repeating call that is far behind is rescheduled into the past during
  // the pass; an older call due later in the same frame must still fire.
  clock.scheduler.ScheduleRepeating(&ownerA, "fast", 0.0f, 0.01f, [&] { order += "f"; });
  clock.scheduler.Schedule(&ownerB, "older", 0.05f, [&] { order += "o"; });
  clock.Frame(0.1f);
  // In this pass "fast" fires at due time 0 and is next due at 0.01, ahead of "older" at 0.05 yet
  // not allowed to run again this frame. The pass has to step past it to reach "older".
  EXPECT_EQ(order, "fo");
  clock.Frame(0.1f);
  EXPECT_EQ(order, "fof");  // at most once per frame
}

TEST(Scheduler, CallbackMayScheduleManyWithoutLosingItsOwnRepeat) {
  Clockwork clock;
  int repeats = 0, spawned = 0;
  // Growing the call records while a repeating callback runs must not lose
  // or corrupt that call.
  clock.scheduler.ScheduleRepeating(&ownerA, "grow", 0.1f, 0.1f, [&] {
    ++repeats;
    for (int i = 0; i < 500; ++i) clock.scheduler.Schedule(&ownerB, "child", 0.05f, [&] { ++spawned; });
  });
  clock.Frames(3);
  EXPECT_EQ(repeats, 3);
  // Each batch of 500 is due in the frame after it was made: frame 2 fires the first batch and
  // frame 3 the second, while the third is still waiting.
  EXPECT_EQ(spawned, 1000);
  EXPECT_TRUE(clock.scheduler.IsPending(&ownerA, "grow"));
}

TEST(Scheduler, ManyOwnersSurviveTableGrowthAndRemoval) {
  Clockwork clock;
  // Sized once and never grown, so the element addresses used as owners stay valid.
  std::vector<int> owners(300);
  int fired = 0;
  for (int& owner : owners) clock.scheduler.Schedule(&owner, "x", 1.0f, [&] { ++fired; });
  // Cancel every other owner; the rest must still be found.
  for (size_t i = 0; i < owners.size(); i += 2) EXPECT_EQ(clock.scheduler.CancelAll(&owners[i]), 1);
  for (size_t i = 0; i < owners.size(); ++i) {
    EXPECT_EQ(clock.scheduler.IsPending(&owners[i], "x"), i % 2 == 1) << i;
  }
  clock.Frames(11);
  // The 150 owners at even indexes were cancelled, which leaves the 150 at odd ones.
  EXPECT_EQ(fired, 150);
  EXPECT_EQ(clock.scheduler.PendingCount(), 0);
}

TEST(Scheduler, TimeUntilReportsTheEarliestPendingCall) {
  Clockwork clock;
  clock.scheduler.Schedule(&ownerA, "x", 2.0f, [] {});
  clock.scheduler.Schedule(&ownerA, "x", 1.0f, [] {});
  clock.Frames(5);
  // The calls are due at 2.0 s and 1.0 s; at 0.5 s the nearer one is 0.5 s away, although it was
  // scheduled second.
  EXPECT_NEAR(clock.scheduler.TimeUntil(&ownerA, "x"), 0.5, 1e-6);
  // -1 means that nothing is pending under that name.
  EXPECT_EQ(clock.scheduler.TimeUntil(&ownerA, "y"), -1);
}

TEST(Scheduler, EngineFramesFreezeDelayedCallsWhilePaused) {
  Engine engine;
  int calls = 0;
  engine.scheduler.Schedule(&ownerA, "StartGame", 1.0f, [&] { ++calls; });
  // 15 steps of about 1/30 s make 0.5 s, half of the delay.
  for (int i = 0; i < 15; ++i) engine.Step(Time::kFixedStep);
  engine.time.SetTimeScale(0);
  for (int i = 0; i < 100; ++i) engine.Step(Time::kFixedStep);
  EXPECT_EQ(calls, 0);
  engine.time.SetTimeScale(1);
  // 16 more steps bring game time to 31/30 s, just past the 1 s delay; the 100 paused steps count
  // for nothing.
  for (int i = 0; i < 16; ++i) engine.Step(Time::kFixedStep);
  EXPECT_EQ(calls, 1);
}

}  // namespace
