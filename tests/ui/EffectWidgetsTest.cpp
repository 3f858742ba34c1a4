/*
 * Steps reward icons, arcing projectiles and looping decorations through time and checks where
 * they are and how they look at chosen moments. A frame lasts 1/30 s, so expected values are
 * worked out from frame counts or from the game's running time, with tolerances of about one frame
 * where an animation restarts. Most loops follow that running time and not their own age, so tests
 * move forward to absolute times in rising order. Nodes that may be destroyed on landing are
 * watched through NodeRef.
 */
#include "WidgetFixture.h"

#include "platform/Log.h"
#include "ui/widgets/EndlessAnimations.h"
#include "ui/widgets/FlyingCurrency.h"
#include "ui/widgets/ParabolicMoveToPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// --- flying currency -----------------------------------------------------------------

class FlyingCurrencyTest : public WidgetFixture {
 protected:
  // What one flight showed. A landed value of -1 means the callback did not run, and it fails the
  // lower time limit in the test that checks it.
  struct Flight {
    Vec3 afterBurst;   // where it stood at 0.2 s
    Vec3 beforeFlying; // and at 0.4 s
    double landed = -1;  // seconds after creation the callback ran
    int calls = 0;
    bool goneAfterLanding = false;
  };

  // Creates one icon and follows it for 90 frames, or 3 s. The callback writes into the local
  // flight, so it has to run before this method returns; the longest flight lasts about 2 s, which
  // leaves a margin.
  Flight Fly(Node* parent, Vec2 start, Vec2 target) {
    Flight flight;
    const double created = GameNow();
    FlyingCurrency* icon =
        CreateFlyingCurrency(parent, "UI/Coin", Color::FromBytes(255, 210, 60, 1), start, target, [&, created] {
          ++flight.calls;
          flight.landed = GameNow() - created;
        });
    EXPECT_NE(icon, nullptr);
    const NodeRef node = icon->GetNode();
    for (int frame = 1; frame <= 90; ++frame) {
      runner.Step();
      // Frame 6 is 0.2 s, after the 0.1 s burst has ended. Frame 12 is 0.4 s, the earliest moment
      // the flight can begin, so the icon should not have moved in between.
      if (frame == 6) flight.afterBurst = node->Position();
      if (frame == 12) flight.beforeFlying = node->Position();
    }
    flight.goneAfterLanding = !node.IsAlive();
    return flight;
  }
};

TEST_F(FlyingCurrencyTest, BurstsNearTheStartWaitsThenLandsOnTheTargetOnce) {
  const Vec2 start{600, 300}, target{1700, 1000};
  std::vector<double> landings;
  std::vector<float> burstsX;
  for (int i = 0; i < 25; ++i) {
    SCOPED_TRACE(i);
    const Flight flight = Fly(canvas, start, target);
    // On the canvas one lane world unit is 90 screen units.
    EXPECT_LE(std::fabs(flight.afterBurst.x - start.x), 90.001f);
    EXPECT_LE(std::fabs(flight.afterBurst.y - start.y), 90.001f);
    EXPECT_EQ(flight.afterBurst.z, 0.0f);
    EXPECT_EQ(flight.beforeFlying, flight.afterBurst);  // it waits at least 0.3 s
    EXPECT_EQ(flight.calls, 1);
    // 0.1 s burst + 0.3..0.8 s wait + 0.5..1 s flight, plus a frame per tween's end.
    EXPECT_GE(flight.landed, 0.9 - 1e-4);
    EXPECT_LE(flight.landed, 1.9 + 3 * Time::kFixedStep + 1e-4);
    EXPECT_TRUE(flight.goneAfterLanding);
    landings.push_back(flight.landed);
    burstsX.push_back(flight.afterBurst.x);
  }
  // The waits, flights and bursts are drawn afresh for every icon.
  const auto [fastest, slowest] = std::minmax_element(landings.begin(), landings.end());
  // Landing times can spread over one second (0.9 to 1.9) and bursts over 180 units (90 to either
  // side). Asking for 0.3 s and 60 units among 25 icons shows real variation while leaving ample
  // room for chance.
  EXPECT_GT(*slowest - *fastest, 0.3);
  const auto [leftmost, rightmost] = std::minmax_element(burstsX.begin(), burstsX.end());
  EXPECT_GT(*rightmost - *leftmost, 60.0f);
}

TEST_F(FlyingCurrencyTest, FliesStraightAtTheTargetAndEndsExactlyOnIt) {
  const Vec2 start{600, 300}, target{1700, 1000};
  bool landed = false;
  Vec3 atLanding;
  FlyingCurrency* icon = CreateFlyingCurrency(canvas, "UI/Gem", Color::White(), start, target, [&] { landed = true; });
  const NodeRef node = icon->GetNode();
  // Puts a recorder in front of the original callback, which is copied into wrapped before the
  // member is overwritten. The position has to be read here because the node may be gone by the
  // time Step returns.
  icon->CallbackFunc = [&, wrapped = icon->CallbackFunc] {
    atLanding = node->Position();
    wrapped();
  };
  float lastDistance = 1e9f;
  for (int frame = 0; frame < 90 && !landed; ++frame) {
    runner.Step();
    // The position cannot be read from a destroyed node, so the loop ends here; whether the icon
    // landed is checked afterwards.
    if (!node.IsAlive()) break;
    const float distance = Vec2::Distance(node->Position().XY(), target);
    // The burst may carry the icon away from the target, so distances count just from the seventh
    // step on. From there the icon waits or approaches, and the distance may stay equal but not
    // grow.
    if (frame >= 6) {
      EXPECT_LE(distance, lastDistance + 1e-3f) << frame;
      lastDistance = distance;
    }
  }
  ASSERT_TRUE(landed);
  // Compared without a tolerance: the flight must end on the target itself, not merely near it.
  EXPECT_EQ(atLanding, (Vec3{target, 0}));
}

TEST_F(FlyingCurrencyTest, TheIconShowsItsSpriteAndTheTrailItsColour) {
  const Color gem = Color::FromBytes(90, 200, 255, 1);
  // No frame is run in this test, so the sprite, trail colour, parent and start position must all
  // be set by the time the call returns. A null callback is accepted.
  FlyingCurrency* icon = CreateFlyingCurrency(canvas, "UI/Gem", gem, {100, 100}, {200, 200}, nullptr);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->thisImage->sprite, "UI/Gem");
  ASSERT_NE(icon->pt, nullptr);
  EXPECT_EQ(icon->pt->startColor, gem);
  EXPECT_EQ(icon->GetNode()->Position(), (Vec3{100, 100, 0}));
  EXPECT_EQ(icon->GetNode()->Parent(), canvas);
}

TEST_F(FlyingCurrencyTest, InTheLaneWorldTheBurstReachesOneUnit) {
  // A parent outside the canvas makes the burst use world units: at most 1 to either side instead
  // of 90.
  Node* world = engine.tree.SceneRoot()->CreateChild("World");
  for (int i = 0; i < 10; ++i) {
    const Flight flight = Fly(world, {2, -1}, {5, 3});
    EXPECT_LE(std::fabs(flight.afterBurst.x - 2), 1.0001f);
    EXPECT_LE(std::fabs(flight.afterBurst.y + 1), 1.0001f);
    EXPECT_EQ(flight.calls, 1);
  }
}

TEST_F(FlyingCurrencyTest, WithoutAParentTheRewardIsStillPaid) {
  int calls = 0;
  Log::Capture quiet;
  // Nothing can fly without a parent, so the call returns null but runs the callback at once,
  // before any frame. Otherwise whatever the callback grants would be lost.
  EXPECT_EQ(CreateFlyingCurrency(nullptr, "UI/Coin", Color::White(), {0, 0}, {1, 1}, [&] { ++calls; }), nullptr);
  EXPECT_EQ(calls, 1);
}

// --- parabolic flight ----------------------------------------------------------------

class ParabolicTest : public WidgetFixture {
 protected:
  ParabolicTest() {
    node = engine.tree.SceneRoot()->CreateChild("Arrow");
    mover = node->Add<ParabolicMoveToPoint>();
  }
  Node* node;
  ParabolicMoveToPoint* mover;
};

TEST_F(ParabolicTest, ArcsToTheTargetPeakingHalfWayAndPointsAlongItsFlight) {
  node->SetPosition({0, 0, 0});
  int arrived = 0;
  // 2/3 s is 20 frames. The loop checks 19 of them in flight, frame 10 is the half-way point, and
  // the step after the loop lands.
  mover->Ctr({10, 0, 0}, [&] { ++arrived; });  // speed 15 over 10 units: 2/3 s
  Vec3 before = node->Position();
  for (int frame = 1; frame <= 19; ++frame) {
    runner.Step();
    const Vec3 now = node->Position();
    // The direction actually travelled since the last frame. The node's right-hand side must match
    // it, so the arrow turns along the arc as it rises and falls.
    const Vec3 heading = (now - before).Normalized();
    EXPECT_NEAR(node->Right().x, heading.x, 1e-4f) << frame;
    EXPECT_NEAR(node->Right().y, heading.y, 1e-4f) << frame;
    if (frame == 10) {
      EXPECT_NEAR(now.x, 5, 1e-3f);
      EXPECT_NEAR(now.y, 4, 1e-3f);  // the arc's height, half-way
    }
    before = now;
  }
  EXPECT_EQ(arrived, 0);
  EXPECT_TRUE(node->ActiveSelf());
  runner.Step();
  EXPECT_EQ(arrived, 1);
  EXPECT_FALSE(node->ActiveSelf());
  EXPECT_NEAR(node->Position().x, 10, 1e-4f);
  EXPECT_NEAR(node->Position().y, 0, 1e-4f);
  // Further frames must not call the callback again once the flight is over.
  runner.Step(10);
  EXPECT_EQ(arrived, 1);
}

TEST_F(ParabolicTest, ADelayKeepsItHiddenAndStillThenItFlies) {
  node->SetPosition({1, 2, 0});
  int arrived = 0;
  // The flight runs from 0.5 s to 1.5 s. The checks fall at 0.45 s (hidden), 0.55 s (visible),
  // 1.45 s (still flying) and 1.65 s (arrived). The delay has to count down although the node is
  // inactive meanwhile.
  mover->Ctr({1, 17, 0}, [&] { ++arrived; }, 0.5f);  // 15 units: one second of flight
  EXPECT_FALSE(node->ActiveSelf());
  runner.RunFor(0.45f);
  EXPECT_FALSE(node->ActiveSelf());
  EXPECT_EQ(node->Position(), (Vec3{1, 2, 0}));
  runner.RunFor(0.1f);
  EXPECT_TRUE(node->ActiveSelf());
  runner.RunFor(0.9f);
  EXPECT_EQ(arrived, 0);
  runner.RunFor(0.2f);
  EXPECT_EQ(arrived, 1);
}

// --- endless animations --------------------------------------------------------------

class EndlessTest : public WidgetFixture {
 protected:
  // Carries a sprite, an image and a text at once, so that a test can read whichever of them an
  // animation changes.
  Node* Decoration(const char* name) {
    Node* node = engine.tree.SceneRoot()->CreateChild(name);
    node->Add<SpriteRenderer>();
    node->Add<UIImage>();
    node->Add<UIText>();
    return node;
  }
  // Steps until the game's running time is t (a whole number of frames).
  void RunToGameTime(double t) {
    while (GameNow() < t - 1e-6) runner.Step();
  }
};

TEST_F(EndlessTest, FadeAndScaleSwingWithTheGamesRunningTime) {
  Node* glow = Decoration("Glow");
  auto* fade = glow->Add<GraduallyFadeinFadeout>();
  fade->minOpacity = 0.2f;
  fade->maxOpacity = 1;
  fade->speed = 2;
  Node* pulse = engine.tree.SceneRoot()->CreateChild("Pulse");
  auto* scale = pulse->Add<GraduallyScale>();
  scale->minScale = 0.5f;
  scale->maxScale = 1.5f;
  scale->speed = 1;
  struct Case {
    double time;
    float alpha;
    float scale;
  };
  // Both values go back and forth with the running time. Opacity moves by 2 per second across a
  // span of 0.8: at 0.6 s it has covered 1.2, which is 0.4 back from the top, or 0.6. Scale moves
  // by 1 per second across a span of 1, so at 1.5 s it is half-way back, at 1.0.
  const Case cases[] = {{0.2, 0.6f, 0.7f}, {0.4, 1.0f, 0.9f}, {0.6, 0.6f, 1.1f},
                        {0.8, 0.2f, 1.3f}, {1.0, 0.6f, 1.5f}, {1.5, 0.4f, 1.0f}};
  // The times must rise from case to case, because the game time can be run forward but not back.
  for (const Case& c : cases) {
    RunToGameTime(c.time);
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(glow->Get<SpriteRenderer>()->color.a, c.alpha, 1e-3f);
    EXPECT_NEAR(glow->Get<UIImage>()->color.a, c.alpha, 1e-3f);
    EXPECT_NEAR(glow->Get<UIText>()->color.a, c.alpha, 1e-3f);
    EXPECT_NEAR(pulse->LocalScale().x, c.scale, 1e-3f);
    // The scale applies to depth as well as width.
    EXPECT_EQ(pulse->LocalScale().x, pulse->LocalScale().z);
  }
}

TEST_F(EndlessTest, TheLightSwingsBetweenItsColoursOrSaysItHasNone) {
  Node* lamp = Decoration("Lamp");
  auto* light = lamp->Add<GraduallyChangeLightColor>();
  light->StartColor = Color{0, 0, 0, 1};
  light->EndColor = Color{1, 0.5f, 0, 1};
  // The blend goes from 0 to 1 in the first second and back in the next: at 0.5 s half of {1, 0.5,
  // 0}, at 1.8 s down to 0.2.
  RunToGameTime(0.5);
  EXPECT_NEAR(lamp->Get<SpriteRenderer>()->color.r, 0.5f, 1e-3f);
  EXPECT_NEAR(lamp->Get<SpriteRenderer>()->color.g, 0.25f, 1e-3f);
  RunToGameTime(1.0);
  EXPECT_NEAR(lamp->Get<SpriteRenderer>()->color.r, 1.0f, 1e-3f);
  RunToGameTime(1.8);
  EXPECT_NEAR(lamp->Get<SpriteRenderer>()->color.r, 0.2f, 1e-3f);

  Log::Capture capture;
  // This node has no graphic to colour, which is reported in the log by the end of the next frame.
  engine.tree.SceneRoot()->CreateChild("Dark")->Add<GraduallyChangeLightColor>();
  runner.Step();
  EXPECT_TRUE(capture.Contains("No Light attached"));
}

TEST_F(EndlessTest, MovingSettlesFirstThenSwingsBetweenStartAndTarget) {
  Node* cloud = engine.tree.SceneRoot()->CreateChild("Cloud");
  cloud->SetLocalPosition({2, 1, 0});
  auto* moving = cloud->Add<GraduallyMoving>();
  moving->endPosition = {1, 0, 0};
  runner.RunFor(0.3f);
  EXPECT_EQ(cloud->LocalPosition(), (Vec3{2, 1, 0}));
  cloud->SetLocalPosition({4, 1, 0});  // the layout may still move it before it settles
  RunToGameTime(1.0);
  // The start is read after settling, so it is x = 4 and not the original 2. The target is start
  // plus endPosition plus 0.01 on each axis checked: 4 + 1 + 0.01 = 5.01.
  EXPECT_NEAR(moving->targetPosition.x, 5.01f, 1e-5f);
  EXPECT_NEAR(moving->targetPosition.y, 1.01f, 1e-5f);
  EXPECT_NEAR(cloud->LocalPosition().x, 5.0f, 1e-3f);
  RunToGameTime(1.5);
  // The distance covered is 1.5 over a span of 1.01, so the cloud has turned round and stands at
  // 2.02 - 1.5 = 0.52 from the start.
  EXPECT_NEAR(cloud->LocalPosition().x, 4.52f, 1e-3f);  // on its way back
  moving->SetActive(false);
  runner.Step(5);
  EXPECT_NEAR(cloud->LocalPosition().x, 4.52f, 1e-3f);
  // Goes back to the position taken on settling, even though the movement is switched off.
  moving->ResetPosition();
  EXPECT_EQ(cloud->LocalPosition(), (Vec3{4, 1, 0}));
}

TEST_F(EndlessTest, ScaleFadeRunsItsCycleOverAndOver) {
  Node* ring = Decoration("Ring");
  auto* cycle = ring->Add<ScaleFadeForever>();
  cycle->minScale = 1;
  cycle->maxScale = 2;
  cycle->times = 1;
  RunToGameTime(0.5);
  EXPECT_NEAR(ring->LocalScale().x, 1.5f, 1e-3f);
  EXPECT_NEAR(ring->Get<UIImage>()->color.a, 0.5f, 1e-3f);
  RunToGameTime(1.5);  // back at the start once it passed one second
  // Restarting may lose part of a frame. One frame changes scale and opacity by 1/30, about 0.033,
  // so the tolerance is just above that.
  EXPECT_NEAR(ring->LocalScale().x, 1.5f, 0.035f);
  EXPECT_NEAR(ring->Get<UIText>()->color.a, 0.5f, 0.035f);
}

TEST_F(EndlessTest, ShineWaitsSlidesAcrossJumpsBackAndRests) {
  Node* shine = engine.tree.SceneRoot()->CreateChild("Shine");
  auto* moving = shine->Add<ShineMoving>();
  moving->endPosition = {9.99f, -0.01f, -0.01f};  // the target is 10 to the right
  runner.RunFor(0.7f);
  EXPECT_EQ(shine->LocalPosition(), (Vec3{0, 0, 0}));
  RunToGameTime(0.8 + 0.5);
  // The shine starts after 0.8 s and covers 10 units in a second, so half a second later it is
  // near 5. The tolerance is about one frame's movement, a third of a unit.
  EXPECT_NEAR(shine->LocalPosition().x, 5.0f, 0.35f);
  RunToGameTime(0.8 + 0.9);
  EXPECT_GT(shine->LocalPosition().x, 8.5f);
  RunToGameTime(0.8 + 1.0);  // within half a unit of the target: back to the start
  EXPECT_EQ(shine->LocalPosition(), (Vec3{0, 0, 0}));
  // The rest lasts at least 3.9 s after the jump back. By 4.5 s the next slide must be well under
  // way.
  RunToGameTime(0.8 + 1.0 + 3.9);
  EXPECT_EQ(shine->LocalPosition(), (Vec3{0, 0, 0}));
  RunToGameTime(0.8 + 1.0 + 4.5);
  EXPECT_GT(shine->LocalPosition().x, 2.0f);
}

TEST_F(EndlessTest, RotatesItsDegreesEveryFrameUnlessItsEffectStopped) {
  Node* rays = engine.tree.SceneRoot()->CreateChild("Rays");
  auto* rotate = rays->Add<RotateForever>();
  rotate->spd = 3;
  // The turn is counted in frames, not seconds: 30 frames at 3 degrees make 90.
  runner.Step(30);
  EXPECT_NEAR(rays->LocalEulerAngles().z, 90, 1e-2f);
  auto* effect = rays->Add<ParticleEffect>();
  // With an effect assigned, the rotation runs while that effect plays. It has not been started
  // yet, so ten frames change nothing; after Play the next ten add 30 degrees.
  rotate->pt = effect;
  runner.Step(10);
  EXPECT_NEAR(rays->LocalEulerAngles().z, 90, 1e-2f);
  effect->Play();
  runner.Step(10);
  EXPECT_NEAR(rays->LocalEulerAngles().z, 120, 1e-2f);
  rotate->spd = 0;
  runner.Step(10);
  EXPECT_NEAR(rays->LocalEulerAngles().z, 120, 1e-2f);
}

TEST_F(EndlessTest, ImagesSwapAndDotsCountUp) {
  Node* icon = Decoration("Icon");
  auto* swap = icon->Add<ForeverChangeImage>();
  swap->sprite1 = "UI/HandUp";
  swap->sprite2 = "UI/HandDown";
  swap->timeDelay = 0.5f;
  Node* label = Decoration("Loading");
  auto* dots = label->Add<TextChangeDot>();
  dots->textHere = "Loading";
  std::vector<std::string> texts, sprites;
  // Half-way between the swaps, and just after each change of the dots.
  for (double t : {0.25, 0.75, 1.25, 1.75, 2.25}) {
    RunToGameTime(t);
    sprites.push_back(icon->Get<UIImage>()->sprite);
  }
  for (double t : {3.05, 4.05, 5.05, 6.05, 7.05}) {
    RunToGameTime(t);
    texts.push_back(label->Get<UIText>()->text);
  }
  // The image is untouched until the first swap at 0.5 s, which shows sprite2; after that the two
  // alternate every half second.
  EXPECT_EQ(sprites, (std::vector<std::string>{"", "UI/HandDown", "UI/HandUp", "UI/HandDown", "UI/HandUp"}));
  // One dot is added per second and the fourth change clears them, so three seconds give three
  // dots, four give none and seven give three again.
  EXPECT_EQ(texts, (std::vector<std::string>{"Loading...", "Loading", "Loading.", "Loading..", "Loading..."}));
}

TEST_F(EndlessTest, ATimedNodeHidesAfterItsLifespanEveryTimeItIsShown) {
  Node* toast = engine.tree.SceneRoot()->CreateChild("Toast");
  toast->Add<TimerDisableGameObject>()->lifespan = 1;
  runner.RunFor(0.9f);
  EXPECT_TRUE(toast->ActiveSelf());
  runner.RunFor(0.15f);
  EXPECT_FALSE(toast->ActiveSelf());
  runner.RunFor(2);
  // Showing the node again must start a full new lifespan: it is still visible 0.9 s later and
  // hidden by 1.05 s, just as the first time.
  toast->SetActive(true);
  runner.RunFor(0.9f);
  EXPECT_TRUE(toast->ActiveSelf());
  runner.RunFor(0.15f);
  EXPECT_FALSE(toast->ActiveSelf());
}

// Which decorations carry on while the game is paused: the blink and the
// turning rays count real time or frames; everything else runs on game time.
TEST_F(EndlessTest, APauseFreezesGameTimeAnimationsOnly) {
  struct Case {
    const char* name;
    std::function<void(Node*)> add;
    bool movesWhilePaused;
  };
  const std::vector<Case> cases = {
      {"Blink", [](Node* n) { n->Add<GraduallyBlink>()->time = 0.5f; }, true},
      {"Rotate", [](Node* n) { n->Add<RotateForever>()->spd = 2; }, true},
      {"Fade", [](Node* n) { n->Add<GraduallyFadeinFadeout>(); }, false},
      {"Scale", [](Node* n) { n->Add<GraduallyScale>()->minScale = 0.5f; }, false},
      {"ScaleFade", [](Node* n) { n->Add<ScaleFadeForever>()->maxScale = 2; }, false},
      {"Swap", [](Node* n) {
         auto* swap = n->Add<ForeverChangeImage>();
         swap->sprite1 = std::string("A");  // (a bare literal trips a GCC 12 -O2 false warning)
         swap->sprite2 = std::string("B");
       }, false},
      {"Dots", [](Node* n) { n->Add<TextChangeDot>()->textHere = "Wait"; }, false},
      {"Timer", [](Node* n) { n->Add<TimerDisableGameObject>()->lifespan = 0.5f; }, false},
  };
  // A snapshot of the properties these decorations can change. The defaulted comparison is exact,
  // so even a tiny movement during the pause counts as a change.
  struct Look {
    float alpha, scale, angle;
    std::string sprite, text;
    bool active;
    bool operator==(const Look&) const = default;
  };
  auto look = [](Node* n) {
    return Look{n->Get<UIImage>()->color.a, n->LocalScale().x, n->LocalEulerAngles().z,
                n->Get<UIImage>()->sprite, n->Get<UIText>()->text, n->ActiveSelf()};
  };
  std::vector<Node*> nodes;
  for (const Case& c : cases) {
    Node* node = Decoration(c.name);
    c.add(node);
    nodes.push_back(node);
  }
  // Lets the animations get going first. The timer still has 0.2 s of its 0.5 s left, so its node
  // is visible when the pause begins.
  runner.RunFor(0.3f);
  engine.time.SetTimeScale(0);
  // Runs one frame at time scale zero before the snapshots, so that a change made while the pause
  // takes hold is not mistaken for movement.
  runner.Step();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Look before = look(nodes[i]);
    // Long enough for the timer to expire and the dots to change if game time were still running.
    // The rotation covers 36 frames of 2 degrees, 72 in all, so it cannot come full circle and
    // look unmoved.
    runner.RunFor(1.2f);
    EXPECT_EQ(!(look(nodes[i]) == before), cases[i].movesWhilePaused);
  }
}

}  // namespace
