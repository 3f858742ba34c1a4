// The particle pool and the emitters behind every effect name: which effect
// a request gets, when effects finish, that emitters repeat themselves
// exactly and allocate nothing once warm, and that every effect the game
// names has a look.
#include "battle/BattleServices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ParticleEffect.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/headless/HeadlessRunner.h"
#include "profile/BossManager.h"
#include "profile/ManagerList.h"
#include "services/ParticleManager.h"
#include "services/particles/ParticleEmitter.h"
#include "services/particles/ParticleRecipe.h"
#include "services/particles/ParticleTemplates.h"
#include "support/TempDir.h"
#include "ui/widgets/WidgetHooks.h"
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <set>
#include <string>
#include <vector>

using counted_heap::allocations;
using counted_heap::counting;

namespace {

// Steps a ParticleManager with a headless runner and inspects the nodes it hands out. A name given
// to Create leads to a recipe and a template; the resulting node carries a ParticleEffect, which
// knows whether it is playing, and a ParticleEmitter, which holds the live particles. Create
// reuses idle nodes through ParticlePool, while CreateFresh leaves its nodes out of it. Particles
// are born and die as the runner advances time, so tests step before they look at them. The later
// tests turn to the emitters: repeatability, delay, stopping, space, capacity and heap use.
class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lane effects become children of this node, and destroying it takes the manager along, which
    // one test uses to see the service disappear.
    holder = engine.tree.PersistentRoot()->CreateChild("ParticleManager");
    manager = holder->Add<ParticleManager>();
  }

  // Both helpers dereference what they find without a check, so a test should first make sure that
  // the node, and for this one its ParticleEffect, exists.
  static bool Playing(Node* effect) { return effect->Get<ParticleEffect>()->IsPlaying(); }
  static ParticleEmitter* Emitter(Node* effect) { return effect->Get<ParticleEmitter>(); }

  Engine engine;
  // Built on the engine and therefore declared after it. The two pointers below own nothing: the
  // nodes belong to the engine's tree, and both dangle once the holder is destroyed.
  HeadlessRunner runner{engine};
  Node* holder = nullptr;
  ParticleManager* manager = nullptr;
};

// --- the pool ------------------------------------------------------------------

TEST_F(ParticleTest, HitsWhileOneStillPlaysTakeTwoEffectsAndAFinishedOneIsReused) {
  Node* first = manager->Create("ParticleGetHit", {1, 2, 0});
  Node* second = manager->Create("ParticleGetHit", {3, 0, 0});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // No time passes between the two calls, so the first effect is still playing and cannot be
  // shared.
  EXPECT_NE(first, second);
  EXPECT_EQ(manager->ParticlePool.size(), 2u);
  EXPECT_EQ(first->Name(), "ParticleGetHit");
  EXPECT_EQ(first->Parent(), holder);
  EXPECT_EQ(first->Position(), (Vec3{1, 2, 0}));
  EXPECT_TRUE(Playing(first) && first->ActiveSelf());

  runner.Step(3);
  EXPECT_GT(Emitter(first)->LiveCount(), 0);
  // Leaves a changed scale behind, next to the position {1, 2, 0} given at creation. Reuse has to
  // reset both, or the next hit would show up three times too large and in the wrong place.
  first->SetLocalScale(3);
  runner.RunFor(1.0f);
  EXPECT_FALSE(Playing(first));
  EXPECT_FALSE(Playing(second));

  Node* third = manager->Create("ParticleGetHit");
  // Both effects are idle by now; the one that entered the pool first is taken.
  EXPECT_EQ(third, first);
  EXPECT_EQ(third->LocalScale(), Vec3::One());
  EXPECT_EQ(third->Position(), Vec3::Zero());
  EXPECT_TRUE(Playing(third));
  EXPECT_EQ(manager->ParticlePool.size(), 2u);

  // Another name never takes a finished effect of a different one.
  Node* dead = manager->Create("ParticleDead");
  // The second hit is idle at this moment, so a search that looked only for idle effects and
  // ignored names would have returned it.
  EXPECT_NE(dead, second);
  EXPECT_EQ(manager->ParticlePool.size(), 3u);
}

TEST_F(ParticleTest, FreshEffectsStayOutOfThePool) {
  Node* fresh = manager->CreateFresh("ParticleBurn");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->Parent(), holder);
  EXPECT_TRUE(Playing(fresh));
  EXPECT_TRUE(manager->ParticlePool.empty());

  // Even finished, a fresh effect is the caller's, never handed out again.
  fresh->Get<ParticleEffect>()->Stop();
  runner.RunFor(1.0f);
  Node* pooled = manager->Create("ParticleBurn");
  // The fresh effect has the right name and is idle, so being outside the pool is the one thing
  // that keeps it from being reused. Its holder may still move or restart it.
  EXPECT_NE(pooled, fresh);
  EXPECT_EQ(manager->ParticlePool.size(), 1u);
}

TEST_F(ParticleTest, DelayedEffectsWaitForGameTime) {
  engine.time.SetTimeScale(0);
  manager->CreateDelayed("ParticleFireDragonSpawn", {2, 1, 0}, 0.5f);
  // The runner's two seconds are scaled by 0, so none of the 0.5 s delay is used up.
  runner.RunFor(2.0f);
  EXPECT_TRUE(manager->ParticlePool.empty()) << "paused: game time stands still";

  engine.time.SetTimeScale(1);
  runner.RunFor(0.4f);
  EXPECT_TRUE(manager->ParticlePool.empty());
  // Game time stands at about 0.4 s before this call and 0.6 s after it, on either side of the 0.5
  // s delay. The effect is created when the delay ends, not when it is requested, which is why the
  // pool was empty until now.
  runner.RunFor(0.2f);
  ASSERT_EQ(manager->ParticlePool.size(), 1u);
  Node* effect = manager->ParticlePool[0].Get();
  EXPECT_EQ(effect->Position(), (Vec3{2, 1, 0}));
  EXPECT_TRUE(Playing(effect));
}

TEST_F(ParticleTest, PreloadingTakesDistinctIdleEffects) {
  manager->PreloadParticle("ParticleDead", 3);
  // A preloaded effect is idle, so preparing the next one through the usual reuse would return the
  // same node again and leave a single entry in the pool.
  ASSERT_EQ(manager->ParticlePool.size(), 3u);
  std::set<Node*> preloaded;
  for (const NodeRef& ref : manager->ParticlePool) {
    // Preloaded nodes are switched off as well as stopped, so they show nothing until Create hands
    // them out.
    EXPECT_FALSE(ref->ActiveSelf());
    EXPECT_FALSE(Playing(ref.Get()));
    preloaded.insert(ref.Get());
  }
  // Create starts what it returns, so each call finds one idle effect fewer; the pool must not
  // grow while prepared ones remain.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(preloaded.count(manager->Create("ParticleDead")));
  EXPECT_EQ(manager->ParticlePool.size(), 3u);
  EXPECT_EQ(preloaded.count(manager->Create("ParticleDead")), 0u) << "all three busy: a fourth is made";
}

TEST_F(ParticleTest, EffectsMovedAwayComeHomeAndDestroyedOnesLeaveThePool) {
  Node* elsewhere = engine.tree.SceneRoot()->CreateChild("CanvasUI");
  Node* petal = manager->Create("ParticleFlora");
  ASSERT_NE(petal, nullptr);
  // Read from the node instead of assuming the holder, since an effect may belong on the manager's
  // canvas.
  Node* home = petal->Parent();
  petal->SetParent(elsewhere);
  // Long enough for the effect to finish under its new parent; a playing effect would not be
  // reused.
  runner.RunFor(3.0f);
  EXPECT_FALSE(Playing(petal));
  EXPECT_EQ(manager->Create("ParticleFlora"), petal);
  // Reuse must undo the move, or the next effect would stay under a node that has nothing to do
  // with the manager.
  EXPECT_EQ(petal->Parent(), home);

  // A hidden effect counts as done even while it still plays.
  Node* hit = manager->Create("ParticleGetHit");
  hit->SetActive(false);
  EXPECT_EQ(manager->Create("ParticleGetHit"), hit);

  hit->Destroy();
  // Destroy takes effect during the step, after which the pool's reference to the node is dead.
  runner.Step();
  Node* next = manager->Create("ParticleGetHit");
  // The new node is not compared with hit: that memory has been freed, and a new node may happen
  // to get the same address.
  EXPECT_NE(next, nullptr);
  // Create must clear dead references out of the pool, not just skip them.
  for (const NodeRef& ref : manager->ParticlePool) EXPECT_TRUE(ref.IsAlive());
}

TEST_F(ParticleTest, InterfaceEffectsPlayOnTheManagersCanvasInCanvasUnits) {
  Node* star = manager->Create("ParticleStar", {640, 360, 0});
  Node* hit = manager->Create("ParticleGetHit", {0, 0, 0});
  ASSERT_NE(star, nullptr);
  ASSERT_NE(star->Parent(), nullptr);
  // The effect's kind picks the parent: interface effects go on a canvas of the manager's own,
  // lane effects straight under the holder.
  EXPECT_EQ(star->Parent()->Name(), "CanvasParticles");
  ASSERT_NE(star->Parent()->Get<Canvas>(), nullptr);
  EXPECT_GT(star->Parent()->Get<Canvas>()->sortingOrder, 20) << "above the battle's popups";
  EXPECT_EQ(hit->Parent(), holder);
  EXPECT_EQ(star->Position(), (Vec3{640, 360, 0}));

  runner.Step();
  // These two guards are needed because Live()[0] below is read without a check.
  ASSERT_GT(Emitter(star)->LiveCount(), 0);
  ASSERT_GT(Emitter(hit)->LiveCount(), 0);
  // Sizes are in the units of the effect's parent. A lane-sized particle on the canvas would be
  // under a pixel wide, and a canvas-sized one on the lane would cover the field.
  const float starSize = Emitter(star)->Live()[0].size, hitSize = Emitter(hit)->Live()[0].size;
  EXPECT_GT(starSize, 10.0f) << "canvas units";
  EXPECT_LT(hitSize, 1.0f) << "lane world units";
}

// As the game starts it: the game manager installs the particle manager,
// then switches its own display children off; effects on the lane and on
// the interface must still play.
TEST(ParticleManagerInTheGame, EffectsPlayUnderTheStartedGameManager) {
  TempDir dir;
  Prefs::Open("");
  Engine engine;
  HeadlessRunner runner{engine};
  // Has to come before the game manager is added, which installs whatever manager is bound at that
  // time.
  BindParticleManager();
  Node* node = engine.tree.SceneRoot()->CreateChild("GameManager");
  node->Add<BossManagerBehaviour>(dir.Path());
  // The first step lets the game manager start, so its child switching is over before any effect
  // is requested.
  runner.Step();
  ASSERT_NE(ParticleManager::sharedParticleManager, nullptr);

  Node* hit = BattleServices::Particles().Create("ParticleGetHit", {0, 0, 0});
  Node* star = BattleServices::Particles().Create("ParticleStar", {640, 360, 0});
  ASSERT_NE(hit, nullptr);
  ASSERT_NE(star, nullptr);
  runner.Step(3);
  for (Node* effect : {hit, star}) {
    // Looks at the whole chain of parents: an effect under a switched-off parent keeps its own
    // active flag but neither shows nor sprays.
    EXPECT_TRUE(effect->ActiveInHierarchy()) << effect->Path();
    EXPECT_GT(effect->Get<ParticleEmitter>()->LiveCount(), 0) << effect->Path();
  }

  // The binding is made without reference to this engine and would outlast it, so it is cleared
  // here for later tests. With no further step to come, FlushDestroyed carries out the destruction
  // of the node.
  BindNodeManager(ManagerSlot::Particle, nullptr);
  node->Destroy();
  engine.tree.FlushDestroyed();
}

TEST_F(ParticleTest, TheManagerIsTheBattlesParticleServiceWhileItLives) {
  EXPECT_EQ(ParticleManager::sharedParticleManager, manager);
  EXPECT_EQ(BattleServices::Current().particles, manager);
  // The effect is requested through the service and found in this manager's pool, so the service
  // really forwards to it.
  Node* effect = BattleServices::Particles().Create("ParticlePickMana", {1, 1, 0});
  ASSERT_EQ(manager->ParticlePool.size(), 1u);
  EXPECT_EQ(effect, manager->ParticlePool[0].Get());
  EXPECT_NE(WidgetHooks::CurrentEffectPreparer(), nullptr);

  holder->Destroy();
  // From here on holder and manager point at destroyed objects, so the checks go through the
  // static accessors.
  runner.Step();
  EXPECT_EQ(ParticleManager::sharedParticleManager, nullptr);
  EXPECT_EQ(BattleServices::Current().particles, nullptr);
  EXPECT_EQ(WidgetHooks::CurrentEffectPreparer(), nullptr);
  // Particles() still returns something that can be called; with no manager registered it answers
  // null, so battle code need not test for the service first, only for the node.
  EXPECT_EQ(BattleServices::Particles().Create("ParticlePickMana", {1, 1, 0}), nullptr);
}

TEST_F(ParticleTest, AnUnknownEffectIsNothingAndALogLine) {
  // Has to exist before the calls, as it collects log lines from its creation onwards.
  Log::Capture capture;
  EXPECT_EQ(manager->Create("ParticleNobodyDrew"), nullptr);
  EXPECT_EQ(manager->CreateFresh("ParticleNobodyDrew"), nullptr);
  // A failed lookup must leave no empty entry in the pool.
  EXPECT_TRUE(manager->ParticlePool.empty());
  EXPECT_TRUE(capture.Contains("ParticleNobodyDrew"));
}

TEST_F(ParticleTest, BareEffectsOfASceneLayoutGetTheirEmittersWhenTheSceneLoads) {
  engine.scenes.Register("Scenes/Test", [](Node& root) {
    Node* warning = root.CreateChild("ParticleWarning1");
    auto* effect = warning->Add<ParticleEffect>();
    // The effect's own name wins over its node's name, so ParticleWarning1 can show the
    // ParticleWarningBoss recipe. The second node sets no name and falls back on its own.
    effect->effect = "ParticleWarningBoss";
    effect->loop = true;
    root.CreateChild("ParticleClaim")->Add<ParticleEffect>();  // named by its node
  });
  // The builder above adds no emitters; they must be attached as part of loading, with the recipe
  // chosen by the rule above.
  engine.scenes.LoadSceneNow("Scenes/Test");
  Node* warning = runner.Find("ParticleWarning1");
  Node* claim = runner.Find("ParticleClaim");
  ASSERT_NE(warning, nullptr);
  ASSERT_NE(Emitter(warning), nullptr);
  EXPECT_STREQ(Emitter(warning)->Recipe().name, "ParticleWarningBoss");
  ASSERT_NE(Emitter(claim), nullptr);
  EXPECT_STREQ(Emitter(claim)->Recipe().name, "ParticleClaim");

  warning->Get<ParticleEffect>()->Play();
  // Three seconds without a restart: the effect has to keep spraying because it loops.
  runner.RunFor(3.0f);
  EXPECT_TRUE(Playing(warning));
  EXPECT_GT(Emitter(warning)->LiveCount(), 0);
}

// --- every effect the game plays has a look ------------------------------------

// The names the game's code, its layouts and its widgets play.
const char* const kGameEffects[] = {
    "ParticleAimBotSpawn", "ParticleAngelSpawn", "ParticleBlitzStart", "ParticleBombExplode",
    "ParticleBombSpawn", "ParticleBreezeSpawn", "ParticleBudSpawn", "ParticleBuffAngel",
    "ParticleCastleGetHit", "ParticleCastleLevelUP", "ParticleDead", "ParticleDeimosAbility",
    "ParticleDeimosSpawn", "ParticleDeliveryRobot", "ParticleEarthwormSpawn", "ParticleEquipItem",
    "ParticleEvolve", "ParticleFangsSpawn", "ParticleFireBreathDragonBoss", "ParticleFireDragonSpawn",
    "ParticleFlameboarSpawn", "ParticleFlora", "ParticleFloraSpawn", "ParticleFlowerPotSpawn",
    "ParticleGainAttack", "ParticleGetHit", "ParticleGolemSpawn", "ParticleGrimStalkerAbility",
    "ParticleGrimStalkerSpawn", "ParticleHardshellSpawn", "ParticleLifesteal", "ParticlePhantomSpawn",
    "ParticlePickMana", "ParticleScorpioExplode", "ParticleSnakeletSpawn", "ParticleStagBeetleSpawn",
    "ParticleStar", "ParticleTechRobotSpawn", "ParticleTreantSpawn", "ParticleWinAds", "ProjectileGone",
    // buffs, the boss warning, menu sparkles, the flying currency's tail
    "ParticleBurn", "ParticlePoison", "ParticleSlow", "ParticleBlitz", "ParticleWarningBoss",
    "ParticleClaim", "ParticleButtonCollect", "ParticleCurrencyTrail",
};

TEST_F(ParticleTest, EveryEffectOfTheGameHasARecipeATemplateAndAnEnd) {
  // The texture names a recipe may use, written out here so that a misspelled one fails the test
  // instead of drawing nothing.
  const std::set<std::string> textures = {"Particle/Glow", "Particle/Spark", "Particle/Smoke", "Particle/Star",
                                          "Particle/Ring", "Particle/Flame", "Particle/Snow", "Particle/Leaf",
                                          "Particle/Heart", "Particle/Coin"};
  std::vector<Node*> effects;
  for (const char* name : kGameEffects) {
    const ParticleRecipe* recipe = FindParticleRecipe(name);
    ASSERT_NE(recipe, nullptr) << name;
    EXPECT_TRUE(textures.count(recipe->texture)) << name << " sprays " << recipe->texture;
    // A recipe alone is not enough: Create also needs a template registered under the path derived
    // from the name.
    EXPECT_TRUE(engine.templates.Contains(ParticleTemplatePath(name))) << name;
    // With neither a burst nor a rate an effect would play and spray nothing.
    EXPECT_GT(recipe->burst + recipe->rate, 0) << name;
    Node* effect = manager->Create(name, {0, 0, 0});
    ASSERT_NE(effect, nullptr) << name;
    effects.push_back(effect);
  }
  // The loop above proves that each listed name has a recipe; as the names are distinct, equal
  // counts prove that no recipe is left over. A new effect therefore needs an entry in both
  // places.
  EXPECT_EQ(ParticleRecipes().size(), std::size(kGameEffects)) << "a recipe nobody plays";

  // Checked early, since short effects are over by the second look. SpawnedCount is used because
  // it keeps counting particles that have already died.
  runner.RunFor(0.3f);
  for (Node* effect : effects) EXPECT_GT(Emitter(effect)->SpawnedCount(), 0u) << effect->Name();
  runner.RunFor(3.0f);
  for (Node* effect : effects) {
    const ParticleRecipe& recipe = Emitter(effect)->Recipe();
    if (recipe.loop) {
      EXPECT_TRUE(Playing(effect)) << effect->Name() << " loops until stopped";
      EXPECT_GT(Emitter(effect)->LiveCount(), 0) << effect->Name();
    } else {
      // 0.3 s plus 3 s have passed. Checking the recipe's length first separates a recipe that is
      // simply too long from an effect that fails to stop.
      EXPECT_LE(ParticlePlayLength(recipe), 3.3f) << effect->Name();
      EXPECT_FALSE(Playing(effect)) << effect->Name() << " should have finished";
      EXPECT_EQ(Emitter(effect)->LiveCount(), 0) << effect->Name();
    }
  }
}

// --- the emitter ---------------------------------------------------------------

bool SameParticles(const ParticleEmitter& a, const ParticleEmitter& b) {
  // Compares exactly and in order, without a tolerance. Two empty emitters count as the same, so a
  // caller must also check that there are particles at all.
  if (a.LiveCount() != b.LiveCount()) return false;
  for (int i = 0; i < a.LiveCount(); ++i) {
    const ParticleSprite &p = a.Live()[i], &q = b.Live()[i];
    if (!(p.position == q.position) || p.size != q.size || !(p.colour == q.colour) || p.rotation != q.rotation) {
      return false;
    }
  }
  return true;
}

TEST_F(ParticleTest, EmittersRepeatThemselvesExactlyWithoutTheGamesRandomSource) {
  Random::Seed(42);
  // The state of the shared source is compared again at the end: an emitter that drew from it
  // would change the game's own random results whenever an effect played.
  const uint64_t before = Random::Shared().State();
  Node* a = manager->CreateFresh("ParticleDead");
  Node* b = manager->CreateFresh("ParticleDead");
  // A different effect as a counterexample: without it, emitters that all sprayed one pattern
  // would pass.
  Node* other = manager->CreateFresh("ParticleCastleGetHit");
  a->SetPosition({-3, 0, 0});
  b->SetPosition({5, 1, 0});  // local space: where the effect stands does not matter
  for (int frame = 0; frame < 10; ++frame) {
    runner.Step();
    // Compared after each step, so a failure names the first frame at which the two drift apart.
    ASSERT_TRUE(SameParticles(*Emitter(a), *Emitter(b))) << "frame " << frame;
  }
  EXPECT_GT(Emitter(a)->LiveCount(), 0);
  EXPECT_FALSE(SameParticles(*Emitter(a), *Emitter(other)));

  // The next play of the same effect sprays differently.
  a->Get<ParticleEffect>()->Play();
  runner.Step(3);
  b->Get<ParticleEffect>()->Play();
  b->Get<ParticleEffect>()->Play();
  runner.Step(3);
  EXPECT_FALSE(SameParticles(*Emitter(a), *Emitter(b)));
  EXPECT_EQ(Random::Shared().State(), before);
}

TEST_F(ParticleTest, ParticlesWaitForTheStartDelayThenFadeOverTheirLife) {
  Node* hit = manager->CreateFresh("ParticleGetHit");
  ParticleEmitter* emitter = Emitter(hit);
  emitter->SetStartDelay(0.5f);
  // Started again because CreateFresh has already begun a play without the delay; the new value
  // applies to this one.
  hit->Get<ParticleEffect>()->Play();
  runner.RunFor(0.45f);
  EXPECT_EQ(emitter->SpawnedCount(), 0u);
  // About 0.55 s in total, just past the 0.5 s delay, so the first particles are caught shortly
  // after birth, while alpha and size still have room to fall.
  runner.RunFor(0.1f);
  ASSERT_GT(emitter->LiveCount(), 0);
  const float alpha = emitter->Live()[0].colour.a, size = emitter->Live()[0].size;
  runner.Step(3);
  ASSERT_GT(emitter->LiveCount(), 0);
  EXPECT_LT(emitter->Live()[0].colour.a, alpha);
  EXPECT_LT(emitter->Live()[0].size, size) << "hit sparks shrink";
  EXPECT_TRUE(Playing(hit));
  runner.RunFor(0.5f);
  EXPECT_FALSE(Playing(hit));
}

TEST_F(ParticleTest, StoppingEndsTheEmissionAndTheLiveParticlesFadeOut) {
  Node* breath = manager->CreateFresh("ParticleFireBreathDragonBoss");
  // Time for the spray to settle, with births and deaths both under way, before its count is
  // judged.
  runner.RunFor(2.0f);
  ParticleEmitter* emitter = Emitter(breath);
  EXPECT_TRUE(emitter->IsEmitting());
  EXPECT_GT(emitter->LiveCount(), 20);
  // The count must stay within the emitter's fixed capacity even when an effect sprays without a
  // pause.
  EXPECT_LE(emitter->LiveCount(), ParticleEmitter::kCapacity);
  breath->Get<ParticleEffect>()->Stop();
  // The step comes before the reading so that the baseline is taken once the stop has taken
  // effect.
  runner.Step();
  const uint32_t spawned = emitter->SpawnedCount();
  // Stopping must not clear what is already in the air; that would make the flames vanish in one
  // frame.
  EXPECT_GT(emitter->LiveCount(), 0);
  runner.RunFor(1.0f);
  // An unchanged total shows that no particle was born during the fade, which a zero live count
  // alone would not.
  EXPECT_EQ(emitter->SpawnedCount(), spawned);
  EXPECT_EQ(emitter->LiveCount(), 0);
}

TEST_F(ParticleTest, TrailsStayBehindInTheWorldWhileSpraysFollowTheirNode) {
  Node* trail = manager->CreateFresh("ParticleCurrencyTrail");
  Node* spray = manager->CreateFresh("ParticleBurn");
  EXPECT_EQ(Emitter(trail)->Space(), ParticleSpace::World);
  EXPECT_EQ(Emitter(spray)->Space(), ParticleSpace::Local);
  trail->SetPosition({0, 0, 0});
  runner.Step(3);
  ASSERT_GT(Emitter(trail)->LiveCount(), 0);
  const Vec3 early = Emitter(trail)->Live()[0].position;
  // The spread around the origin is under 50, small against the jump of 500 below, so old and new
  // particles cannot be confused.
  EXPECT_LT(early.Length(), 50.0f);
  trail->SetPosition({500, 0, 0});
  runner.Step();
  // The node now stands at x = 500. Positions that followed it would put this particle near 500
  // instead of below 100.
  EXPECT_LT(Emitter(trail)->Live()[0].position.x, 100.0f) << "the first ones stay where they were born";
  // Relies on Live() keeping birth order, oldest first and newest last. Particles born after the
  // jump must start around the node's new place.
  const ParticleSprite& newest = Emitter(trail)->Live()[Emitter(trail)->LiveCount() - 1];
  EXPECT_GT(newest.position.x, 400.0f);
}

TEST(ParticleEmitterTest, AFullEmitterDropsParticles) {
  Engine engine;
  HeadlessRunner runner(engine);
  // The burst has to exceed kCapacity for the test to mean anything, so it must grow if the
  // capacity does. A life of 1 s outlasts the single step, so the count is held down by the limit
  // and not by deaths.
  ParticleRecipe flood{.name = "Flood", .burst = 500, .duration = 0.05f, .lifetime = 1};
  Node* node = engine.tree.SceneRoot()->CreateChild("Flood");
  // The effect is already playing when the emitter is added, so the emitter has to pick up a
  // running play.
  node->Add<ParticleEffect>()->Play();
  auto* emitter = node->Add<ParticleEmitter>(&flood);
  runner.Step();
  EXPECT_EQ(emitter->LiveCount(), ParticleEmitter::kCapacity);
}

TEST_F(ParticleTest, WarmEffectsAllocateNothing) {
  const char* const names[] = {"ParticleGetHit", "ParticleDead", "ParticlePickMana", "ProjectileGone",
                               "ParticleStar"};
  // A looping effect outside the pool runs through the whole measurement, so steady emission is
  // covered without changing the pool's size.
  Node* breath = manager->CreateFresh("ParticleFireBreathDragonBoss");
  int frame = 0;
  auto busyFrame = [&] {
    // Every frame a hit, and now and then a death, a pick-up, a shot and a star.
    manager->Create(names[0], {static_cast<float>(frame % 7), 0, 0});
    // Every third frame adds one of the other four names in turn: frame 0 picks index 1, frame 3
    // index 2, frame 6 index 3, frame 9 index 4, and frame 12 index 1 again.
    if (frame % 3 == 0) manager->Create(names[1 + (frame / 3) % 4], {0, 1, 0});
    ++frame;
    runner.Step();
  };
  // The warm-up lets the pool reach the number of effects that overlap in this pattern. The
  // pattern repeats every 12 frames, so the measured part asks for nothing new.
  for (int i = 0; i < 90; ++i) busyFrame();
  const size_t pooled = manager->ParticlePool.size();
  allocations = 0;
  // Counting covers the loop alone. The checks stay outside it, since the test library may
  // allocate on its own.
  counting = true;
  for (int i = 0; i < 120; ++i) busyFrame();
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
  // An unchanged pool shows that the frames ran on reused effects.
  EXPECT_EQ(manager->ParticlePool.size(), pooled);
  // Confirms that the looping effect was really spraying, so the zero above was not reached by
  // idling.
  EXPECT_GT(Emitter(breath)->LiveCount(), 0);
}

}  // namespace
