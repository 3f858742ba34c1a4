// Once its pools are warm, a busy battle frame touches the heap not once:
// two crowds trading blows and shots, numbers and bars, hit effects, deaths,
// bodies taken away, pick-ups dropped and taken. Fresh units sent in to
// replace the fallen come from the unit pool, spawn effects and all, and cost
// nothing beyond the private copy of their monster record. This file replaces the global
// operator new of the test program with a counting one (forwarding to
// malloc), so it sees every allocation.
#include "battle/BattleHarness.h"
#include "battle/BattleServices.h"
#include "battle/Buffs.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabBase.h"
#include "battle/PrefabItemDrop.h"
#include "battle/PrefabMonsterBattle.h"
#include "battle/PrefabProjectile.h"
#include "platform/Node.h"
#include "platform/Prefs.h"
#include "platform/headless/HeadlessRunner.h"
#include "profile/ManagerList.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"
#include "services/ParticleManager.h"
#include "support/CountingAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <new>
#include <vector>

using counted_heap::allocations;
using counted_heap::counting;

namespace {

constexpr int kUnitsPerSide = 24;
constexpr int kPlentyOfHP = 100'000'000;

// What the frames did.
struct Tally : IBattleTrace {
  long hits = 0;
  long deaths = 0;
  long spawns = 0;
  long drops = 0;
  void OnHit(const Hit& hit) override { hits += !hit.miss; }
  void OnDeath(const Damageable& unit) override { deaths += !unit.IsBase; }
  void OnSpawn(const PrefabMonsterBattle&) override { ++spawns; }
  void OnDrop(const Damageable&, std::string_view) override { ++drops; }
};

// The game's own particle manager (pooled hit, death and pick-up effects)
// while it lives, the previous binding back afterwards.
struct ParticlesBound {
  ManagerFactory particles = GetManagerFactory(ManagerSlot::Particle);
  NodeManagerInstaller particlesNode = GetNodeManagerInstaller(ManagerSlot::Particle);
  ParticlesBound() { BindParticleManager(); }
  ~ParticlesBound() {
    if (particlesNode) {
      BindNodeManager(ManagerSlot::Particle, particlesNode);
    } else {
      BindManager(ManagerSlot::Particle, particles);
    }
  }
};

class BattleAllocationTest : public ::testing::Test {
 protected:
  void Start() {
    particles.emplace();
    Prefs::Open("");
    BattleServices::Current().trace = &tally;
    BattleOptions options;
    options.stage = "1-10";
    options.seed = 9;
    options.policy = BattlePolicy::None;  // the test plays: it refills the crowds
    harness = std::make_unique<BattleHarness>(options);
    ASSERT_TRUE(harness->SetUp()) << harness->Result().error;
    harness->Step(31);
    battle = harness->Battle();
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(battle->IsPlaying);
    // The crowds are the test's own: the stage sends nobody, danger time
    // never comes and the bases stand.
    battle->CancelInvoke("AISpawnMonster");
    battle->CancelInvoke("AIFuncCaller");
    battle->BattleTimer = 1 << 30;
    for (PrefabBase* base : {battle->PlayerBase, battle->EnemyBase}) base->IncreaseMaxHP(kPlentyOfHP);

    // Shooters (one with volleys, one with bouncing shots), fighters, a
    // life stealer and a poisoner: enough variety for every pool.
    for (const char* kind : {"Breeze", "Bud", "Gust", "Fire Dragon", "Earth Golem", "Fangs", "Snakelet", "Spison"}) {
      std::unique_ptr<_Monster> monster = CreateMonster(kind);
      ASSERT_NE(monster, nullptr) << kind;
      monster->level = 4;
      kinds.push_back(std::move(monster));
    }
    // A pool of every kind deep enough for the crowds: sent in, poisoned and
    // burnt (a unit's first damage over time adds its debuff and effect),
    // felled at once, their bodies taken away.
    for (int round = 0; round < 14; ++round) {
      for (const auto& monster : kinds) {
        PrefabMonsterBattle* unit = battle->SpawnUnit(*monster, round % 2);
        ASSERT_NE(unit, nullptr);
        ApplyPoison(*unit, 1);
        ApplyBurn(*unit, 1);
        unit->KillUnit();
      }
    }
    harness->Runner().Step(3 * 30);
    // The effect pools a few deep for kinds the crowds may first need late
    // (a castle is hit only once a crowd has thinned).
    for (const char* effect : {"ParticleCastleGetHit", "ParticleGetHit", "ParticleDead", "ParticlePickMana",
                               "ProjectileGone", "ParticleLifesteal"}) {
      for (int i = 0; i < 12; ++i) BattleServices::Particles().Create(effect, Vec3{0, 0, 0});
    }
    slots.reserve(2 * kUnitsPerSide);
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < kUnitsPerSide; ++i) slots.push_back({side, (i + side * 3) % static_cast<int>(kinds.size())});
    }
    // Long enough for every kind to have fallen and come back a few times,
    // so the shot, number, bar, effect and pick-up pools have all grown.
    for (int i = 0; i < 30 * 120; ++i) Frame();
    ASSERT_TRUE(battle->IsPlaying);
  }

  void TearDown() override {
    harness.reset();
    particles.reset();
    BattleServices::Current().trace = nullptr;
  }

  // Counting from here; the counter itself is checked first.
  void StartCounting() {
    allocations = 0;
    counting = true;
    ::operator delete(::operator new(16));
    ASSERT_EQ(allocations.load(), 1);
    allocations = 0;
  }
  long StopCounting() {
    counting = false;
    return allocations.load();
  }

  // A frame: fallen units are replaced (the next kind of the list, from the
  // unit pool) unless `refill` is off, pick-ups on the field are taken, then
  // the engine steps.
  void Frame(bool refill = true) {
    for (Slot& slot : slots) {
      if (!refill) break;
      if (slot.unit && (slot.unit->IsAlive() || slot.unit->GetNode()->ActiveSelf())) continue;
      slot.kind = (slot.kind + 1) % static_cast<int>(kinds.size());
      slot.unit = battle->SpawnUnit(*kinds[slot.kind], slot.side);
      ++sentIn[slot.kind];
    }
    for (PrefabItemDrop* drop : battle->ArrayPrefabItemDrop) {
      if (drop->GetNode()->ActiveSelf() && drop->GetNode()->LocalScale().x >= 1.0f) drop->PickUp();
    }
    harness->Runner().Step();
  }

  struct Slot {
    int side = 0;
    int kind = 0;
    PrefabMonsterBattle* unit = nullptr;
  };

  std::optional<ParticlesBound> particles;
  Tally tally;
  std::vector<long> sentIn = std::vector<long>(16, 0);
  std::unique_ptr<BattleHarness> harness;
  EngineBattle* battle = nullptr;
  std::vector<std::unique_ptr<_Monster>> kinds;
  std::vector<Slot> slots;
};

TEST_F(BattleAllocationTest, BusyFramesAllocateNothingOnceWarm) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const Tally before = tally;
  StartCounting();
  for (int i = 0; i < 30 * 20; ++i) Frame(/*refill=*/false);
  EXPECT_EQ(StopCounting(), 0);

  // The frames did what a busy battle does.
  EXPECT_GT(tally.hits - before.hits, 50);
  EXPECT_GT(tally.deaths - before.deaths, 10);
  EXPECT_GT(tally.drops - before.drops, 0);
}

TEST_F(BattleAllocationTest, RespawnsFromThePoolCostOnlyTheMonsterRecord) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // What the private copy of each kind's record costs on its own.
  std::vector<long> recordCost;
  for (const auto& monster : kinds) {
    StartCounting();
    std::unique_ptr<_Monster> copy = monster->Clone();
    copy->ResetVariable();
    recordCost.push_back(StopCounting());
  }

  std::fill(sentIn.begin(), sentIn.end(), 0);
  const Tally before = tally;
  StartCounting();
  for (int i = 0; i < 30 * 30; ++i) Frame(/*refill=*/true);
  const long counted = StopCounting();

  long expected = 0;
  long respawns = 0;
  for (size_t k = 0; k < kinds.size(); ++k) {
    expected += sentIn[k] * recordCost[k];
    respawns += sentIn[k];
  }
  EXPECT_EQ(counted, expected) << respawns << " respawns";
  EXPECT_GT(respawns, 20);
  EXPECT_GT(tally.deaths - before.deaths, 20);
  EXPECT_GT(tally.hits - before.hits, 200);
}

}  // namespace
