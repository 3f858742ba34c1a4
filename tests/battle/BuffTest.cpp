/*
 * Checks the timed effects a combatant can carry: burn, poison, slow and haste. A test builds a
 * combatant with Target, applies an effect through its Apply function, and runs the engine in
 * fixed frames. The outcome is then read from the combatant's figures, the effect component on its
 * node, and the recorded hits and particles. Game time starts afresh in each test, so the ticks of
 * an effect applied at once can be compared with whole seconds on the clock.
 */
#include "battle/Buffs.h"
#include "rules/Monster.h"

#include "battle/CombatFixture.h"

#include <cmath>

namespace combat_test {
namespace {

using E = enumElement;

class BuffTest : public CombatFixture {
 protected:
  Damageable& Target(std::vector<E> elements = {E::Electric}, float hp = 1000) {
    auto monster = MakeMonster("Fire Dragon", 1);
    monster->element = std::move(elements);
    monster->hp = hp;
    // No growth, so the hit points are exactly the number asked for.
    monster->growthhp = 0;
    return Unit(std::move(monster), 1, {3, 0, 0});
  }

  // The frames (of 1/30 s) in which one kind of tick hit one combatant.
  std::vector<long> TickFrames(const Damageable& who, DamageSource source) const {
    std::vector<long> frames;
    for (const auto& hit : trace.hits) {
      // Rounding to the nearest frame removes floating-point drift, so lists can be compared
      // exactly: a hit at 2 s is frame 60. Missed ticks are included.
      if (hit.defender == &who && hit.source == source) frames.push_back(std::lround(hit.time * 30));
    }
    return frames;
  }
  static std::vector<long> AtSeconds(std::initializer_list<long> seconds) {
    std::vector<long> frames;
    for (long s : seconds) frames.push_back(s * 30);
    return frames;
  }
};

TEST_F(BuffTest, AFreshBurnTicksEveryTwoSecondsForTenSeconds) {
  Damageable& unit = Target();
  ApplyBurn(unit, 7);
  // Runs past the tenth second, so a tick at 12 s would be noticed.
  Run(14);
  EXPECT_EQ(TickFrames(unit, DamageSource::Burn), AtSeconds({2, 4, 6, 8, 10}));
  EXPECT_EQ(unit.ThisHP, 1000 - 5 * 7);
  EXPECT_EQ(trace.hits[0].tags, "burn");
  auto* burn = unit.GetNode()->Get<Burn>();
  EXPECT_FALSE(burn->IsActive);
  EXPECT_FALSE(burn->Enabled());
}

TEST_F(BuffTest, ABurnRenewedAtNineSecondsRestartsItsClock) {
  Damageable& unit = Target();
  ApplyBurn(unit, 5);
  // Stops between the ticks at 8 and 10 s. The renewal cancels the one due at 10; the next comes
  // two seconds later, at 11, and the last at 9 + 10 = 19.
  Run(9);
  ApplyBurn(unit, 8);
  Run(12);
  EXPECT_EQ(TickFrames(unit, DamageSource::Burn), AtSeconds({2, 4, 6, 8, 11, 13, 15, 17, 19}));
  // The new amount replaces the old one; it does not add to it.
  EXPECT_EQ(unit.ThisHP, 1000 - 4 * 5 - 5 * 8);
  EXPECT_EQ(particles.Count("ParticleBurn"), 1);  // one effect, restarted
}

TEST_F(BuffTest, PoisonKeepsItsTickClockAcrossRenewals) {
  Damageable& unit = Target();
  ApplyPoison(unit, 4);
  Run(2.5);
  ApplyPoison(unit, 4);  // renewed half-way to the next tick
  // Reaches 6.5 s. The renewed poison ends at 5.5, so no tick may come at 6.
  Run(4);
  // Ticks at 1, 2, then the renewal's three seconds from 2.5: 3, 4, 5.
  EXPECT_EQ(TickFrames(unit, DamageSource::Poison), AtSeconds({1, 2, 3, 4, 5}));
  EXPECT_EQ(overlay.numbers.back().type, EnumTextType::Poison);
}

TEST_F(BuffTest, PoisonElementCombatantsAreImmuneWhateverTheSource) {
  Damageable& unit = Target({E::Poison});
  ApplyPoison(unit, 10);
  auto striker = MakeMonster("Fire Dragon", 1);
  striker->element = {E::Electric};
  // A second way in besides the direct call: a blow from an attacker whose item adds poison.
  Wear(*striker, MakeItem({{EnumItemStats::PoisonAttack, 5}}));
  Damageable& attacker = Unit(std::move(striker), 0);
  unit.TakeDamage(&attacker);
  Run(5);

  auto* poison = unit.GetNode()->Get<PoisonDebuff>();
  ASSERT_NE(poison, nullptr);
  // The component is there, but it must have stayed switched off.
  EXPECT_FALSE(poison->IsActive);
  EXPECT_FALSE(poison->Enabled());
  EXPECT_TRUE(TickFrames(unit, DamageSource::Poison).empty());
  EXPECT_EQ(particles.Count("ParticlePoison"), 0);
}

TEST_F(BuffTest, DeathStopsABurnAndHidesItsEffect) {
  Damageable& unit = Target();
  ApplyBurn(unit, 3);
  auto* burn = unit.GetNode()->Get<Burn>();
  ASSERT_NE(burn->ParticleEff, nullptr);
  auto* effect = burn->ParticleEff->Get<ParticleEffect>();
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_TRUE(burn->ParticleEff->ActiveSelf());

  Run(3);
  unit.KillUnit();
  // One frame is enough for the burn to notice the death and put its effect away.
  engine.Step(Time::kFixedStep);
  EXPECT_FALSE(burn->IsActive);
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_FALSE(burn->ParticleEff->ActiveSelf());
  // Without the stop, ticks at 4, 6 and 8 s would follow.
  Run(5);
  EXPECT_EQ(TickFrames(unit, DamageSource::Burn), AtSeconds({2}));
}

TEST_F(BuffTest, TicksCanKillAndCanBeEvaded) {
  Damageable& frail = Target({E::Nature}, 14);
  // One tick of 10 x 1.5 = 15 exceeds the 14 hit points, and the remainder is held at 0, not -1.
  ApplyBurn(frail, 10);  // 15 against nature
  Run(2.5);
  EXPECT_EQ(frail.ThisHP, 0);
  EXPECT_EQ(trace.deaths.size(), 1u);
  EXPECT_FALSE(frail.GetNode()->Get<Burn>()->IsActive);

  Damageable& nimble = Target();
  nimble.EvasionChance = 100;
  ApplyPoison(nimble, 10);
  Run(1.5);
  EXPECT_EQ(nimble.ThisHP, 1000);
  ASSERT_FALSE(trace.hits.empty());
  // An evaded tick is still traced, marked as a miss.
  EXPECT_TRUE(trace.hits.back().miss);
  EXPECT_EQ(overlay.numbers.back().text, "MISS");
}

TEST_F(BuffTest, TimeScaleZeroFreezesTicksAndDurations) {
  Damageable& unit = Target();
  ApplyBurn(unit, 1);
  Run(1);
  engine.time.SetTimeScale(0);
  // The frames run, but game time stands still, so neither the tick clock nor the duration moves.
  Run(20);
  EXPECT_TRUE(TickFrames(unit, DamageSource::Burn).empty());
  EXPECT_TRUE(unit.GetNode()->Get<Burn>()->IsActive);
  engine.time.SetTimeScale(1);
  // Scaled time is now 1 + 1.5 = 2.5 s, just past the first tick at 2.
  Run(1.5);
  EXPECT_EQ(TickFrames(unit, DamageSource::Burn).size(), 1u);
}

TEST_F(BuffTest, SlowEndsHasteButHasteLeavesSlow) {
  Damageable& unit = Target();
  ApplyBlitz(unit, 4);
  EXPECT_EQ(unit.BlitzMovePlus, 4);
  auto* haste = unit.GetNode()->Get<BlitzBuff>();
  EXPECT_EQ(haste->GetMoveBuff(), 4);

  ApplySlow(unit, 30);
  // The amount is given in percent and stored as a fraction: 30 becomes 0.3.
  EXPECT_NEAR(unit.SlowDebuff, 0.3f, 1e-6f);
  EXPECT_FALSE(haste->IsActive);
  EXPECT_EQ(haste->GetMoveBuff(), 0);
  EXPECT_EQ(unit.BlitzMovePlus, 0);

  ApplyBlitz(unit, 2);
  EXPECT_EQ(unit.BlitzMovePlus, 2);
  EXPECT_NEAR(unit.SlowDebuff, 0.3f, 1e-6f);

  // The slow lasts 3 s, the haste 6 s; each clears its own figure.
  Run(3.5);
  EXPECT_EQ(unit.SlowDebuff, 0);
  EXPECT_EQ(unit.BlitzMovePlus, 2);
  // Now 6.5 s after the second haste, beyond its 6 s.
  Run(3);
  EXPECT_EQ(unit.BlitzMovePlus, 0);
  EXPECT_FALSE(haste->IsActive);
}

TEST_F(BuffTest, EffectsSitOnTheCombatantAtHalfItsHeight) {
  Damageable& unit = Target();
  ApplySlow(unit, 50);
  auto* slow = unit.GetNode()->Get<SlowDebuff>();
  ASSERT_NE(slow->ParticleEff, nullptr);
  EXPECT_EQ(slow->ParticleEff->Parent(), unit.GetNode());
  EXPECT_EQ(slow->ParticleEff->LocalPosition(), (Vec3{0, 1, 0}));  // box 2 high
  EXPECT_EQ(slow->ParticleEff->LocalScale(), Vec3::One());
  EXPECT_EQ(particles.LastNamed("ParticleSlow")->fresh, true);

  // Without an effect service a buff still works.
  BattleServices::Current().particles = nullptr;
  Damageable& other = Target();
  ApplyBurn(other, 2);
  EXPECT_EQ(other.GetNode()->Get<Burn>()->ParticleEff, nullptr);
  Run(2.2);
  EXPECT_EQ(TickFrames(other, DamageSource::Burn).size(), 1u);
}

TEST_F(BuffTest, EveryApplicationIsTraced) {
  Damageable& unit = Target();
  ApplyBurn(unit, 6);
  ApplySlow(unit, 25);
  ASSERT_EQ(trace.buffs.size(), 2u);
  EXPECT_EQ(trace.buffs[0].kind, "burn");
  EXPECT_EQ(trace.buffs[0].amount, 6);
  EXPECT_EQ(trace.buffs[1].kind, "slow");
  // The slow is traced as the stored fraction, 0.25 for 25, while the burn is traced as given.
  EXPECT_NEAR(trace.buffs[1].amount, 0.25f, 1e-6f);
}

}  // namespace
}  // namespace combat_test
