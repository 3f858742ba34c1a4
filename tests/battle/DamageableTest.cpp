/*
 * Checks how a blow becomes lost hit points and what follows from it: elements, criticals,
 * abilities, items, evasion, healing, death and engagement. A typical test builds monsters, turns
 * them into units on side 0 or 1, sets public fields such as CriticalHitAttack or EvasionChance,
 * and calls TakeDamage on the victim with either an attacker or a plain amount. The outcome is
 * read from three places: the units' own fields, the floating numbers kept by overlay, and the
 * records in trace. The expected figures are worked out from an attack of 40 against 500 hit
 * points in most damage tests, so changing the helpers' defaults shifts many of them at once.
 */
#include "battle/Buffs.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabBase.h"
#include "campaign/Stage.h"
#include "platform/Layers.h"
#include "rules/Monster.h"

#include "battle/CombatFixture.h"

namespace combat_test {
namespace {

using E = enumElement;

// Both helpers return a monster that no unit owns yet, so a test can still change luck, range or
// items before handing it to Unit. Values derived from items are filled in when the unit is made,
// so items have to be worn before that.
class DamageableTest : public CombatFixture {
 protected:
  // An attacker of one or two elements with attack 40 and no luck.
  std::unique_ptr<_Monster> Attacker(std::vector<E> elements, float atk = 40) {
    auto monster = MakeMonster("Fire Dragon", atk);
    monster->element = std::move(elements);
    return monster;
  }
  // A sturdy defender of the given elements (no luck, no items).
  std::unique_ptr<_Monster> Defender(std::vector<E> elements, float hp = 500) {
    auto monster = MakeMonster("Fire Dragon", 1);
    monster->element = std::move(elements);
    monster->hp = hp;
    // Zero growth keeps the started unit's hit points equal to hp, which is what lets the tests
    // compute damage as 500 minus ThisHP.
    monster->growthhp = 0;
    return monster;
  }
};

// --- the attack's figure -------------------------------------------------------

TEST_F(DamageableTest, AttackFiguresFromElementsCriticalsAndMultipliers) {
  // One row holds the inputs and every visible trace of the blow: hit points lost, the tags
  // recorded, and the text and type of the floating number.
  struct Case {
    const char* what;
    std::vector<E> attacker, defender;
    float multiplier;
    bool criticalCharge;
    int damage;
    const char* tags;
    const char* number;
    EnumTextType type;
  };
  // Bonuses are added into one factor, not multiplied together. An elemental advantage adds 0.5
  // and a critical adds 0.8, so fire on nature with a critical gives 40 x (1 + 0.5 + 0.8) = 92,
  // where chained factors would give 108. The multiplier joins the same sum: -0.5 leaves 40 x 0.5
  // = 20. Tags are appended without a separator, and a critical adds "!" to the number but leaves
  // its type alone.
  const Case cases[] = {
      {"fire on nature", {E::Fire}, {E::Nature}, 0, false, 60, "ElementWeak", "60", EnumTextType::DamageWeakness},
      {"the same as a critical", {E::Fire}, {E::Nature}, 0, true, 92, "ElementWeakcritical", "92!",
       EnumTextType::DamageWeakness},
      {"second shot of a volley", {E::Fire}, {E::Electric}, -0.5f, false, 20, "", "20", EnumTextType::Damage},
      {"a plain critical", {E::Fire}, {E::Electric}, 0, true, 72, "critical", "72!", EnumTextType::Damage},
      // Fire beats nature and water beats fire; fire on fire and water on
      // nature give nothing: two bonuses.
      {"two elements against two", {E::Fire, E::Water}, {E::Nature, E::Fire}, 0, false, 80,
       "ElementWeakElementWeak", "80", EnumTextType::DamageWeakness},
      {"no advantage", {E::Electric}, {E::Nature}, 0, false, 40, "", "40", EnumTextType::Damage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Hits of the previous row must go, because the row below expects exactly one record and reads
    // it at index 0.
    trace.hits.clear();
    Damageable& attacker = Unit(Attacker(c.attacker), 0, {-1, 0, 0});
    Damageable& defender = Unit(Defender(c.defender), 1, {1, 0, 0});
    // A charge forces the critical, so these rows do not depend on a luck roll.
    attacker.CriticalHitAttack = c.criticalCharge ? 1 : 0;

    defender.TakeDamage(&attacker, c.multiplier, DamageSource::Projectile);

    EXPECT_EQ(defender.ThisHP, 500 - c.damage);
    ASSERT_NE(overlay.Last(), nullptr);
    EXPECT_EQ(overlay.Last()->text, c.number);
    EXPECT_EQ(overlay.Last()->type, c.type);
    EXPECT_EQ(overlay.Last()->at, defender.GetNode()->LocalPosition());
    ASSERT_EQ(trace.hits.size(), 1u);
    const auto& hit = trace.hits[0];
    EXPECT_EQ(hit.source, DamageSource::Projectile);
    EXPECT_EQ(hit.attacker, &attacker);
    EXPECT_EQ(hit.defender, &defender);
    // With no defences in play, raw and final damage agree; the tests on defences and evasion
    // further down show them apart.
    EXPECT_EQ(hit.raw, c.damage);
    EXPECT_EQ(hit.damage, c.damage);
    EXPECT_EQ(hit.tags, c.tags);
    EXPECT_FALSE(hit.miss);
    EXPECT_EQ(hit.hpBefore, 500);
    EXPECT_EQ(hit.hpAfter, 500 - c.damage);
  }
}

TEST_F(DamageableTest, LuckDifferenceGivesHalfItsValueAsCriticalChance) {
  struct Case {
    float attackerLuck, defenderLuck;
    bool charge;
    int roll;
    bool critical;
  };
  // The chance is half the luck difference with the fraction dropped, and a roll must be below it.
  // A difference of 3 gives 1.5, cut to 1, so a roll of 0 is critical and a roll of 1 is not; a
  // difference of 30 gives 15, so 14 passes and 15 fails.
  const Case cases[] = {
      {11, 10, false, 0, false},  // a difference of 1 gives 0 %
      {13, 10, false, 0, true},   // 3 gives 1 %: only a roll of 0
      {13, 10, false, 1, false},
      {40, 10, false, 14, true},  // 30 gives 15 %
      {40, 10, false, 15, false},
      {10, 13, false, 0, false},  // a luckier defender is never hit critically
      {10, 50, true, 99, true},   // ... unless a charge is used
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.attackerLuck << " vs " << c.defenderLuck << " roll " << c.roll);
    // Electric against electric carries no elemental bonus, which leaves only two possible
    // results: 40 for a normal blow and 72 for a critical.
    auto attackerMonster = Attacker({E::Electric});
    attackerMonster->luck = c.attackerLuck;
    auto defenderMonster = Defender({E::Electric});
    defenderMonster->luck = c.defenderLuck;
    Damageable& attacker = Unit(std::move(attackerMonster), 0);
    Damageable& defender = Unit(std::move(defenderMonster), 1);
    attacker.CriticalHitAttack = c.charge ? 1 : 0;
    SeedRolls({RollIs(c.roll)});

    defender.TakeDamage(&attacker);

    EXPECT_EQ(defender.ThisHP, 500 - (c.critical ? 72 : 40));
    // In the charged row this shows the charge being spent; in the others it shows that a critical
    // won by luck does not push the count below zero.
    EXPECT_EQ(attacker.CriticalHitAttack, 0);
  }
}

TEST_F(DamageableTest, IncreaseIncomingDamageCountsWholeHundredsPerItem) {
  struct Case {
    std::vector<float> stats;
    int damage;
  };
  // Each item's stat is divided by 100 and cut to a whole number before the items are added up.
  // Two items of 50 therefore give nothing, while 100 and 199 count one each: 40 x (1 + 1 + 1) =
  // 120. Summing the stats first would wrongly turn {50, 50} into 80.
  const Case cases[] = {
      {{100}, 80}, {{50}, 40}, {{50, 50}, 40}, {{250}, 120}, {{100, 199}, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stats.size());
    auto defenderMonster = Defender({E::Electric});
    for (float stat : c.stats) Wear(*defenderMonster, MakeItem({{EnumItemStats::IncreaseIncomingDamage, stat}}));
    Damageable& attacker = Unit(Attacker({E::Electric}), 0);
    Damageable& defender = Unit(std::move(defenderMonster), 1);
    defender.TakeDamage(&attacker);
    EXPECT_EQ(500 - defender.ThisHP, c.damage);
  }
}

TEST_F(DamageableTest, AttackBuffAddsToTheBlowBeforeTheMultiplier) {
  Damageable& attacker = Unit(Attacker({E::Fire}), 0);
  Damageable& defender = Unit(Defender({E::Nature}), 1);
  // Set after the unit exists, because filling the modifiers from items resets AttackBuff to zero.
  // Adding the buff after the multiplier would give 70 instead of 75.
  attacker.AttackBuff = 10;
  defender.TakeDamage(&attacker);
  EXPECT_EQ(500 - defender.ThisHP, 75);  // (40 + 10) x 1.5
}

TEST_F(DamageableTest, AFactorOfZeroOrLessShowsZeroAndStillPoisons) {
  // The multiplier is added to a base factor of 1, so -1 gives exactly 0 and -2 gives -1. Both
  // have to end as 0 damage, not as healing.
  for (float multiplier : {-1.0f, -2.0f}) {
    SCOPED_TRACE(multiplier);
    auto attackerMonster = MakeMonster("Spison", 40);  // fires on dealing damage
    attackerMonster->element = {E::Electric};
    Wear(*attackerMonster, MakeItem({{EnumItemStats::PoisonAttack, 3}}));
    int abilityCalls = 0;
    Damageable* abilityUnit = nullptr;
    // The hook stands in for the ability and records which unit it was given: the target of the
    // blow, not the monster that owns the ability.
    SetAbilityTriggerHook("Spison", [&](_Monster&, Damageable* unit, std::string_view) {
      ++abilityCalls;
      abilityUnit = unit;
    });
    Damageable& attacker = Unit(std::move(attackerMonster), 0);
    Damageable& defender = Unit(Defender({E::Electric}), 1);

    defender.TakeDamage(&attacker, multiplier);

    EXPECT_EQ(defender.ThisHP, 500);
    ASSERT_NE(overlay.Last(), nullptr);
    EXPECT_EQ(overlay.Last()->text, "0");
    EXPECT_EQ(abilityCalls, 1);
    EXPECT_EQ(abilityUnit, &defender);
    // A blow for 0 still counts as a hit that landed, so the item's poison of 3 is applied
    // although no hit points were lost.
    auto* poison = defender.GetNode()->Get<PoisonDebuff>();
    ASSERT_NE(poison, nullptr);
    EXPECT_TRUE(poison->IsActive);
    EXPECT_EQ(poison->PoisonDebuffDamage, 3);
  }
}

// --- ability rules -------------------------------------------------------------

TEST_F(DamageableTest, TechRobotHitsBasesHarderAsAWeakness) {
  auto robot = MakeMonster("Tech Robot", 40);
  // An ability number of 50 means 50 % more: 40 x 1.5 = 60. Growth is zeroed so the figure stays
  // at 50.
  robot->abilityNumber = 50;
  robot->abilityGrowth = 0;
  robot->element = {E::Electric};
  Damageable& attacker = Unit(std::move(robot), 0);
  Damageable& castle = Base(1, 1000, {9.5f, 0, 0});

  castle.TakeDamage(&attacker);

  EXPECT_EQ(castle.ThisHP, 1000 - 60);
  ASSERT_NE(overlay.Last(), nullptr);
  EXPECT_EQ(overlay.Last()->text, "60");
  // The ability borrows the look of an elemental advantage, although the castle was given no
  // element here.
  EXPECT_EQ(overlay.Last()->type, EnumTextType::DamageWeakness);
  // Bases have their own hit effect, and it replaces the one used for units instead of being added
  // to it.
  EXPECT_EQ(particles.Count("ParticleCastleGetHit"), 1);
  EXPECT_EQ(particles.Count("ParticleGetHit"), 0);

  // Against a monster the ability gives nothing.
  auto robot2 = MakeMonster("Tech Robot", 40);
  robot2->abilityNumber = 50;
  robot2->element = {E::Electric};
  Damageable& attacker2 = Unit(std::move(robot2), 0);
  Damageable& unit = Unit(Defender({E::Electric}), 1);
  unit.TakeDamage(&attacker2);
  EXPECT_EQ(unit.ThisHP, 500 - 40);
}

TEST_F(DamageableTest, GhostDodgesRangedAttacksOnlyAndKeepsTheCriticalCharge) {
  // The two ranges sit on either side of the border: below 2 counts as melee and cannot be dodged
  // by this ability, while exactly 2 is already ranged.
  for (float range : {1.5f, 2.0f}) {
    SCOPED_TRACE(range);
    trace.hits.clear();
    auto shooter = Attacker({E::Electric});
    shooter->range = range;
    Wear(*shooter, MakeItem({{EnumItemStats::PoisonAttack, 2}}));
    auto ghost = MakeMonster("Ghost", 1);
    ghost->abilityNumber = 100;  // every roll is below it
    ghost->abilityGrowth = 0;
    ghost->hp = 500;
    ghost->growthhp = 0;
    ghost->element = {E::Electric};
    Damageable& attacker = Unit(std::move(shooter), 0);
    Damageable& defender = Unit(std::move(ghost), 1);
    // The charge reveals the order of steps. The dodge is decided before the critical, so a dodged
    // shot leaves the charge at 1, while the melee blow spends it for 72.
    attacker.CriticalHitAttack = 1;

    defender.TakeDamage(&attacker);

    const bool melee = range < 2;
    ASSERT_EQ(trace.hits.size(), 1u);
    if (melee) {
      EXPECT_EQ(defender.ThisHP, 500 - 72);
      EXPECT_EQ(attacker.CriticalHitAttack, 0);
    } else {
      EXPECT_EQ(defender.ThisHP, 500);
      EXPECT_EQ(attacker.CriticalHitAttack, 1);
      EXPECT_TRUE(trace.hits[0].miss);
      EXPECT_EQ(overlay.Last()->text, "MISS");
      EXPECT_EQ(overlay.Last()->type, EnumTextType::Miss);
      // No on-hit effect either.
      EXPECT_EQ(defender.GetNode()->Get<PoisonDebuff>(), nullptr);
    }
  }
}

// Contrast with the ghost's dodge: evasion is checked only after the figure has been worked out.
// The charge is gone, raw still records the critical 72, final damage is 0, and the poison lands
// despite the miss.
TEST_F(DamageableTest, EvasionSpendsTheChargeAndLetsOnHitEffectsRun) {
  auto striker = Attacker({E::Electric});
  Wear(*striker, MakeItem({{EnumItemStats::PoisonAttack, 2}}));
  Damageable& attacker = Unit(std::move(striker), 0);
  Damageable& defender = Unit(Defender({E::Electric}), 1);
  attacker.CriticalHitAttack = 1;
  // A chance of 100 makes the miss certain whatever is rolled.
  defender.EvasionChance = 100;

  defender.TakeDamage(&attacker);

  EXPECT_EQ(defender.ThisHP, 500);
  EXPECT_EQ(attacker.CriticalHitAttack, 0);
  EXPECT_EQ(overlay.Last()->text, "MISS");
  ASSERT_EQ(trace.hits.size(), 1u);
  EXPECT_TRUE(trace.hits[0].miss);
  EXPECT_EQ(trace.hits[0].raw, 72);
  EXPECT_EQ(trace.hits[0].damage, 0);
  ASSERT_NE(defender.GetNode()->Get<PoisonDebuff>(), nullptr);
  EXPECT_TRUE(defender.GetNode()->Get<PoisonDebuff>()->IsActive);
}

TEST_F(DamageableTest, SnakeletStrikesHarderAtBurningOrPoisonedTargets) {
  struct Case {
    const char* what;
    std::function<void(Damageable&)> prepare;
    int damage;
  };
  // Either affliction raises the blow by the ability's 50 %, from 40 to 60. Nothing advances time
  // between applying it and striking, so no tick mixes into the measured loss. The last row checks
  // that a burn which has ended no longer counts.
  const Case cases[] = {
      {"healthy", [](Damageable&) {}, 40},
      {"burning", [](Damageable& d) { ApplyBurn(d, 1); }, 60},
      {"poisoned", [](Damageable& d) { ApplyPoison(d, 1); }, 60},
      {"burn over", [](Damageable& d) {
         ApplyBurn(d, 1);
         d.GetNode()->Get<Burn>()->RemoveBuff();
       }, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto snake = MakeMonster("Snakelet", 40);
    snake->abilityNumber = 50;
    snake->abilityGrowth = 0;
    snake->element = {E::Electric};
    Damageable& attacker = Unit(std::move(snake), 0);
    Damageable& defender = Unit(Defender({E::Electric}), 1);
    c.prepare(defender);
    defender.TakeDamage(&attacker);
    EXPECT_EQ(500 - defender.ThisHP, c.damage);
  }
}

TEST_F(DamageableTest, FangsStealLifeFromTheFigureBeforeDefences) {
  auto fangs = MakeMonster("Fangs", 40);
  fangs->abilityNumber = 50;
  fangs->abilityGrowth = 0;
  fangs->element = {E::Electric};
  fangs->hp = 100;
  fangs->growthhp = 0;
  Damageable& attacker = Unit(std::move(fangs), 0);
  // Starting at 1 of 100 leaves room for the whole heal, so the cap cannot hide a wrong amount.
  attacker.ThisHP = 1;
  auto armoured = Defender({E::Electric});
  Wear(*armoured, MakeItem({{EnumItemStats::ReduceIncomingDamage, 30}}));
  Damageable& defender = Unit(std::move(armoured), 1);

  defender.TakeDamage(&attacker);

  EXPECT_EQ(defender.ThisHP, 500 - 10);
  EXPECT_EQ(attacker.ThisHP, 1 + 20);  // half of 40, not of 10
  // The last number shown is the attacker's heal, which means it appears after the defender's own
  // damage number.
  EXPECT_EQ(overlay.Last()->text, "20");
  EXPECT_EQ(overlay.Last()->type, EnumTextType::Heal);
}

TEST_F(DamageableTest, AKillFiresTheKillAbilityWithTheVictimAndPoisonsNothing) {
  auto killer = MakeMonster("Grim Stalker", 40);
  killer->element = {E::Electric};
  Wear(*killer, MakeItem({{EnumItemStats::PoisonAttack, 2}}));
  std::vector<Damageable*> victims;
  // The hook's key is the monster's name without its space.
  SetAbilityTriggerHook("GrimStalker", [&](_Monster&, Damageable* unit, std::string_view) { victims.push_back(unit); });
  Damageable& attacker = Unit(std::move(killer), 0);
  // With 30 hit points the first unit dies from a blow of 40, while the second has 300 and lives.
  // Comparing them shows that the kill ability runs only for the death and the poison only for the
  // survivor.
  Damageable& victim = Unit(Defender({E::Electric}, 30), 1);
  Damageable& survivor = Unit(Defender({E::Electric}, 300), 1);

  victim.TakeDamage(&attacker);
  survivor.TakeDamage(&attacker);

  EXPECT_EQ(victim.ThisHP, 0);
  ASSERT_EQ(victims.size(), 1u);
  EXPECT_EQ(victims[0], &victim);
  EXPECT_EQ(victim.GetNode()->Get<PoisonDebuff>(), nullptr);
  ASSERT_NE(survivor.GetNode()->Get<PoisonDebuff>(), nullptr);

  // A body already down takes no more blows.
  victim.TakeDamage(&attacker);
  EXPECT_EQ(victims.size(), 1u);
}

TEST_F(DamageableTest, ABaseShotDealsItsFixedDamageWithoutCriticals) {
  auto* castle = MakeNode("PlayerCastle", {-9.5f, 0, 0})->Add<PrefabBase>();
  // Side 0, 1000 hit points and a shot of 25. The charge set next must remain untouched, since a
  // base's shot goes through neither criticals nor elements.
  castle->CtrBase(0, 1000, 25);
  castle->CriticalHitAttack = 1;
  Damageable& defender = Unit(Defender({E::Nature}), 1);
  defender.TakeDamage(castle);
  EXPECT_EQ(500 - defender.ThisHP, 25);
  EXPECT_EQ(trace.hits.back().tags, "");
  EXPECT_EQ(castle->CriticalHitAttack, 1);
}

// --- the battle around it ----------------------------------------------------------

class QuietStage : public _Stage {
 public:
  void StartBattle() override {}
  void FuncBattle(int) override {}
};

TEST_F(DamageableTest, KillsOfEnemyUnitsByAttacksRollForMana) {
  struct Case {
    const char* what;
    int victimSide;
    int noRewardAds;
    bool byTick;
    bool rolls;
  };
  // A roll needs three things together: the victim is on side 1, the stage gives rewards, and the
  // blow comes from an attacker. Each of the last three rows breaks exactly one of them.
  const Case cases[] = {
      {"an enemy unit falls to an attack", 1, 0, false, true},
      {"a player unit falls", 0, 0, false, false},
      {"the stage gives no rewards", 1, 1, false, false},
      {"an enemy unit falls to a burn", 1, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the battle so that it is destroyed after it; the battle holds a plain
    // pointer to this stage.
    QuietStage stage;
    stage.NoRewardAds = c.noRewardAds;
    EngineBattle battle;
    battle.IsPlaying = true;
    battle.ThisStage = &stage;
    // Set anew in each pass, because the battle is a local object and the one from the previous
    // pass is gone.
    EngineBattle::SharedEngineBattle = &battle;
    // Luck 90: either a drop (a roll below 30) or at least 45 points of
    // bonus chance for the next kill, so any roll shows.
    auto lucky = Attacker({E::Electric});
    lucky->luck = 90;
    Damageable& attacker = Unit(std::move(lucky), 1 - c.victimSide);
    Damageable& victim = Unit(Defender({E::Electric}, 10), c.victimSide);

    if (c.byTick) {
      victim.TakeDamage(999, "burn", DamageSource::Burn);
    } else {
      victim.TakeDamage(&attacker);
    }

    EXPECT_EQ(victim.ThisHP, 0);
    // Whichever way a roll goes it leaves a mark: either an item is attached to the victim or the
    // bonus chance for the next kill grows. If both are untouched, no roll took place.
    const bool rolled = !victim.DropItemOnDead.empty() || battle.PseudoRandomDrop > 0;
    EXPECT_EQ(rolled, c.rolls);
  }
  // The last battle has left its scope by now, so its destruction must have cleared the shared
  // pointer instead of leaving it dangling.
  EXPECT_EQ(EngineBattle::SharedEngineBattle, nullptr);
}

TEST_F(DamageableTest, AFallingBaseEndsTheBattle) {
  EngineBattle battle;
  battle.IsPlaying = true;
  EngineBattle::SharedEngineBattle = &battle;
  Damageable& castle = Base(1, 100);
  // Leaves 40 of 100, so the battle goes on. The second blow of 60 exceeds what is left, and hit
  // points stop at 0 instead of reaching -20.
  castle.TakeDamage(60, "");
  EXPECT_TRUE(battle.IsPlaying);
  castle.TakeDamage(60, "");
  EXPECT_EQ(castle.ThisHP, 0);
  EXPECT_FALSE(battle.IsPlaying);
}

// --- defences ------------------------------------------------------------------

TEST_F(DamageableTest, DefencesSkipDamageOverTimeWhichGainsFromWeakness) {
  struct Case {
    const char* info;
    std::vector<E> elements;
    int damage;
    EnumTextType type;
  };
  // 40 raw; a shell of 5, an item of 3 and a boss stance of half.
  const Case cases[] = {
      {"", {E::Electric}, 40 - 20 - 5 - 3, EnumTextType::Damage},
      {"ElementWeak", {E::Electric}, 12, EnumTextType::DamageWeakness},
      {"poison", {E::Electric}, 40, EnumTextType::Poison},
      {"burn", {E::Electric}, 40, EnumTextType::Damage},
      {"poison", {E::Nature}, 60, EnumTextType::Poison},   // poison beats nature
      {"burn", {E::Water, E::Nature}, 60, EnumTextType::Damage},  // one bonus only
      {"poison", {E::Fire}, 40, EnumTextType::Poison},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.info << " " << c.elements.size());
    auto shell = MakeMonster("Hardshell", 1);
    shell->abilityNumber = 5;
    shell->abilityGrowth = 0;
    shell->hp = 500;
    shell->growthhp = 0;
    shell->element = c.elements;
    Wear(*shell, MakeItem({{EnumItemStats::ReduceIncomingDamage, 3}}));
    Damageable& defender = Unit(std::move(shell), 1);
    defender.PercentageReduceDamage = 0.5f;

    // No source is passed, so the info text alone marks the hit as damage over time.
    defender.TakeDamage(40, c.info);

    EXPECT_EQ(500 - defender.ThisHP, c.damage);
    EXPECT_EQ(overlay.Last()->type, c.type);
    // Raw stays at the amount passed in, even where the elemental bonus lifts the final damage to
    // 60.
    EXPECT_EQ(trace.hits.back().raw, 40);
    EXPECT_EQ(trace.hits.back().damage, c.damage);
  }
}

// Skipping defences does not mean skipping evasion: a tick can miss like any blow, and the record
// keeps its poison source.
TEST_F(DamageableTest, DamageOverTimeCanBeEvaded) {
  Damageable& defender = Unit(Defender({E::Nature}), 1);
  defender.EvasionChance = 100;
  defender.TakeDamage(10, "poison", DamageSource::Poison);
  EXPECT_EQ(defender.ThisHP, 500);
  EXPECT_EQ(overlay.Last()->text, "MISS");
  EXPECT_EQ(trace.hits.back().source, DamageSource::Poison);
  EXPECT_TRUE(trace.hits.back().miss);
}

TEST_F(DamageableTest, ReductionsNeverHeal) {
  auto shell = MakeMonster("Hardshell", 1);
  shell->abilityNumber = 50;
  shell->abilityGrowth = 0;
  Damageable& defender = Unit(std::move(shell), 1);
  int before = defender.ThisHP;
  // The shell takes off 50 from a blow of 10. The result is held at 0 instead of adding 40 hit
  // points, and the number is still shown.
  defender.TakeDamage(10, "");
  EXPECT_EQ(defender.ThisHP, before);
  EXPECT_EQ(overlay.Last()->text, "0");
}

TEST_F(DamageableTest, SurviveLethalLeavesOneHitPointPerCharge) {
  // CountingDamageable notes its callbacks by name, which makes their order testable.
  auto& defender = Unit<CountingDamageable>(Defender({E::Electric}, 50), 1);
  defender.SurviveLethal = 2;
  // A pending call serves as a probe: it has to outlast both rescued blows and be cancelled only
  // by the real death.
  defender.Invoke("FuncRegenHP", 3, [] {});

  defender.TakeDamage(999, "");
  EXPECT_EQ(defender.ThisHP, 1);
  // The unit is at 1 hit point already, yet the second charge is still spent to keep it there.
  defender.TakeDamage(999, "");
  EXPECT_EQ(defender.ThisHP, 1);
  EXPECT_EQ(defender.SurviveLethal, 0);
  EXPECT_TRUE(defender.IsInvoking("FuncRegenHP"));
  defender.TakeDamage(999, "");
  EXPECT_EQ(defender.ThisHP, 0);
  EXPECT_FALSE(defender.IsInvoking());

  // The fatal blow reports OnDead alone, without an OnTakeDamage before it.
  EXPECT_EQ(defender.calls, (std::vector<std::string>{"OnTakeDamage", "OnTakeDamage", "OnDead"}));
  ASSERT_EQ(trace.deaths.size(), 1u);
  EXPECT_EQ(trace.deaths[0], &defender);
  EXPECT_EQ(trace.hits.back().hpBefore, 1);
  EXPECT_EQ(trace.hits.back().hpAfter, 0);

  // The dead take nothing more: no number, no trace.
  size_t numbers = overlay.numbers.size();
  defender.TakeDamage(5, "");
  EXPECT_EQ(overlay.numbers.size(), numbers);
  EXPECT_EQ(trace.hits.size(), 3u);
}

TEST_F(DamageableTest, EvasionChanceCombinesItemsInSinglePrecision) {
  struct Case {
    std::vector<float> evasion;
    int chance;
  };
  // Chances combine as the odds of every item failing: 10 and 10 give 1 - 0.9 x 0.9 = 19 %. For 20
  // and 20 the exact answer is 36, but in single precision the result falls just short and the
  // fraction is cut, giving 35. Changing to double or to rounding can alter such rows.
  const Case cases[] = {{{}, 0}, {{20}, 20}, {{20, 20}, 35}, {{10, 10}, 19}, {{15}, 15}, {{100}, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.evasion.size());
    auto monster = Defender({E::Electric});
    for (float e : c.evasion) Wear(*monster, MakeItem({{EnumItemStats::Evasion, e}}));
    Damageable& unit = Unit(std::move(monster), 0);
    EXPECT_EQ(unit.EvasionChance, c.chance);
  }
}

TEST_F(DamageableTest, ItemModifiersAreSummedAndTheAttackBuffCleared) {
  auto monster = Defender({E::Electric});
  Wear(*monster, MakeItem({{EnumItemStats::FirstAttackCritical, 1}, {EnumItemStats::SurviveLethal, 1}}));
  Wear(*monster, MakeItem({{EnumItemStats::FirstAttackCritical, 2}, {EnumItemStats::RegenHP, 3},
                           {EnumItemStats::GainAttack, 4}}));
  Damageable& unit = Unit(std::move(monster), 0);
  unit.AttackBuff = 9;
  unit.CriticalHitAttack = 7;
  // Refilling replaces the old values instead of adding to them: FirstAttackCritical becomes 1 + 2
  // = 3, not 10, and the buff of 9 is wiped. Calling this in the middle of a fight would therefore
  // restore spent charges.
  unit.FillModifiersFromItems();
  EXPECT_EQ(unit.CriticalHitAttack, 3);
  EXPECT_EQ(unit.SurviveLethal, 1);
  EXPECT_EQ(unit.RegenHP, 3);
  EXPECT_EQ(unit.GainAttack, 4);
  EXPECT_EQ(unit.AttackBuff, 0);
  EXPECT_EQ(unit.EvasionChance, 0);
}

// --- hit effects, healing, death ----------------------------------------------------

TEST_F(DamageableTest, HitEffectFacesAwayFromItsSide) {
  for (int side : {0, 1}) {
    SCOPED_TRACE(side);
    Damageable& unit = Unit(Defender({E::Electric}), side, {2, 0, 1});
    unit.TakeDamage(5, "");
    const auto* effect = particles.LastNamed("ParticleGetHit");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->at, (Vec3{2, 1, 1}));  // the middle of the 2-high box
    // Turned half round about the vertical for the player's side.
    Vec3 forward = effect->node->Forward();
    EXPECT_NEAR(forward.z, side == 0 ? -1.0f : 1.0f, 1e-4f);
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f);
  }
}

TEST_F(DamageableTest, HealingIsCappedShowsTheAskedAmountAndSkipsTheDead) {
  Damageable& unit = Unit(Defender({E::Electric}, 50), 0);
  unit.ThisHP = 30;
  unit.GetHeal(40, nullptr);
  EXPECT_EQ(unit.ThisHP, 50);
  // Three figures differ here: 40 is asked for and shown, 20 is really gained and traced, and 50
  // is the cap.
  EXPECT_EQ(overlay.Last()->text, "40");
  EXPECT_EQ(overlay.Last()->type, EnumTextType::Heal);
  EXPECT_EQ(particles.Count("ParticleLifesteal"), 1);
  ASSERT_EQ(trace.heals.size(), 1u);
  EXPECT_EQ(trace.heals[0].second, 20);

  unit.KillUnit();
  size_t numbers = overlay.numbers.size();
  // Without the check for the dead, this heal would bring the unit back to 10 hit points.
  unit.GetHeal(10, nullptr);
  EXPECT_EQ(unit.ThisHP, 0);
  EXPECT_EQ(overlay.numbers.size(), numbers);
}

TEST_F(DamageableTest, IncreaseMaxHPRaisesBoth) {
  Damageable& unit = Unit(Defender({E::Electric}, 50), 0);
  unit.ThisHP = 40;
  unit.IncreaseMaxHP(7);
  // The 10 missing hit points stay missing: 40 of 50 becomes 47 of 57, not a full bar.
  EXPECT_EQ(unit.ThisHP, 47);
  EXPECT_EQ(unit.ThisMaxHP, 57);
}

TEST_F(DamageableTest, KillUnitCancelsCallsAndDiesOnce) {
  auto& unit = Unit<CountingDamageable>(Defender({E::Electric}), 0);
  unit.Invoke("FuncGainAttack", 5, [] {});
  unit.KillUnit();
  // The second call must do nothing, or the death callback and the trace would count one unit
  // twice.
  unit.KillUnit();
  EXPECT_EQ(unit.ThisHP, 0);
  EXPECT_FALSE(unit.IsInvoking());
  EXPECT_EQ(unit.calls, std::vector<std::string>{"OnDead"});
  EXPECT_EQ(trace.deaths.size(), 1u);
}

// --- set-up, engagement, shape -------------------------------------------------------

TEST_F(DamageableTest, StartingPutsEachSideOnItsLayer) {
  auto monster = Defender({E::Fire, E::Ice}, 70);
  Damageable& unit = Unit(std::move(monster), 1);
  EXPECT_EQ(Layers::LayerToName(unit.GetNode()->Layer()), "Enemy");
  EXPECT_EQ(unit.ThisHP, 70);
  EXPECT_EQ(unit.ThisMaxHP, 70);
  EXPECT_EQ(unit.ThisElement, (std::vector<E>{E::Fire, E::Ice}));
  EXPECT_FALSE(unit.IsBase);

  Damageable& castle = Base(0, 1500);
  EXPECT_EQ(Layers::LayerToName(castle.GetNode()->Layer()), "Character");
  EXPECT_EQ(castle.ThisMaxHP, 1500);
  EXPECT_TRUE(castle.IsBase);
  EXPECT_FALSE(castle.HasMonster());
}

TEST_F(DamageableTest, EngagementIsFreeOnlyWithoutAUnitOpponent) {
  Damageable& a = Unit(Defender({E::Electric}), 0);
  Damageable& b = Unit(Defender({E::Electric}), 1);
  Damageable& c = Unit(Defender({E::Electric}), 1);
  Damageable& castle = Base(1, 100);

  EXPECT_TRUE(a.CanEngage(&b));
  a.EngagedEnemy = &castle;
  EXPECT_TRUE(a.CanEngage(&b));  // a base opponent leaves it free
  // A pending search for a new target could later replace the opponent just assigned, so a
  // successful ForceEngage has to cancel it.
  a.Invoke("FindNewTarget", 0.6f, [] {});
  EXPECT_TRUE(a.ForceEngage(&b));
  EXPECT_EQ(a.EngagedEnemy, &b);
  EXPECT_FALSE(a.IsInvoking("FindNewTarget"));
  EXPECT_FALSE(a.ForceEngage(&c));  // taken
  EXPECT_EQ(a.EngagedEnemy, &b);

  a.EngagedEnemy = nullptr;
  // Only the hit points are set to zero, with no death run, which shows that they alone make a
  // target unfit.
  c.ThisHP = 0;
  EXPECT_FALSE(a.CanEngage(&c));
}

TEST_F(DamageableTest, DistanceIsToTheNearestPointOfTheTarget) {
  Damageable& unit = Unit(Defender({E::Electric}), 0, {0, 0, 0});
  Damageable& castle = Base(1, 100, {9.5f, 0, 0});
  // The box is 3 wide and centred on x = 9.5, so its near face lies at 9.5 - 1.5 = 8. The distance
  // starts from the unit's position, without taking off its own width.
  castle.GetNode()->Get<Collider>()->SetBox({0, 1, 0}, {3, 2, 6});
  EXPECT_NEAR(unit.DistanceToTarget(&castle), 8.0f, 1e-4f);

  unit.GetNode()->SetLocalPosition({9, 0.5f, 2});  // inside the castle's box
  EXPECT_NEAR(unit.DistanceToTarget(&castle), 0.0f, 1e-4f);

  // Without a collider the target's own position is used: 3 across and 4 deep gives a distance of
  // 5.
  Node* bare = holder->CreateChild("NoShape");
  bare->SetLocalPosition({3, 0, 6});
  Damageable* shapeless = bare->Add<Damageable>();
  unit.GetNode()->SetLocalPosition({0, 0, 2});
  EXPECT_NEAR(unit.DistanceToTarget(shapeless), 5.0f, 1e-4f);
  EXPECT_EQ(shapeless->GetCenterPosition(), (Vec3{3, 0, 6}));

  // The centre is raised by half the box's height on the lane, scale included.
  unit.GetNode()->SetLocalScale(2);
  EXPECT_NEAR(unit.GetCenterPosition().y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace combat_test
