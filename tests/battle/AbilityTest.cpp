// The monsters' triggered abilities in a running battle: their numbers
// (level growth against the plain number), who they reach, and the
// conditions that keep them quiet.
#include "battle/AbilityFixture.h"
#include "battle/Buffs.h"
#include "battle/PrefabMonsterSummon.h"
#include "battle/PrefabProjectile.h"
#include "battle/abilities/Abilities.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Node.h"
#include "profile/ObjectSaved.h"

#include <algorithm>

namespace ability_test {
namespace {

using Mode = PrefabMonsterBattle::enumAnimationMode;

// Adds shared helpers for reading buffs, making credited kills and finding shots. Tests either
// call AbilityTrigger directly, to look at an ability alone, or go through spawning, blows and
// KillUnit, to check that the battle triggers it at the right moment.
class AbilityTest : public AbilityFixture {
 protected:
  // Lets the unit act from now on (its entrance is over).
  static void Activate(PrefabMonsterBattle& unit) {
    unit.CancelInvoke("StartAction");
    unit.StartAction();
  }
  // Returns null both when the unit has no such component and when it has one that is not active,
  // so a buff that is present but switched off counts as none.
  template <typename Buff>
  static const Buff* ActiveBuff(const Damageable& what) {
    const Buff* buff = what.GetNode()->Get<Buff>();
    return buff && buff->IsActive ? buff : nullptr;
  }
  // Kills a unit with one blow of `attacker` through the attack pipeline.
  static void KillWithBlow(Damageable& victim, Damageable& attacker) {
    // With 1 HP left, any blow that does damage is fatal, whatever the attacker's strength.
    // TakeDamage is used instead of KillUnit because it names the attacker, which the on-kill
    // abilities need.
    victim.ThisHP = 1;
    victim.TakeDamage(&attacker);
    ASSERT_FALSE(victim.IsAlive());
  }
  // Skips projectiles whose node is switched off, even though they are still in the battle's list.
  std::vector<PrefabProjectile*> FlyingShots(std::string_view name) {
    std::vector<PrefabProjectile*> shots;
    for (PrefabProjectile* p : Battle().ArrayProjectile) {
      if (p->GetNode()->ActiveSelf() && p->GetNode()->Name() == name) shots.push_back(p);
    }
    return shots;
  }
};

TEST_F(AbilityTest, TheBattleSetUpAttachesTheAbilities) {
  // SetUp has already attached the hooks once. The old battle is taken down and the hooks are
  // cleared, so the checks below can pass only if starting a battle attaches them again.
  harness.reset();
  ClearMonsterHooks();
  StartQuietBattle();
  for (const char* kind : {"Angel", "Flora", "InfernoDragon", "QueenBee"}) {
    const MonsterKindRow* row = FindMonsterKind(kind);
    ASSERT_NE(row, nullptr);
    EXPECT_NE(FindAbilityTriggerHook(*row), nullptr) << kind;
  }
  EXPECT_NE(FindParticleOnSpawnHook(*FindMonsterKind("GrimReaper")), nullptr);
}

// --- on a surviving hit -------------------------------------------------------------

TEST_F(AbilityTest, DragonsBurnByTheirNumberWhileTheFirstFormsNeverDo) {
  struct Case {
    const char* kind;
    int level;
    int burn;  // 0: no burn
  };
  // Fire Dragon is tried at level 30 as well, to show that no amount of growth gives a first form
  // a burn. For Flaming Dragon at level 5 the growth of 4.8 is cut to 4 before the 2 is added,
  // giving 6.
  const Case cases[] = {
      {"FireDragon", 1, 0},  {"FireDragon", 30, 0},    {"IceDragon", 10, 0},
      {"FlamingDragon", 1, 2}, {"FlamingDragon", 5, 6},  // truncate(1.2 x 4) + 2
      {"InfernoDragon", 3, 10},                          // truncate(2.5 x 2) + 5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " level " + std::to_string(c.level));
    PrefabMonsterBattle& dragon = Spawn(c.kind, 0, -1, c.level);
    PrefabMonsterBattle& defender = Spawn("EarthGolem", 1, 1);
    // A burn is applied only to a defender that survives the hit, so the 5000 HP keeps the blow
    // itself from deciding the result.
    Sturdy(defender);
    defender.TakeDamage(&dragon);
    const Burn* burn = ActiveBuff<Burn>(defender);
    if (c.burn == 0) {
      EXPECT_EQ(burn, nullptr);
    } else {
      ASSERT_NE(burn, nullptr);
      EXPECT_EQ(burn->BurnDamage, c.burn);
    }
    // Both units are killed so that neither takes part in the next case. Each case also spawns a
    // new defender, so an earlier burn cannot be mistaken for a new one.
    defender.KillUnit();
    dragon.KillUnit();
  }
}

TEST_F(AbilityTest, HitAbilitiesTakeHoldOnlyOnALivingDefender) {
  PrefabMonsterBattle& frostcone = Spawn("Frostcone", 0, -1);
  PrefabMonsterBattle& spison = Spawn("Spison", 0, -1, 3);
  PrefabMonsterBattle& dragon = Spawn("FlamingDragon", 0, -1);
  PrefabMonsterBattle& living = Spawn("EarthGolem", 1, 1);
  PrefabMonsterBattle& dead = Spawn("EarthGolem", 1, 1.5f);
  dead.KillUnit();

  for (PrefabMonsterBattle* attacker : {&frostcone, &spison, &dragon}) {
    // Calls the ability directly instead of dealing a blow, so the dead golem really reaches it
    // and the ability's own check for a living target is what gets tested.
    attacker->ThisMonster->AbilityTrigger(&living);
    attacker->ThisMonster->AbilityTrigger(&dead);
  }
  ASSERT_NE(ActiveBuff<SlowDebuff>(living), nullptr);
  // This is the slow amount kept on the unit itself; the component of the same name was checked on
  // the line above. Both have to agree.
  EXPECT_FLOAT_EQ(living.SlowDebuff, 0.40f);
  ASSERT_NE(ActiveBuff<PoisonDebuff>(living), nullptr);
  EXPECT_EQ(ActiveBuff<PoisonDebuff>(living)->PoisonDebuffDamage, 6);  // 2 + 2 x 2
  EXPECT_NE(ActiveBuff<Burn>(living), nullptr);

  EXPECT_EQ(ActiveBuff<SlowDebuff>(dead), nullptr);
  EXPECT_EQ(ActiveBuff<PoisonDebuff>(dead), nullptr);
  EXPECT_EQ(ActiveBuff<Burn>(dead), nullptr);
  EXPECT_FLOAT_EQ(dead.SlowDebuff, 0);
}

// --- on a kill -------------------------------------------------------------------------

TEST_F(AbilityTest, GrimStalkersReapTheirPlainNumberOfManaWhateverTheLevel) {
  struct Case {
    const char* kind;
    int level;
    int mana;
  };
  for (const Case& c : {Case{"GrimStalker", 1, 5}, Case{"GrimStalker", 20, 5}, Case{"GrimReaper", 12, 8}}) {
    SCOPED_TRACE(std::string(c.kind) + " level " + std::to_string(c.level));
    PrefabMonsterBattle& reaper = Spawn(c.kind, 0, -1, c.level);
    PrefabMonsterBattle& victim = Spawn("EarthGolem", 1, 1);
    // Starting at 20 leaves plenty of room below the mana limit of 100, so the full gain shows.
    Battle().CurrentMana = 20;
    // Recorded effects pile up over the loop, so each round compares against its own starting
    // count.
    const int effectsBefore = effects.Count("ParticleGrimStalkerAbility");
    KillWithBlow(victim, reaper);
    EXPECT_EQ(Battle().CurrentMana, 20 + c.mana);
    EXPECT_EQ(effects.Count("ParticleGrimStalkerAbility"), effectsBefore + 1);
    reaper.KillUnit();
  }
}

TEST_F(AbilityTest, AnEnemyGrimStalkersKillGivesNobodyMana) {
  // The stalker fights for the enemy here; mana belongs to the player, so neither the mana nor the
  // effect may appear.
  PrefabMonsterBattle& reaper = Spawn("GrimStalker", 1, 1);
  PrefabMonsterBattle& victim = Spawn("EarthGolem", 0, -1);
  Battle().CurrentMana = 20;
  KillWithBlow(victim, reaper);
  EXPECT_EQ(Battle().CurrentMana, 20);
  EXPECT_EQ(effects.Count("ParticleGrimStalkerAbility"), 0);
}

// Starts the battle with a two-card deck, so there are two summon buttons whose cooldowns a kill
// can shorten. The base SetUp would give an empty deck and no buttons to look at.
class PhantomTest : public AbilityTest {
 protected:
  // Aim Bot recharges for 75 s, Angel for 35 s; both start cooling.
  void SetUp() override { StartQuietBattle({{"AimBot", 1, {}}, {"Angel", 1, {}}}); }
  // Buttons follow deck order: 0 is Aim Bot, 1 is Angel.
  PrefabMonsterSummon& Button(int i) { return *Battle().ArrayPrefabMonsterSummon[i]; }
};

TEST_F(PhantomTest, AKillShortensTheCooldownOfTheOneButtonStillCooling) {
  // 999 seconds is far beyond the angel's 35, so its cooldown ends and only the Aim Bot button can
  // receive the reduction.
  Button(1).ReduceCooldown(999);  // the angel's button is ready
  ASSERT_TRUE(Button(0).IsOnCooldown());
  ASSERT_FALSE(Button(1).IsOnCooldown());
  const float before = Button(0).currentCooldown;

  PrefabMonsterBattle& phantom = Spawn("Phantom", 0, -1, 3);  // 5 + truncate(0.5 x 2)
  KillWithBlow(Spawn("EarthGolem", 1, 1), phantom);
  // The cooldown value counts up towards the recharge time, so shortening the wait makes it
  // larger. At level 3 the gain is 5 + 1 = 6 seconds.
  EXPECT_FLOAT_EQ(Button(0).currentCooldown, before + 6);
  EXPECT_FALSE(Button(1).IsOnCooldown());
}

TEST_F(PhantomTest, AKillWithNoButtonCoolingOrOfAPlayerUnitChangesNothing) {
  PrefabMonsterBattle& phantom = Spawn("Phantom", 0, -1);
  PrefabMonsterBattle& enemyPhantom = Spawn("Phantom", 1, 1);
  const float cooling = Button(0).currentCooldown;
  // First half: a button is cooling, but the fallen unit belongs to the player, so the enemy
  // phantom's kill must leave the button alone.
  KillWithBlow(Spawn("EarthGolem", 0, -2), enemyPhantom);  // the victim is the player's
  EXPECT_FLOAT_EQ(Button(0).currentCooldown, cooling);

  Button(0).ReduceCooldown(999);
  Button(1).ReduceCooldown(999);
  KillWithBlow(Spawn("EarthGolem", 1, 2), phantom);
  EXPECT_FALSE(Button(0).IsOnCooldown());
  EXPECT_FALSE(Button(1).IsOnCooldown());
  // A finished button rests at 0. The kill must not move it off 0, which would look like a new
  // cooldown.
  EXPECT_FLOAT_EQ(Button(0).currentCooldown, 0);
}

TEST_F(AbilityTest, ScorpioSplashesTheVictimsSideAroundItBasesIncluded) {
  PrefabMonsterBattle& scorpio = Spawn("Scorpio", 0, 4, 2);  // 4 + 2
  PrefabMonsterBattle& victim = Spawn("EarthGolem", 1, 6.5f);
  PrefabMonsterBattle& near = Spawn("EarthGolem", 1, 5);
  PrefabMonsterBattle& far = Spawn("EarthGolem", 1, 0);
  // The ally stands 1 unit from the victim, closer than the golem that gets hurt at 1.5, so only
  // its side can explain why it is spared. The far golem is 6.5 away.
  PrefabMonsterBattle& ally = Spawn("EarthGolem", 0, 5.5f);
  // The casts give all entries one pointer type, which a braced list in a range-for needs.
  for (Damageable* d : {static_cast<Damageable*>(&near), static_cast<Damageable*>(&far),
                        static_cast<Damageable*>(&ally), static_cast<Damageable*>(&Base(1))}) {
    Sturdy(*d);
  }
  // Checks the layout the test depends on: were the castle farther from the victim, the damage
  // expected on it below would fail for reasons unrelated to the ability.
  ASSERT_LE(victim.DistanceToTarget(&Base(1)), 3.5f);  // the castle stands close by

  KillWithBlow(victim, scorpio);
  EXPECT_EQ(near.ThisHP, 5000 - 6);
  EXPECT_EQ(Base(1).ThisHP, 5000 - 6);
  EXPECT_EQ(far.ThisHP, 5000);
  EXPECT_EQ(ally.ThisHP, 5000);
  EXPECT_EQ(effects.Count("ParticleScorpioExplode"), 1);
}

// --- on summon -----------------------------------------------------------------------

TEST_F(AbilityTest, AngelBlessesEveryOtherLivingAllyAndNotItself) {
  PrefabMonsterBattle& angel = Spawn("Angel", 0, -3, 2);  // 5 + 2
  PrefabMonsterBattle& otherAngel = Spawn("Angel", 0, -4);
  PrefabMonsterBattle& ally = Spawn("FireDragon", 0, -2);  // still entering
  PrefabMonsterBattle& fallen = Spawn("FireDragon", 0, -1);
  PrefabMonsterBattle& enemy = Spawn("FireDragon", 1, 2);
  fallen.KillUnit();
  // The maxima are noted before the blessing because the kinds and levels differ; only the
  // increase is compared.
  const int angelMax = angel.ThisMaxHP, otherMax = otherAngel.ThisMaxHP, allyMax = ally.ThisMaxHP;
  const int enemyMax = enemy.ThisMaxHP, baseMax = Base(0).ThisMaxHP;

  angel.ThisMonster->AbilityTrigger(&angel);
  EXPECT_EQ(angel.ThisMaxHP, angelMax);
  EXPECT_EQ(otherAngel.ThisMaxHP, otherMax + 7);
  // Current HP rises together with the maximum, so a unit at full health stays at full health.
  EXPECT_EQ(otherAngel.ThisHP, otherMax + 7);
  EXPECT_EQ(ally.ThisMaxHP, allyMax + 7);
  // Checks that the blessing does not bring a fallen ally back.
  EXPECT_EQ(fallen.ThisHP, 0);
  EXPECT_EQ(enemy.ThisMaxHP, enemyMax);
  EXPECT_EQ(Base(0).ThisMaxHP, baseMax);
  // One effect for each ally blessed: the other angel and the Fire Dragon.
  EXPECT_EQ(effects.Count("ParticleBuffAngel"), 2);
  EXPECT_FLOAT_EQ(angel.DelayAttack, 0.8f);
  EXPECT_EQ(SoundCount("AngelBuff"), 1);
}

TEST_F(AbilityTest, AnAngelBlessesOnceItHasEntered) {
  PrefabMonsterBattle& ally = Spawn("FireDragon", 0, -2);
  const int allyMax = ally.ThisMaxHP;
  // Not inert, so it goes through its real entrance. The blessing is due at about 1.3 s; the
  // checks at 1.2 and 1.4 s sit on either side of it.
  Spawn("Angel", 0, -7.5f, 1, false);
  RunSeconds(1.2f);  // entrance 1 s, the ability 0.3 s later
  EXPECT_EQ(ally.ThisMaxHP, allyMax);
  RunSeconds(0.2f);
  EXPECT_EQ(ally.ThisMaxHP, allyMax + 5);
}

TEST_F(AbilityTest, QueenBeeSummonsPlainBeesThatAreSeenButNotCountedAsSummons) {
  Sturdy(Spawn("EarthGolem", 1, 3));  // something for the aim bot to shoot
  Spawn("AimBot", 0, -3);
  Spawn("QueenBee", 0, -7.5f, 4, false);
  // The bot reacts within the Spawn call itself, before any battle time has passed.
  ASSERT_EQ(SoundCount("AimBotAbility"), 1);  // the queen's own arrival

  ASSERT_TRUE(RunUntil([&] { return !Living("Bee", 0).empty(); }, 2));
  std::vector<Damageable*> bees = Living("Bee", 0);
  ASSERT_EQ(bees.size(), 3u);
  for (Damageable* bee : bees) {
    EXPECT_EQ(bee->ThisMonster->level, 4);
    // The bees carry neither ability text nor the summon tag. That keeps them from summoning more
    // bees in turn.
    EXPECT_TRUE(bee->ThisMonster->ability.empty());
    EXPECT_FALSE(bee->ThisMonster->HasTag(EnumTag::AbilitySummon));
  }
  EXPECT_EQ(SoundCount("sfxBeeSummon"), 1);
  // One shot for the queen plus one for each of the three bees makes 4.
  EXPECT_EQ(SoundCount("AimBotAbility"), 4);  // and one shot per bee
  // The list also records units of the player's side: these bees fight for side 0 and still have
  // to appear in it.
  const auto& seen = Battle().MonsterEnemyNames;
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Bee"), seen.end());
  // A missing save object shows that no summon of a Bee was recorded for the player.
  EXPECT_EQ(Battle().GetSaveObject("Bee"), nullptr);

  RunSeconds(2.5f);  // the bees have entered: they summon nothing
  EXPECT_EQ(SoundCount("sfxBeeSummon"), 1);
  EXPECT_EQ(Living("Bee", 0).size(), 3u);
}

TEST_F(AbilityTest, ABeeWithoutAbilityTextSummonsNothing) {
  std::unique_ptr<_Monster> bumble = CreateMonster("Bumble");
  bumble->ability.clear();
  // Spawns from the edited monster. Spawn would create a fresh one with its ability text intact.
  PrefabMonsterBattle& unit = SpawnCopy(*bumble, 0, -7.5f, false);
  RunSeconds(1.6f);
  EXPECT_TRUE(Living("Bee", 0).empty());
  EXPECT_EQ(SoundCount("sfxBeeSummon"), 0);
  // Proves the entrance finished, so the silence comes from the missing ability text and not from
  // a unit that had yet to act.
  EXPECT_TRUE(unit.IsActive);
}

TEST_F(AbilityTest, AimBotShootsAtAnEnemyWhenThePlayerSummonsAnotherKind) {
  PrefabMonsterBattle& bot = Spawn("AimBot", 0, -3, 3);  // 1 + truncate(1.5 x 2)
  PrefabMonsterBattle& enemy = Spawn("EarthGolem", 1, 3);
  // This summon is the trigger. No battle time runs afterwards, so the shot is checked as it was
  // fired, with 1 + 3 = 4 damage.
  Spawn("FireDragon", 0, -7.5f);

  std::vector<PrefabProjectile*> shots = FlyingShots("AimBotProjectile");
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->SavedDamage, 4);
  EXPECT_FLOAT_EQ(shots[0]->speed, 40);
  EXPECT_EQ(shots[0]->Target, &enemy);
  EXPECT_EQ(shots[0]->Attacker, &bot);
  EXPECT_FLOAT_EQ(bot.DelayAttack, 0.5f);
  EXPECT_EQ(bot.GetNode()->Get<Animator>()->TriggerCount("UseAbility"), 1);
}

TEST_F(AbilityTest, AimBotStaysQuietForTheEnemyAndWithoutATarget) {
  PrefabMonsterBattle& lonely = Spawn("AimBot", 0, -3);
  Spawn("FireDragon", 0, -7.5f);  // no enemy on the field
  EXPECT_TRUE(FlyingShots("AimBotProjectile").empty());
  // A delay of 0 shows that the ability did not even begin; a bot that had fired would be holding
  // its attack for 0.5 s.
  EXPECT_FLOAT_EQ(lonely.DelayAttack, 0);
  // Removed so that the second half has only the enemy's bot on the field and any shot would have
  // to be its own.
  lonely.KillUnit();

  PrefabMonsterBattle& enemyBot = Spawn("AimBot", 1, 3);
  // A summon on the bot's own side and then one by the player: the enemy's bot must answer
  // neither, although it has targets by the end.
  Spawn("EarthGolem", 1, 4);
  Spawn("FireDragon", 0, -7.5f);
  EXPECT_TRUE(FlyingShots("AimBotProjectile").empty());
  EXPECT_FLOAT_EQ(enemyBot.DelayAttack, 0);
  EXPECT_EQ(SoundCount("AimBotAbility"), 0);
}

TEST_F(AbilityTest, BlazeKidSetsEveryEnemyUnitBurningButBlazeHasNothingToBurnWith) {
  PrefabMonsterBattle& kid = Spawn("BlazeKid", 0, -3, 2);  // 2 + 2
  PrefabMonsterBattle& blaze = Spawn("Blaze", 0, -3.5f);
  PrefabMonsterBattle& enemyA = Spawn("EarthGolem", 1, 2);
  // The two enemies stand 5 and 11 units from the kid, and both must burn, so distance plays no
  // part.
  PrefabMonsterBattle& enemyB = Spawn("EarthGolem", 1, 8);
  PrefabMonsterBattle& ally = Spawn("EarthGolem", 0, -1);

  // Blaze goes first, while nobody is burning yet; after the kid's turn its lack of effect could
  // not be seen.
  blaze.ThisMonster->AbilityTrigger(&blaze);
  EXPECT_EQ(ActiveBuff<Burn>(enemyA), nullptr);
  EXPECT_FLOAT_EQ(blaze.DelayAttack, 0);

  kid.ThisMonster->AbilityTrigger(&kid);
  for (PrefabMonsterBattle* enemy : {&enemyA, &enemyB}) {
    ASSERT_NE(ActiveBuff<Burn>(*enemy), nullptr);
    EXPECT_EQ(ActiveBuff<Burn>(*enemy)->BurnDamage, 4);
  }
  EXPECT_EQ(ActiveBuff<Burn>(ally), nullptr);
  // Only units are set on fire; the enemy castle is left out.
  EXPECT_EQ(ActiveBuff<Burn>(Base(1)), nullptr);
  EXPECT_FLOAT_EQ(kid.DelayAttack, 0.9f);
}

TEST_F(AbilityTest, BlitzHastesItselfByItsNumber) {
  PrefabMonsterBattle& blitz = Spawn("Blitz", 0, -3, 9);
  blitz.ThisMonster->AbilityTrigger(&blitz);
  EXPECT_FLOAT_EQ(blitz.BlitzMovePlus, 12);
  EXPECT_FLOAT_EQ(blitz.DelayAttack, 0.3f);
  ASSERT_NE(effects.Last("ParticleBlitzStart"), nullptr);
  // The effect starts 0.1 above the unit's own position rather than exactly on it.
  EXPECT_FLOAT_EQ(effects.Last("ParticleBlitzStart")->at.y, blitz.GetNode()->Position().y + 0.1f);
}

TEST_F(AbilityTest, MinotosHurtsItsOwnBaseAndTamagoHealsItsOwn) {
  // Runs for both sides to show that "own" follows the unit's side and is not tied to the player's
  // castle.
  for (int side : {0, 1}) {
    SCOPED_TRACE("side " + std::to_string(side));
    PrefabBase& own = Base(side);
    PrefabBase& other = Base(1 - side);
    Sturdy(own);
    Sturdy(other);

    PrefabMonsterBattle& minotos = Spawn("Minotos", side, side == 0 ? -3.0f : 3.0f);
    minotos.ThisMonster->AbilityTrigger(&minotos);
    EXPECT_EQ(own.ThisHP, 5000 - 100);
    EXPECT_EQ(other.ThisHP, 5000);

    PrefabMonsterBattle& tamago = Spawn("Tamago", side, side == 0 ? -2.0f : 2.0f, 2);
    tamago.KillUnit();
    // The 100 HP already lost leaves room for the 30 healed: 5000 - 100 + 30 = 4930, below the
    // maximum of 5000. Healing an undamaged castle could not show the full amount.
    EXPECT_EQ(own.ThisHP, 5000 - 100 + 30);
    EXPECT_EQ(other.ThisHP, 5000);
  }
}

// --- on death ---------------------------------------------------------------------------

TEST_F(AbilityTest, BombsBlastTheOtherSideInReachAndOnlyTheSnowBombSlowsTheSurvivors) {
  for (const char* kind : {"Bomb", "SnowBomb"}) {
    SCOPED_TRACE(kind);
    const bool slows = std::string_view(kind) == "SnowBomb";
    PrefabMonsterBattle& bomb = Spawn(kind, 0, 6, 3);
    // The blast is expected to equal the bomb's attack at its level, so the figure is read from
    // the unit instead of written down.
    const int blast = bomb.ThisMonster->GetAttack();
    PrefabMonsterBattle& weak = Spawn("EarthGolem", 1, 7);
    PrefabMonsterBattle& strong = Spawn("EarthGolem", 1, 5);
    PrefabMonsterBattle& far = Spawn("EarthGolem", 1, -1);
    PrefabMonsterBattle& ally = Spawn("EarthGolem", 0, 5.5f);
    // HP exactly equal to the blast: the golem must die from it and therefore must not be slowed
    // afterwards.
    weak.ThisHP = blast;
    for (Damageable* d : {static_cast<Damageable*>(&strong), static_cast<Damageable*>(&far),
                          static_cast<Damageable*>(&ally), static_cast<Damageable*>(&Base(1))}) {
      Sturdy(*d);
    }

    bomb.KillUnit();
    // The blast waits for the swelling to end: nothing has happened at 0.7 s, everything is over
    // at 1.0 s.
    RunSeconds(0.7f);  // still swelling
    EXPECT_EQ(strong.ThisHP, 5000);
    EXPECT_TRUE(bomb.GetNode()->ActiveSelf());
    RunSeconds(0.3f);
    EXPECT_FALSE(weak.IsAlive());
    EXPECT_EQ(strong.ThisHP, 5000 - blast);
    EXPECT_EQ(Base(1).ThisHP, 5000 - blast);
    EXPECT_EQ(far.ThisHP, 5000);
    EXPECT_EQ(ally.ThisHP, 5000);
    EXPECT_EQ(ActiveBuff<SlowDebuff>(strong) != nullptr, slows);
    EXPECT_FLOAT_EQ(strong.SlowDebuff, slows ? 0.5f : 0.0f);
    EXPECT_EQ(ActiveBuff<SlowDebuff>(weak), nullptr);
    EXPECT_EQ(ActiveBuff<SlowDebuff>(far), nullptr);
    EXPECT_FALSE(bomb.GetNode()->ActiveSelf());  // the body went at once, not after 2 s
    // Sounds add up over both rounds, so the second one, with the snow bomb, expects 2.
    EXPECT_EQ(SoundCount("BombExplode"), slows ? 2 : 1);

    for (PrefabMonsterBattle* unit : {&strong, &far, &ally}) unit->KillUnit();
    RunSeconds(2.1f);  // bodies off the field before the next round
  }
}

TEST_F(AbilityTest, ABombThatGoesOffAfterTheBattleEndedHurtsNobody) {
  PrefabMonsterBattle& bomb = Spawn("Bomb", 1, -6);
  Sturdy(Base(0));
  PrefabMonsterBattle& player = Spawn("EarthGolem", 0, -5);
  Sturdy(player);
  bomb.KillUnit();
  // The battle ends after the bomb's death but before its blast, so the check for a running battle
  // has to happen when the bomb goes off.
  Battle().IsPlaying = false;
  RunSeconds(1.0f);
  EXPECT_EQ(player.ThisHP, 5000);
  EXPECT_EQ(Base(0).ThisHP, 5000);
  // The body still has to disappear, even though the blast did no harm.
  EXPECT_FALSE(bomb.GetNode()->ActiveSelf());
}

// Starts from the usual quiet battle, then holds back the regular mana, so that changes in mana
// come from the floras alone.
class FloraTest : public AbilityTest {
 protected:
  void SetUp() override {
    AbilityTest::SetUp();
    // Mana from the clock would blur the figures: hold it back.
    Battle().TimerMana = -1000;
  }
};

TEST_F(FloraTest, APlayerFlorasPetalFliesToTheManaIconAndBringsItsPlainNumber) {
  PrefabMonsterBattle& flora = Spawn("Flora", 0, -2, 5);
  Battle().CurrentMana = 40;
  // Taken before the death, while the unit is still in place, since the petal has to start from
  // this point.
  const Vec3 centre = flora.GetCenterPosition();
  flora.KillUnit();

  ASSERT_NE(effects.Last("ParticleFlora"), nullptr);
  Node* petal = effects.Last("ParticleFlora")->node;
  ASSERT_NE(petal, nullptr);
  // The petal hangs on the UI canvas, not in the scene, which is why its position is compared in
  // screen coordinates below.
  EXPECT_EQ(petal->Parent(), Battle().CanvasUI);
  const Vec2 screen =
      Battle().MainCamera->WorldToScreenPoint(centre, harness->GetEngine().input.ScreenSize()).XY();
  EXPECT_NEAR(petal->Position().x, screen.x, 1e-3);
  EXPECT_NEAR(petal->Position().y, screen.y, 1e-3);

  // The mana arrives with the petal at about 2 s: still 40 after 1.9 s, then 50 after 2.2 s. The
  // gain is 10 even at level 5, so this number does not grow.
  RunSeconds(1.9f);
  EXPECT_EQ(Battle().CurrentMana, 40);
  RunSeconds(0.3f);
  EXPECT_EQ(Battle().CurrentMana, 50);
  const Vec3 icon = Battle().IconMana->Position();
  EXPECT_NEAR(petal->Position().x, icon.x, 1e-3);
  EXPECT_NEAR(petal->Position().y, icon.y, 1e-3);
}

TEST_F(FloraTest, TheManaIsCappedAndAnEnemyFloraBringsNone) {
  // The enemy's flora goes first and alone, so any change from 90 would be its doing.
  Spawn("Sunflora", 1, 2).KillUnit();
  Battle().CurrentMana = 90;
  RunSeconds(2.2f);
  EXPECT_EQ(Battle().CurrentMana, 90);
  EXPECT_EQ(effects.Count("ParticleFlora"), 0);

  Spawn("Sunflora", 0, -2).KillUnit();
  RunSeconds(2.2f);
  // Mana still stood at 90 before this death, so the sum is stopped at the limit of 100.
  EXPECT_EQ(Battle().CurrentMana, 100);
}

TEST_F(FloraTest, WithoutAnEffectToFlyTheManaStillArrives) {
  // Takes away the recorder that SetUp installed, so no petal exists. The mana must still arrive
  // after about 2 s and cannot depend on a flight finishing.
  BattleServices::Current().particles = nullptr;
  Battle().CurrentMana = 10;
  Spawn("Flora", 0, -2).KillUnit();
  RunSeconds(1.9f);
  EXPECT_EQ(Battle().CurrentMana, 10);
  RunSeconds(0.2f);
  EXPECT_EQ(Battle().CurrentMana, 20);
}

// --- the delivery robot -----------------------------------------------------------------

TEST_F(AbilityTest, DeliveryRobotCarriesTheNearestAllyOnItsHalfToTheMiddle) {
  PrefabMonsterBattle& robot = Spawn("DeliveryRobot", 0, -1, 1, true, -1);
  // At 1.5 units along the lane it is closer than the ally at 3, so a plain search for the nearest
  // unit would pick it by mistake.
  PrefabMonsterBattle& acrossTheMiddle = Spawn("EarthGolem", 0, 0.5f);  // nearer, but past the middle
  PrefabMonsterBattle& ally = Spawn("EarthGolem", 0, -4, 1, true, 1.5f);
  PrefabMonsterBattle& fartherAlly = Spawn("EarthGolem", 0, -6);

  robot.ThisMonster->AbilityTrigger(&robot);
  EXPECT_FLOAT_EQ(robot.DelayAttack, 1.1f);
  EXPECT_EQ(SoundCount("DeliveryRobotAbility"), 1);
  EXPECT_EQ(effects.Count("ParticleDeliveryRobot"), 1);
  EXPECT_EQ(robot.ThisMonster->draggedMonster, &ally);

  // 0.3 s wait, 0.15 s to the pick-up at -2.5, 0.25 s on to the middle
  // (the ally needs 0.4 s), plus the tweens' last frames.
  RunSeconds(0.25f);
  // After 0.25 s the robot is still within its 0.3 s wait and must not have moved.
  EXPECT_FLOAT_EQ(robot.GetNode()->Position().x, -1);
  RunSeconds(0.95f);
  // By 1.2 s both have arrived: wait, pick-up and the ally's ride take 0.3 + 0.15 + 0.4 = 0.85 s.
  // The robot began at depth -1 and ends at the ally's 1.5.
  const Vec3 r = robot.GetNode()->Position(), a = ally.GetNode()->Position();
  EXPECT_NEAR(r.x, 0, 1e-4);
  EXPECT_NEAR(r.z, 1.5f, 1e-4);  // it drove along the ally's depth line
  EXPECT_NEAR(a.x, 0, 1e-4);
  EXPECT_NEAR(a.z, 1.5f, 1e-4);
  EXPECT_FLOAT_EQ(acrossTheMiddle.GetNode()->Position().x, 0.5f);
  EXPECT_FLOAT_EQ(fartherAlly.GetNode()->Position().x, -6);
  EXPECT_EQ(robot.GetNode()->Get<Animator>()->TriggerCount("Idle"), 1);
}

TEST_F(AbilityTest, DeliveryRobotWithNoAllyOnItsHalfDrivesAloneToTheMiddle) {
  PrefabMonsterBattle& robot = Spawn("DeliveryRobot", 0, -7.5f, 1, true, 0.5f);
  // The only ally is already past the middle, so there is nobody to carry.
  PrefabMonsterBattle& ahead = Spawn("EarthGolem", 0, 2);
  robot.ThisMonster->AbilityTrigger(&robot);
  EXPECT_EQ(robot.ThisMonster->draggedMonster, nullptr);

  // The drive ends at 0.3 + 0.75 = 1.05 s, so the robot is just short of the middle here and there
  // by the next check. It keeps its own depth of 0.5, having no ally to line up with.
  RunSeconds(1.0f);  // 0.3 s, then 7.5 units at 10 per second
  EXPECT_LT(robot.GetNode()->Position().x, 0);
  RunSeconds(0.25f);
  EXPECT_NEAR(robot.GetNode()->Position().x, 0, 1e-4);
  EXPECT_NEAR(robot.GetNode()->Position().z, 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(ahead.GetNode()->Position().x, 2);
  EXPECT_EQ(robot.GetNode()->Get<Animator>()->TriggerCount("Idle"), 1);
}

// --- whole battles ---------------------------------------------------------------------

TEST(AbilityBattleTest, ADeckOfAbilitiesFightsAWholeBattle) {
  // Declared before the harness so that it is destroyed after it. This test uses no fixture and
  // sets up everything itself, with the stage's own enemies taking part.
  battle_test::RecordingServices services;
  BattleOptions options;
  options.stage = "1-12";
  // A fixed seed is set for the run, and the time limit bounds a battle that neither side wins.
  options.seed = 11;
  options.maxSeconds = 240;
  for (const char* kind : {"QueenBee", "Bomb", "Flora", "DeliveryRobot", "AimBot", "Angel"}) {
    options.deck.push_back({kind, 8, {}});
  }
  BattleHarness harness(options);
  ASSERT_TRUE(harness.SetUp()) << harness.Result().error;
  BattleResult result = harness.Run();
  // Winning or losing is not checked, only that the battle did not end in an error; changes in
  // balance therefore do not break this test.
  EXPECT_NE(result.result, "error") << result.error;
  EXPECT_GT(result.summons, 0);

  // The queen's bees joined the fight without being summons of the player.
  EngineBattle& battle = *harness.Battle();
  const auto& seen = battle.MonsterEnemyNames;
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Bee"), seen.end());
  EXPECT_EQ(battle.GetSaveObject("Bee"), nullptr);
  // The queen did count as a player summon. Her entry is stored under the display name with the
  // space, although the deck lists her as QueenBee.
  EXPECT_NE(battle.GetSaveObject("Queen Bee"), nullptr);
}

}  // namespace
}  // namespace ability_test
