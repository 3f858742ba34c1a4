/*
 * Checks how tweens are created, advanced, replaced, chained and removed. The static helpers of
 * ExtensionMethod create tweens in the shared manager, and Advance then moves them on frame by
 * frame. A tween runs until a frame has passed its duration, and the frame after that writes the
 * exact end and calls back, so the frame counts in these tests include that extra step. Most tests
 * advance a manager by hand; the last one lets the engine's frame loop do it.
 */
#include "ui/TweenManager.h"

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "ui/ExtensionMethod.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Kind = TweenEnum;
using EM = ExtensionMethod;

// A manager outside any scene tree, advanced by hand in exact binary steps
// so that every comparison can be exact.
class TweenTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.125f;

  // A tween of duration d needs d / 0.125 frames to reach its end, one more to pass the duration
  // and one to finish: 0.25 s takes 4 frames and 0.5 s takes 6.
  void Frames(int count, float dt = kStep) {
    for (int i = 0; i < count; ++i) tweens.Advance(dt);
  }
  Node* NewNode(const char* name) { return root.CreateChild(name); }

  // Declared before root and so destroyed after it: the manager is still there while the nodes go.
  TweenManager tweens;
  Node root{"root"};
};

TEST_F(TweenTest, SameKindOnANodeReplacesTheOlderTween) {
  Node* node = NewNode("a");
  int first = 0, second = 0;
  EM::ScaleTo(node, 2.0f, 0.5f, [&] { ++first; });
  EM::ScaleTo(node, 3.0f, 0.5f, [&] { ++second; });
  // The older tween is gone as soon as the second is created, without waiting for a frame.
  ASSERT_EQ(tweens.RunningCount(), 1);
  Frames(10);
  EXPECT_EQ(node->LocalScale(), (Vec3{3, 3, 3}));
  // A replaced tween does not call back, so follow-up work hung on its callback is lost.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(tweens.RunningCount(), 0);
}

TEST_F(TweenTest, DifferentKindsOnANodeRunSideBySide) {
  Node* node = NewNode("a");
  auto* sprite = node->Add<SpriteRenderer>();
  int moved = 0, faded = 0;
  EM::MoveTo(node, Vec3{4, 0, 0}, 0.5f, [&] { ++moved; });
  EM::FadeTo(node, 0.0f, 0.25f, [&] { ++faded; });
  Frames(1);
  // 0.125 / 0.5 is a quarter of the way to 4, while the fade is already halfway with 0.125 / 0.25.
  EXPECT_EQ(node->LocalPosition().x, 1.0f);
  EXPECT_EQ(sprite->color.a, 0.5f);
  Frames(9);
  EXPECT_EQ(node->LocalPosition(), (Vec3{4, 0, 0}));
  EXPECT_EQ(sprite->color.a, 0.0f);
  EXPECT_EQ(sprite->color.r, 1.0f);  // only the alpha fades
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(faded, 1);
}

TEST_F(TweenTest, DelayedTweenStartsFromWhereTheNodeWasAtCreation) {
  Node* node = NewNode("a");
  // The last argument is the delay, worth two frames here. The start of 0 is stored now, so moving
  // the node afterwards does not shift the path.
  EM::MoveTo(node, Vec2{8, 0}, 1.0f, 0.25f);
  node->SetLocalPosition({100, 0, 0});
  Frames(2);  // the delay
  EXPECT_EQ(node->LocalPosition().x, 100.0f);
  Frames(1);  // first running frame: an eighth of the way from 0, not from 100
  EXPECT_EQ(node->LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, FinishingStepComesOneFrameAfterTheDurationAndWritesTheExactEnd) {
  Node* node = NewNode("a");
  int done = 0;
  EM::MoveTo(node, Vec3{0.7f, -0.3f, 0.1f}, 0.5f, [&] { ++done; });
  // Running frames at 0.125 .. 0.625: the fifth passes the duration.
  Frames(5);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(tweens.RunningCount(), 1);
  node->SetLocalPosition({9, 9, 9});  // whatever happened since, the end is written
  Frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(node->LocalPosition(), (Vec3{0.7f, -0.3f, 0.1f}));
  EXPECT_EQ(tweens.RunningCount(), 0);
}

TEST_F(TweenTest, ZeroDurationJumpsOnTheFirstFrameAndFinishesOnTheNext) {
  Node* node = NewNode("a");
  int done = 0;
  EM::ScaleTo(node, 0.5f, 0.0f, [&] { ++done; });
  Frames(1);
  // A zero duration counts as complete on the first frame, with no division by zero, but the
  // callback still waits for the finishing frame.
  EXPECT_EQ(node->LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(done, 0);
  Frames(1);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ScaleReboundTakesTwiceTheDurationAndReturnsToUnitScale) {
  Node* node = NewNode("a");
  node->SetLocalScale(0.8f);
  int done = 0;
  EM::ScaleRebound(node, 1.1f, 0.5f, [&] { ++done; });
  Frames(5);  // out: running frames up to 0.625
  EXPECT_EQ(node->LocalScale(), (Vec3{1.1f, 1.1f, 1.1f}));
  Frames(1);  // finishing: hands over to the way back
  EXPECT_EQ(done, 0);
  Frames(5);
  EXPECT_EQ(done, 0);
  Frames(1);
  EXPECT_EQ(done, 1);
  // The way back goes to 1 in x and y, not to the 0.8 the node started with; z returns to its
  // starting value.
  EXPECT_EQ(node->LocalScale(), (Vec3{1, 1, 0.8f}));
  EXPECT_EQ(tweens.RunningCount(), 0);
}

TEST_F(TweenTest, ScaleReboundToTargetGoesOnToASecondTargetUnlessItIsZero) {
  struct Case {
    Vec3 second;
    Vec3 expected;
  };
  const Case cases[] = {
      {{2, 0, 0}, {2, 0, 0}},
      {{0, 3, 0}, {0, 3, 0}},
      {{0, 0, 5}, {1, 1, 0.8f}},  // zero x and y: no second target
  };
  for (const Case& c : cases) {
    Node* node = NewNode("a");
    node->SetLocalScale(0.8f);
    EM::ScaleReboundToTarget(node, Vec3{1.5f, 1.5f, 1.5f}, c.second, 0.25f);
    // A phase of 0.25 s takes four frames, so 20 frames leave room for the way out, the way back
    // and a further target.
    Frames(20);
    EXPECT_EQ(node->LocalScale(), c.expected);
  }
}

TEST_F(TweenTest, ReboundsGoBackToTheStartAndCallBackOnce) {
  Node* moved = NewNode("moved");
  moved->SetLocalPosition({1, 2, 3});
  Node* world = NewNode("world");
  // Shifting the parent separates local from world positions, so a rebound that mixed up the two
  // would miss its target.
  root.SetLocalPosition({10, 0, 0});
  world->SetLocalPosition({1, 0, 0});
  Node* turned = NewNode("turned");
  int calls = 0;
  EM::MoveRebound(moved, Vec2{5, 5}, 0.25f, [&] { ++calls; });
  EM::MoveReboundWorldPosition(world, Vec2{20, 4}, 0.25f, [&] { ++calls; });
  EM::RotateRebound(turned, 90.0f, 0.25f, [&] { ++calls; });
  Frames(3);  // out
  // The two-float target fills z with 1 on the way out; the way back restores the original 3.
  EXPECT_EQ(moved->LocalPosition(), (Vec3{5, 5, 1}));
  EXPECT_NEAR(world->Position().x, 20.0f, 1e-5f);
  EXPECT_EQ(calls, 0);
  // One frame finishes the way out and four cover the way back.
  Frames(5);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(moved->LocalPosition(), (Vec3{1, 2, 3}));
  // The start was local x = 1 under a parent at 10, which is 11 in the world.
  EXPECT_NEAR(world->Position().x, 11.0f, 1e-5f);
  EXPECT_NEAR(Quat::Angle(turned->LocalRotation(), Quat::Identity()), 0.0f, 0.05f);
}

// Steps at 1/30 s and records where each phase of the lunge ended.
struct LungeTrace {
  std::vector<Vec3> phaseEnds;
  std::vector<int> phaseFrames;
  int callbacks = 0;
  int frames = 0;
};

LungeTrace TraceLunge(TweenManager& tweens, Node* node, bool enemy) {
  LungeTrace trace;
  // The callback refers to the local trace, so the lunge has to end before this function returns.
  auto done = [&trace] { ++trace.callbacks; };
  if (enemy) {
    EM::CustomEnemyAttack(node, Vec2{3, 0.5f}, 0.36f, done);
  } else {
    EM::CustomUnitAttack(node, Vec2{3, 0.5f}, 0.36f, done);
  }
  // The kind of the newest tween identifies the phase. This works because neighbouring phases of a
  // lunge use different kinds, and because the attack has just put a tween in the list.
  Kind kind = tweens.ArrayListTween.back()->AnimationType;
  Vec3 before = node->LocalPosition();
  // The frame limit keeps a lunge that never ends from hanging the test.
  while (tweens.RunningCount() > 0 && trace.frames < 200) {
    tweens.Advance(1.0f / 30.0f);
    ++trace.frames;
    // ENABLE marks an empty list. It differs from the last phase's kind, so the end of the lunge
    // is recorded as a phase change too.
    Kind now = tweens.RunningCount() ? tweens.ArrayListTween.back()->AnimationType : Kind::ENABLE;
    if (now != kind) {
      trace.phaseEnds.push_back(before);  // the frame that changed phase writes nothing
      trace.phaseFrames.push_back(trace.frames);
      EXPECT_EQ(node->LocalPosition(), before);
      kind = now;
    }
    before = node->LocalPosition();
  }
  return trace;
}

TEST_F(TweenTest, UnitAttackLungesPullsBackAndReturnsThenCallsBackOnce) {
  struct Case {
    bool enemy;
    float pullBackX;
  };
  // The pull-back lies 0.35 from the start at x = 2, on opposite sides for the two attacks: 2 +
  // 0.35 for a unit, 2 - 0.35 for an enemy.
  for (Case c : {Case{false, 2.35f}, Case{true, 1.65f}}) {
    Node* node = NewNode("unit");
    node->SetLocalPosition({2, 0.5f, 0});
    LungeTrace trace = TraceLunge(tweens, node, c.enemy);
    ASSERT_EQ(trace.phaseEnds.size(), 3u);
    EXPECT_NEAR(trace.phaseEnds[0].x, 3.0f, 1e-5f);
    EXPECT_EQ(trace.phaseEnds[0].z, 1.0f);
    EXPECT_NEAR(trace.phaseEnds[1].x, c.pullBackX, 1e-5f);
    EXPECT_NEAR(node->LocalPosition().x, 2.0f, 1e-5f);
    EXPECT_EQ(node->LocalPosition().y, 0.5f);
    // The z of 1 that came with the two-float target stays; the node does not get its starting z
    // of 0 back.
    EXPECT_EQ(node->LocalPosition().z, 1.0f);
    EXPECT_EQ(trace.callbacks, 1);
    // 0.36 s out, then 0.2 s and 0.2 s (0.36 / 1.8), each phase one frame
    // past its duration plus its finishing frame.
    EXPECT_NEAR(trace.phaseFrames[0], 0.36 * 30 + 2, 1);
    EXPECT_NEAR(trace.phaseFrames[1] - trace.phaseFrames[0], 0.2 * 30 + 2, 1);
    EXPECT_NEAR(trace.phaseFrames[2] - trace.phaseFrames[1], 0.2 * 30 + 2, 1);
  }
}

TEST_F(TweenTest, ShakeKicksWithDrawnSizesAndSignsThenSettlesOnTheStart) {
  int negativeX = 0, positiveX = 0, negativeY = 0, positiveY = 0;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    Random::Seed(seed);
    // A copy of the freshly seeded source, so that drawing here leaves the shared one untouched.
    // The draws must follow the same order as in Shake: the sizes of x, y and rotation, then the
    // signs of x and y.
    RandomSource replay = Random::Shared();
    float x = replay.RangeFloat(0.7f * 0.2f, 1.3f * 0.2f);
    float y = replay.RangeFloat(0.7f * 0.1f, 1.3f * 0.1f);
    // The rotation's size is not compared, but it has to be drawn or the signs would come from the
    // wrong numbers.
    replay.RangeFloat(0.5f * 4.0f, 1.5f * 4.0f);
    if (replay.Range(0, 100) < 50) x = -x;
    if (replay.Range(0, 100) < 50) y = -y;
    (x < 0 ? negativeX : positiveX)++;
    (y < 0 ? negativeY : positiveY)++;

    Node* node = NewNode("shaken");
    node->SetLocalPosition({1, 2, 3});
    int done = 0;
    EM::Shake(node, Vec3{0.2f, 0.1f, 4.0f}, 0.5f, [&] { ++done; });
    EXPECT_EQ(Random::Shared().State(), replay.State()) << "same number of draws";
    const TweenObject& tween = *tweens.ArrayListTween.back();
    // Right after creation the tween holds the kicked position, the start plus the signed sizes; z
    // takes no part in the kick.
    EXPECT_EQ(tween.EndVariable, (Vec3{1 + x, 2 + y, 3})) << seed;

    Frames(1);  // an eighth of the way back from the kick
    EXPECT_FLOAT_EQ(node->LocalPosition().x, (1 + x) + (1 - (1 + x)) * 0.25f);
    EXPECT_EQ(node->LocalPosition().z, 3.0f);
    // Turns the node away from its rest pose, so the identity checked below must have been written
    // by the shake's end.
    node->SetLocalRotation(Quat::FromEuler(0, 0, 30));
    Frames(5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(node->LocalPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(node->LocalRotation(), Quat::Identity());
  }
  // The seeds have to produce both signs on both axes, or one of the branches above would go
  // untested.
  EXPECT_GT(negativeX, 0);
  EXPECT_GT(positiveX, 0);
  EXPECT_GT(negativeY, 0);
  EXPECT_GT(positiveY, 0);
}

TEST_F(TweenTest, TweensCreatedByACallbackWaitForTheNextFrame) {
  Node* node = NewNode("a");
  int chained = 0;
  EM::MoveTo(node, Vec3{1, 0, 0}, 0.0f, [&] { EM::ScaleTo(node, 4.0f, 0.0f, [&] { ++chained; }); });
  Frames(2);  // jump, then finish: the callback adds a scale tween
  EXPECT_EQ(node->LocalScale(), (Vec3{1, 1, 1}));
  // The new tween has zero duration: it jumps on this frame and calls back on the next.
  Frames(1);
  EXPECT_EQ(node->LocalScale(), (Vec3{4, 4, 4}));
  Frames(1);
  EXPECT_EQ(chained, 1);
}

TEST_F(TweenTest, ATweenRemovedByACallbackIsNotTouchedAgain) {
  Node* a = NewNode("a");
  Node* b = NewNode("b");
  int bDone = 0;
  // b's tween is older, so the newest-first pass reaches it after a's
  // callback has removed it.
  EM::MoveTo(b, Vec3{5, 0, 0}, 0.25f, [&] { ++bDone; });
  EM::MoveTo(a, Vec3{1, 0, 0}, 0.0f, [&] { EM::ClearAllTween(b); });
  Frames(1);
  // b is halfway, at 2.5, and must stay there: clearing leaves a node where it is, neither
  // finishing the move nor undoing it.
  Vec3 bAfterFirst = b->LocalPosition();
  Frames(1);  // a finishes and clears b in the same pass
  EXPECT_EQ(b->LocalPosition(), bAfterFirst);
  Frames(5);
  EXPECT_EQ(b->LocalPosition(), bAfterFirst);
  EXPECT_EQ(bDone, 0);
  EXPECT_EQ(tweens.RunningCount(), 0);
}

TEST_F(TweenTest, TweenOfADestroyedNodeDoesNothingAndNeverCallsBack) {
  Node* node = NewNode("doomed");
  int done = 0;
  EM::MoveTo(node, Vec3{5, 0, 0}, 0.25f, [&] { ++done; });
  Frames(1);
  node->Destroy();
  Frames(5);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(tweens.RunningCount(), 0);  // dropped from the list
}

TEST_F(TweenTest, FadeOnANodeWithoutGraphicsStillCallsBack) {
  Node* node = NewNode("bare");
  int done = 0;
  EM::FadeTo(node, 0.0f, 0.25f, [&] { ++done; });
  Frames(4);
  // With nothing to fade the tween still runs its full time, so a sequence that waits for the
  // callback goes on.
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, FadeAndColourPickTheirTarget) {
  Node* node = NewNode("label");
  auto* image = node->Add<UIImage>();
  auto* text = node->Add<UIText>();
  image->color = {1, 0, 0, 1};
  EM::FadeOut(node, 0.25f);  // image first: set to 1, then fade to 0
  Frames(1);
  EXPECT_EQ(image->color.a, 0.5f);
  // The text on the same node is left alone: one fade drives one graphic, and the image comes
  // before the text.
  EXPECT_EQ(text->color.a, 1.0f);
  Frames(3);
  EXPECT_EQ(image->color, (Color{1, 0, 0, 0}));

  node->Add<SpriteRenderer>()->color = {0, 0, 0, 0};
  EM::ColorTo(node, Color{1, 1, 0.5f, 1}, 0.5f);  // the sprite wins
  Frames(2);
  // Halfway after 0.25 s of 0.5 s, with all four channels blended from zero.
  EXPECT_EQ(node->Get<SpriteRenderer>()->color, (Color{0.5f, 0.5f, 0.25f, 0.5f}));
  Frames(4);
  EXPECT_EQ(node->Get<SpriteRenderer>()->color, (Color{1, 1, 0.5f, 1}));
  EXPECT_EQ(image->color, (Color{1, 0, 0, 0}));
}

TEST_F(TweenTest, MaterialFadeStopsWhenTheMaterialIsGone) {
  auto material = std::make_shared<Material>("Glow");
  int done = 0;
  EM::FadeTo(material, 0.0f, 0.5f, [&] { ++done; });
  Frames(2);
  EXPECT_EQ(material->color.a, 0.5f);
  // This drops the last owner. The tween does not keep the material alive, so it ends without a
  // callback.
  material.reset();
  Frames(5);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(tweens.RunningCount(), 0);
}

TEST_F(TweenTest, RotateWritesTheLocalRotationAndEndsExactly) {
  Node* node = NewNode("a");
  EM::RotateTo(node, Vec3{0, 0, 90}, 0.5f);
  Frames(2);
  EXPECT_NEAR(Quat::Angle(node->LocalRotation(), Quat::FromEuler(0, 0, 45)), 0.0f, 0.05f);
  Frames(4);
  // The end is the normalized target itself, hence the exact comparison where the halfway check
  // needs a tolerance.
  EXPECT_EQ(node->LocalRotation(), Quat::FromEuler(0, 0, 90).Normalized());
}

TEST_F(TweenTest, AnchoredPositionMovesTheUIRectangle) {
  Node* node = NewNode("panel");
  auto* rect = node->Add<RectTransform>();
  rect->SetAnchoredPosition({10, 20});
  EM::MoveAnchorPosition(node, Vec2{30, 60}, 0.25f);
  Frames(1);
  EXPECT_EQ(rect->AnchoredPosition(), (Vec2{20, 40}));
  Frames(2);
  EXPECT_EQ(rect->AnchoredPosition(), (Vec2{30, 60}));
}

TEST_F(TweenTest, DisableAndEnableActAtTheEnd) {
  Node* off = NewNode("off");
  Node* on = NewNode("on");
  on->SetActive(false);
  EM::DisableGameObject(off, 0.25f);
  EM::EnableGameObject(on, 0.25f);
  // The three running frames change nothing; the fourth switches both nodes. A tween on an
  // inactive node still advances, or it could never be enabled.
  Frames(3);
  EXPECT_TRUE(off->ActiveSelf());
  EXPECT_FALSE(on->ActiveSelf());
  Frames(1);
  EXPECT_FALSE(off->ActiveSelf());
  EXPECT_TRUE(on->ActiveSelf());
}

TEST_F(TweenTest, RemovalTakesTweensAwayWithoutCallbacks) {
  Node* a = NewNode("a");
  Node* b = NewNode("b");
  int calls = 0;
  EM::MoveTo(a, Vec3{1, 0, 0}, 0.25f, [&] { ++calls; });
  EM::ScaleTo(a, 2.0f, 0.25f, [&] { ++calls; });
  EM::MoveTo(b, Vec3{1, 0, 0}, 0.25f, [&] { ++calls; });
  // Removes both kinds of tween on a and leaves b's running, which accounts for the single
  // callback.
  TweenManager::RemoveAllTween(a);
  EXPECT_EQ(tweens.RunningCount(), 1);
  Frames(4);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(a->LocalPosition(), (Vec3{0, 0, 0}));

  EM::MoveTo(a, Vec3{1, 0, 0}, 0.25f, [&] { ++calls; });
  EM::MoveTo(b, Vec3{2, 0, 0}, 0.25f, [&] { ++calls; });
  // Without a node, the tweens of all nodes are removed.
  TweenManager::RemoveAllTween();
  Frames(4);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, TwoFloatTargetsFillTheThirdComponent) {
  Node* node = NewNode("a");
  TweenObject* scale = TweenManager::CreateTween(node, Kind::SCALE, Vec2{2, 3}, 1.0f, nullptr);
  TweenObject* move = TweenManager::CreateTween(node, Kind::MOVE, Vec2{2, 3}, 1.0f, nullptr);
  // A two-float scale repeats x as its z, while a two-float move sets z to 1. Callers who need
  // another depth have to pass three floats.
  EXPECT_EQ(scale->EndVariable, (Vec3{2, 3, 2}));
  EXPECT_EQ(move->EndVariable, (Vec3{2, 3, 1}));
}

TEST(TweenWithoutManagerTest, CreationDoesNothing) {
  // Holds as long as no manager is alive: those of the fixture tests must have cleared the shared
  // pointer when they were destroyed.
  ASSERT_EQ(TweenManager::SharedTweenManager, nullptr);
  Node node("a");
  EXPECT_EQ(TweenManager::CreateTween(&node, Kind::MOVE, Vec3{1, 1, 1}, 1.0f, nullptr), nullptr);
}

TEST(TweenInTheFrameLoopTest, RunsOnScaledTimeAndFreezesAtTimeScaleZero) {
  Engine engine;
  Node* manager = engine.tree.PersistentRoot()->CreateChild("BossManager");
  // The manager has to exist before MoveTo is called, since creating a tween without one does
  // nothing.
  manager->Add<TweenManager>();
  Node* node = engine.tree.SceneRoot()->CreateChild("coin");
  int done = 0;
  EM::MoveTo(node, Vec3{1, 0, 0}, 0.25f, [&] { ++done; });
  engine.Step(0.125f);
  EXPECT_EQ(node->LocalPosition().x, 0.5f);
  engine.time.SetTimeScale(0);
  // Frames keep coming, but each passes zero scaled time, so the tween neither moves nor finishes.
  for (int i = 0; i < 10; ++i) engine.Step(0.125f);
  EXPECT_EQ(node->LocalPosition().x, 0.5f);
  EXPECT_EQ(done, 0);
  engine.time.SetTimeScale(1);
  // One frame ran before the pause; these three make up the four that a 0.25 s tween needs.
  for (int i = 0; i < 3; ++i) engine.Step(0.125f);
  EXPECT_EQ(done, 1);
}

}  // namespace
