/*
 * Pins down the rules of the engine's building blocks: templates, colliders, animator flags, UI
 * rectangles, rich text, rotation math and frame time. Each test builds the few objects it needs
 * directly, without running an engine loop, and compares results with values worked out by hand.
 * Where a test changes a node or a clock between checks, the later expectations depend on the
 * earlier changes.
 */
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RichText.h"

#include <gtest/gtest.h>

namespace {

// Compares each component by itself, so a failure tells which axis is off. The tolerance absorbs
// rounding from rotations and scales.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Templates, InstantiateBuildsAFreshSubtreeAtUnitScale) {
  TemplateRegistry templates;
  templates.Register("Battle/PrefabMonster/FireDragon", [] {
    auto root = std::make_unique<Node>();
    // A scale other than 1 on the template root shows that Instantiate resets the root's scale,
    // while the position set next is kept.
    root->SetLocalScale(3);
    root->SetLocalPosition({0, 0.5f, 0});
    root->CreateChild("Model")->Add<Animator>()->DefineBool("Moving");
    return root;
  });
  Node holder("HolderUnit");
  Node* first = templates.Instantiate("Battle/PrefabMonster/FireDragon", &holder);
  Node* second = templates.Instantiate("Battle/PrefabMonster/FireDragon", &holder);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Parent(), &holder);
  // The new node is named after the last part of the template path.
  EXPECT_EQ(first->Name(), "FireDragon");
  ExpectNear(first->LocalScale(), {1, 1, 1});
  ExpectNear(first->LocalPosition(), {0, 0.5f, 0});
  // Different animators show that the children are built anew as well, so one unit's flags cannot
  // leak into another's.
  EXPECT_NE(first->Find("Model")->Get<Animator>(), second->Find("Model")->Get<Animator>());
}

TEST(Templates, MissingTemplateLogsAndGivesNothing) {
  Log::Capture capture;
  TemplateRegistry templates;
  Node holder("HolderUnit");
  EXPECT_EQ(templates.Instantiate("Battle/PrefabBase/NoSuchCastle", &holder), nullptr);
  EXPECT_EQ(holder.ChildCount(), 0);
  EXPECT_TRUE(capture.Contains("Battle/PrefabBase/NoSuchCastle"));
  // One failed lookup must log exactly one problem, and the holder gets no half-made child.
  EXPECT_EQ(capture.ProblemCount(), 1);
}

TEST(Colliders, BoundsAndClosestPointFollowTheNode) {
  Node root("root");
  root.SetLocalPosition({2, 0, 0});
  Node* unit = root.CreateChild("unit");
  unit->SetLocalScale(2);
  auto* box = unit->Add<Collider>();
  box->SetBox({0, 0.5f, 0}, {1, 1, 2});
  Bounds bounds = box->WorldBounds();
  // The local centre y 0.5 is doubled by the unit's scale to 1, and the root adds x 2. The size
  // {1, 1, 2} doubles to {2, 2, 4}, and extents are half of that: {1, 1, 2}.
  ExpectNear(bounds.center, {2, 1, 0});
  ExpectNear(bounds.extents, {1, 1, 2});
  // The box reaches from x 1 to x 3, so a point far to the right is clamped to 3.
  ExpectNear(box->ClosestPoint({10, 1, 0}), {3, 1, 0});
  ExpectNear(box->ClosestPoint({2, 1.5f, 0.5f}), {2, 1.5f, 0.5f});  // inside

  // A quarter turn about y swaps the box's x and z extents.
  unit->SetLocalEulerAngles({0, 90, 0});
  ExpectNear(box->WorldBounds().extents, {2, 1, 1});
  // The long side now lies along x with extent 2, which moves the right face from 3 to 4.
  ExpectNear(box->ClosestPoint({10, 1, 0}), {4, 1, 0});

  auto* sphere = root.CreateChild("drop")->Add<Collider>();
  sphere->SetSphere({}, 0.5f);
  ExpectNear(sphere->ClosestPoint({2, 3, 0}), {2, 0.5f, 0});
  float distance = 0;
  EXPECT_TRUE(sphere->Raycast({{2, 0, -10}, {0, 0, 1}}, &distance));
  // The ray starts at z -10 and meets the front of the sphere at z -0.5, which makes 9.5.
  EXPECT_NEAR(distance, 9.5f, 1e-4f);
  // At x 3 the ray passes 1 unit from the centre, outside the radius of 0.5. The distance pointer
  // may be left out.
  EXPECT_FALSE(sphere->Raycast({{3, 0, -10}, {0, 0, 1}}));
}

TEST(AnimatorState, FlagsTriggersAndRebind) {
  Log::Capture capture;
  Node node;
  auto* animator = node.Add<Animator>();
  animator->DefineBool("Moving");
  animator->DefineTrigger("Attack");
  animator->DefineTrigger("Dead");
  animator->SetBool("Moving", true);
  animator->SetTrigger("Attack");
  // Setting a trigger that is still pending counts again, yet a single ConsumeTrigger below clears
  // it.
  animator->SetTrigger("Attack");
  animator->SetTrigger("Dead");
  EXPECT_TRUE(animator->GetBool("Moving"));
  EXPECT_EQ(animator->TriggerCount("Attack"), 2);
  EXPECT_EQ(animator->LastTrigger(), "Dead");
  EXPECT_TRUE(animator->ConsumeTrigger("Attack"));
  EXPECT_FALSE(animator->IsTriggerSet("Attack"));
  EXPECT_TRUE(animator->IsTriggerSet("Dead"));

  animator->SetTrigger("Moving");  // a flag, not a trigger
  animator->SetBool("Flying", true);
  // Both misuses are logged, one line each: a flag used as a trigger and a name that was never
  // defined. Neither changes any state, so "Flying" still reads as false.
  EXPECT_EQ(capture.Lines().size(), 2u);
  EXPECT_FALSE(animator->GetBool("Flying"));

  // Rebind puts back the starting state: flags off, pending triggers gone, and the count and last
  // trigger forgotten too.
  animator->Rebind();
  EXPECT_FALSE(animator->GetBool("Moving"));
  EXPECT_FALSE(animator->IsTriggerSet("Dead"));
  EXPECT_EQ(animator->TriggerCount("Attack"), 0);
  EXPECT_EQ(animator->LastTrigger(), "");
}

TEST(RectTransforms, AnchoredPositionAndOffsetsAgreeWithTheLocalPosition) {
  Node canvas("Canvas");
  canvas.Add<RectTransform>()->sizeDelta = {1000, 500};
  Node* bar = canvas.CreateChild("TopBar");
  auto* rect = bar->Add<RectTransform>();
  // The anchors span the parent's full width at its top edge, so sizeDelta.x is added to 1000
  // while sizeDelta.y is the whole height.
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  rect->sizeDelta = {0, 80};
  rect->SetAnchoredPosition({0, 0});
  // Spans the width, hangs from the top edge.
  EXPECT_EQ(rect->Size(), Vec2(1000, 80));
  // The canvas is 500 high around its centre, so its top edge is at y 250. The pivot sits on the
  // bar's top edge, which puts the bar's centre half its height lower, at 210.
  ExpectNear(bar->LocalPosition(), {0, 250, 0});
  ExpectNear(rect->WorldCenter(), {0, 210, 0});

  // Passing the current y back leaves the bottom edge alone. Only the left edge moves, so the
  // width drops from 1000 to 990 and the right offset stays 0.
  rect->SetOffsetMin({10, rect->OffsetMin().y});  // left inset 10
  EXPECT_NEAR(rect->Size().x, 990, 1e-3f);
  EXPECT_NEAR(rect->OffsetMin().x, 10, 1e-3f);
  EXPECT_NEAR(rect->OffsetMax().x, 0, 1e-3f);
}

TEST(RichTextTags, ColourBoldAndStrayTags) {
  Color base = Color::White();
  auto runs = ParseRichText("<b><color=#221607>Feature Locked</color></b>\nUnlocked at level 5", base);
  // Must be an ASSERT, because the lines below index both runs.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "Feature Locked");
  EXPECT_TRUE(runs[0].bold);
  EXPECT_NEAR(runs[0].color.r, 0x22 / 255.0f, 1e-6f);
  // The newline comes after the closing tags, so it belongs to the plain run.
  EXPECT_EQ(runs[1].text, "\nUnlocked at level 5");
  EXPECT_FALSE(runs[1].bold);
  EXPECT_EQ(runs[1].color, base);

  EXPECT_EQ(StripRichText("a <color=red>b</color> c"), "a b c");
  // A lone "<" and an unknown tag stay as text, while a closing colour tag with no opening one is
  // dropped. A colour tag with a malformed value, as in the next check, is kept as text too.
  EXPECT_EQ(StripRichText("1 < 2 and <unknown>x</color>"), "1 < 2 and <unknown>x");
  EXPECT_EQ(StripRichText("<color=#12>bad"), "<color=#12>bad");
  // The last two of the eight hex digits are alpha: 80 is 128 of 255.
  EXPECT_EQ(ParseColorText("#FF000080")->a, 128 / 255.0f);
}

TEST(MathTypes, QuaternionHelpers) {
  // A quarter turn about y faces a unit from +z to +x (the player's side).
  ExpectNear(Quat::FromEuler(0, 90, 0).Rotate(Vec3::Forward()), {1, 0, 0});
  ExpectNear(Quat::LookRotation({-1, 0, 0}).Rotate(Vec3::Forward()), {-1, 0, 0});
  Quat half = Quat::Slerp(Quat::Identity(), Quat::FromEuler(0, 90, 0), 0.5f);
  EXPECT_NEAR(half.ToEuler().y, 45, 1e-3f);
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::FromEuler(0, 0, 30)), 30, 1e-3f);
  // The colour channels are bytes, so 51 becomes 51 / 255 = 0.2, but alpha is passed as a fraction
  // already.
  EXPECT_EQ(Color::FromBytes(255, 0, 51, 0.5f), Color(1, 0, 0.2f, 0.5f));
  ExpectNear(Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  // The step of 3 is longer than the distance of 1, so the move stops at the target and does not
  // overshoot.
  ExpectNear(Vec3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
}

TEST(FrameTime, CapScaleAndRunningTime) {
  Time time;
  time.BeginFrame(2.0f);  // a stalled frame
  EXPECT_FLOAT_EQ(time.DeltaTime(), Time::kDefaultMaximumDeltaTime);
  EXPECT_FLOAT_EQ(time.UnscaledDeltaTime(), 2.0f);
  time.SetTimeScale(0.5f);
  time.BeginFrame(0.1f);
  EXPECT_FLOAT_EQ(time.DeltaTime(), 0.05f);
  // A negative scale is clamped to 0, so game time can stand still but not run backwards.
  time.SetTimeScale(-1);
  EXPECT_EQ(time.TimeScale(), 0);
  time.BeginFrame(-5);  // a clock that went backwards
  EXPECT_EQ(time.UnscaledDeltaTime(), 0);
  // Scaled time adds the capped first frame, 1/3, and 0.1 at half scale, 0.05. The last frame adds
  // nothing. Unscaled time below is 2.0 + 0.1 + 0, without the cap.
  EXPECT_NEAR(time.RunningTime(), 1.0 / 3.0 + 0.05, 1e-6);
  EXPECT_NEAR(time.UnscaledRunningTime(), 2.1, 1e-6);
  // The frame with the negative delta still counts as a frame.
  EXPECT_EQ(time.FrameCount(), 3u);
}

}  // namespace
