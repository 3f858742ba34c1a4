#pragma once
// A lane for unit, castle, projectile and pick-up tests: the combat fixture's
// engine and recording fakes, plus a battle controller that is not set up
// as a scene (no clock, no mana accrual, no enemy driver) but is playing, a
// list of combatants, and templates for the projectiles and pick-ups the
// units ask the controller for. Units and castles are built by hand with a
// collision box and an animation controller, the way the battle templates
// build them.
#include "battle/CombatFixture.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabBase.h"
#include "battle/PrefabItemDrop.h"
#include "battle/PrefabMonsterBattle.h"
#include "battle/PrefabProjectile.h"
#include "rules/Monster.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace unit_test {

using combat_test::CombatFixture;

struct RecordingSound : ISoundService {
  struct Played {
    std::string name;
    double time;
  };
  std::vector<Played> played;
  void playAudio(std::string_view name, float, float, float) override {
    double now = Engine::Shared() ? Engine::Shared()->time.RunningTime() : 0;
    played.push_back({std::string(name), now});
  }
  int Count(std::string_view name) const {
    int n = 0;
    for (const auto& p : played) n += p.name == name ? 1 : 0;
    return n;
  }
  std::vector<double> TimesOf(std::string_view name) const {
    std::vector<double> times;
    for (const auto& p : played) {
      if (p.name == name) times.push_back(p.time);
    }
    return times;
  }
};

struct RecordingQuests : IQuestService {
  std::vector<std::pair<enumQuestObjective, int>> steps;
  void IncrementQuestProgress(enumQuestObjective objective, int number, std::string_view) override {
    steps.emplace_back(objective, number);
  }
  int Total(enumQuestObjective objective) const {
    int n = 0;
    for (const auto& [o, count] : steps) n += o == objective ? count : 0;
    return n;
  }
};

// The walking, reach and timing figures of a test monster.
struct Stats {
  float hp = 1000;
  float atk = 40;
  float range = 1;  // below 2: melee
  float move = 10;
  float aspd = 1.5f;
  float luck = 0;
};

class UnitFixture : public CombatFixture {
 protected:
  std::unique_ptr<EngineBattle> battle;
  RecordingSound sound;
  RecordingQuests quests;
  int nextUid = 0;

  void SetUp() override {
    CombatFixture::SetUp();
    BattleServices::Current().sound = &sound;
    BattleServices::Current().quests = &quests;
    // A controller without a scene: its lists and flags are all the units
    // read from it.
    battle = std::make_unique<EngineBattle>();
    EngineBattle::SharedEngineBattle = battle.get();
    battle->HolderUnit = holder;
    battle->IsPlaying = true;
    for (const char* name : {"FireDragonProjectile", "BudProjectile", "BreezeProjectile", "BaseProjectile1"}) {
      RegisterProjectile(name);
    }
    RegisterDrop("Drop15Mana", 15);
    RegisterDrop("Drop20Mana", 20);
    RegisterDrop("Drop25Mana", 25);
  }

  void TearDown() override {
    EngineBattle::SharedEngineBattle = nullptr;
    battle.reset();
    CombatFixture::TearDown();
  }

  void RegisterProjectile(std::string name, float speed = 50) {
    engine.templates.Register("Battle/PrefabProjectile/" + name, [name, speed] {
      auto node = std::make_unique<Node>(name);
      node->Add<PrefabProjectile>()->speed = speed;
      return node;
    });
  }
  void RegisterDrop(std::string name, int amount) {
    engine.templates.Register("Battle/PrefabUI/" + name, [name, amount] {
      auto node = std::make_unique<Node>(name);
      node->Add<Collider>()->SetBox({0, 0.5f, 0}, {1, 1, 1});
      auto* drop = node->Add<PrefabItemDrop>();
      drop->ItemAmount = amount;
      drop->ItemDropType = 0;
      return node;
    });
  }

  // A monster of a kind with exactly these figures at level 1, no tags, no
  // ability, wearing nothing.
  static std::unique_ptr<_Monster> Mon(Stats s = {}, std::string_view kind = "Fire Dragon") {
    auto monster = MakeMonster(kind, s.atk, s.luck);
    monster->hp = s.hp;
    monster->growthhp = 0;
    monster->range = s.range;
    monster->move = s.move;
    monster->aspd = s.aspd;
    monster->ArrayTags.clear();
    monster->ability.clear();
    monster->OffsetAttackImpact = 0;
    monster->OffsetDelaySpawn = 0;
    monster->sfxAttack = "SfxHit";
    monster->sfxAttackImpact.clear();
    return monster;
  }

  // An empty unit body on the lane, listed with the controller, not started.
  PrefabMonsterBattle& Body(std::string_view name, Vec3 at) {
    Node* node = MakeNode(name, at);
    auto* animator = node->Add<Animator>();
    animator->DefineBool("Moving");
    for (const char* trigger : {"UseAbility", "Attack", "Dead", "Win", "Idle", "BossSpawn", "BossAttack"}) {
      animator->DefineTrigger(trigger);
    }
    auto* unit = node->Add<PrefabMonsterBattle>();
    battle->ArrayDamageable.push_back(unit);
    return *unit;
  }

  // A started unit (entering: it acts after its entrance time).
  PrefabMonsterBattle& Spawn(std::unique_ptr<_Monster> monster, int side, Vec3 at) {
    std::string name = monster->prefabName + " " + std::to_string(side) + " | " + std::to_string(nextUid);
    PrefabMonsterBattle& unit = Body(name, at);
    unit.uid = nextUid++;
    unit.Ctr(std::move(monster), side);
    return unit;
  }
  // A started unit that takes part at once.
  PrefabMonsterBattle& Fighter(std::unique_ptr<_Monster> monster, int side, Vec3 at) {
    PrefabMonsterBattle& unit = Spawn(std::move(monster), side, at);
    unit.CancelInvoke("StartAction");
    unit.StartAction();
    return unit;
  }

  // A castle with a 2 x 4 x 4 box, taking part at once.
  PrefabBase& Castle(int side, int hp = 1000, int dmg = 30) {
    return CastleAt(side, {side == 0 ? -9.5f : 9.5f, 0, 0}, hp, dmg);
  }
  PrefabBase& CastleAt(int side, Vec3 at, int hp = 1000, int dmg = 30) {
    Node* node = holder->CreateChild(side == 0 ? "PlayerCastle" : "EnemyCastle");
    node->SetLocalPosition(at);
    node->Add<Collider>()->SetBox({0, 2, 0}, {2, 4, 4});
    auto* base = node->Add<PrefabBase>();
    base->CtrBase(side, hp, dmg);
    base->IsActive = true;
    battle->ArrayDamageable.push_back(base);
    return *base;
  }

  double Now() const { return engine.time.RunningTime(); }
  double TimeUntil(const Behaviour& owner, std::string_view name) const {
    return engine.scheduler.TimeUntil(&owner, name);
  }
  // Steps frames until cond holds or the time runs out; true when it held.
  template <typename Cond>
  bool RunUntil(Cond cond, double maxSeconds) {
    int frames = static_cast<int>(maxSeconds / Time::kFixedStep + 0.5);
    for (int i = 0; i < frames; ++i) {
      if (cond()) return true;
      engine.Step(Time::kFixedStep);
    }
    return cond();
  }

  std::vector<PrefabProjectile*> ActiveShots() const {
    std::vector<PrefabProjectile*> shots;
    for (PrefabProjectile* p : battle->ArrayProjectile) {
      if (p->GetNode()->ActiveSelf()) shots.push_back(p);
    }
    return shots;
  }
  std::vector<PrefabItemDrop*> ActiveDrops() const {
    std::vector<PrefabItemDrop*> drops;
    for (PrefabItemDrop* d : battle->ArrayPrefabItemDrop) {
      if (d->GetNode()->ActiveSelf()) drops.push_back(d);
    }
    return drops;
  }
};

}  // namespace unit_test
