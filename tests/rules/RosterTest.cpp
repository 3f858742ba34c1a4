/*
 * Checks the monster roster from three sides: creation by name, the identity and constants a kind
 * gives its monsters, and the hooks that attach behaviour to a kind. Identity (elements, tags,
 * rarity, ability key) builds up along the chain of parent rows, while constants come from the
 * kind's own row alone, and ResetVariable writes those constants again. Hooks are looked up along
 * the same chain, nearest first. They are held outside the monsters, so the hook tests share a
 * fixture that clears them after each test.
 */
#include "platform/Log.h"
#include "rules/MonsterRoster.h"
#include "rules/monsters/MonsterKind.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using enum enumElement;
using enum EnumTag;

// Uses a non-fatal check because the fatal ones can only return from void functions. The result
// can therefore still be null, and callers that loop over many kinds assert it again before using
// it.
std::unique_ptr<_Monster> Make(std::string_view name) {
  auto monster = CreateMonster(name);
  EXPECT_NE(monster, nullptr) << name;
  return monster;
}

}  // namespace

TEST(Roster, EveryKindIsCreatableByClassNameAndBySpacedName) {
  std::set<std::string> names;
  for (const MonsterKindRow& row : MonsterRoster()) {
    auto byClass = Make(row.className);
    ASSERT_NE(byClass, nullptr);
    EXPECT_EQ(byClass->ClassName(), row.className);
    EXPECT_EQ(byClass->prefabName, row.className) << "class name is the name without spaces";
    EXPECT_EQ(byClass->level, 1);
    EXPECT_TRUE(byClass->EquippedItem.empty());
    EXPECT_FALSE(byClass->element.empty()) << row.className;

    // The display name has to lead back to the same class, so either spelling creates the same
    // kind.
    auto byName = Make(byClass->name);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->ClassName(), row.className);
    // The set swallows duplicates, so two kinds with one display name would leave it smaller than
    // the roster.
    names.insert(byClass->name);
  }
  EXPECT_EQ(MonsterRoster().size(), 57u);
  EXPECT_EQ(names.size(), MonsterRoster().size()) << "two kinds share a name";
  // The registry lists one name per kind, even though two spellings are accepted.
  EXPECT_EQ(MonsterRegistry().Names().size(), MonsterRoster().size());
}

TEST(Roster, UnknownNameGivesNothingAndALogLine) {
  // Collects log output while it is in scope, so it must exist before the failing calls.
  Log::Capture capture;
  EXPECT_EQ(CreateMonster("Water Dragon"), nullptr);
  EXPECT_EQ(CreateMonster(""), nullptr);
  EXPECT_TRUE(capture.Contains("Water Dragon"));
}

// Evolved kinds: elements accumulate along the derivation path, tags are
// the union, rarity, name and ability key are the last set.
struct DerivedCase {
  const char* kind;
  // Compared as an ordered list, with the elements of the root first: Bloom must give Nature and
  // then Fighting, not the reverse.
  std::vector<enumElement> elements;
  std::vector<EnumTag> tags;
  RarityName rarity;
  // The key may come from an ancestor, as with Inferno Dragon, which carries the Flaming Dragon's.
  // An empty string means that no class on the path set one.
  const char* ability;
};

TEST(Roster, DerivedKindsAccumulateIdentityAlongThePath) {
  const DerivedCase cases[] = {
      {"FlamingDragon", {Fire, Flying}, {AbilityOnDealDamage}, RarityName::Common, "Flaming Dragon Ability"},
      {"InfernoDragon", {Fire, Flying}, {AbilityOnDealDamage}, RarityName::Common, "Flaming Dragon Ability"},
      {"Bloom", {Nature, Fighting}, {}, RarityName::Uncommon, "Bud Ability"},
      {"Blossom", {Nature, Fighting}, {}, RarityName::Uncommon, "Bud Ability"},
      {"Bumble", {Flying, Poison}, {AbilitySummon}, RarityName::Common, "Bee Ability"},
      {"QueenBee", {Flying}, {AbilitySummon}, RarityName::Common, "Bee Ability"},
      {"GrimReaper", {Dark, Flying}, {AbilityOnKill}, RarityName::Rare, "Grim Stalker Ability"},
      {"Hydralet", {Fire, Poison}, {AbilityOnDealDamage}, RarityName::Uncommon, "Snakelet Ability"},
      {"Deivalos", {Fire, Dark}, {AbilityOnOtherDead}, RarityName::Rare, "Deimos Ability"},
      {"Spikeshell", {Water, Fighting}, {}, RarityName::Common, "Hardshell Ability"},
      {"Gust", {Wind, Water}, {}, RarityName::Common, "Gust Ability"},
      {"Vesper", {Dark, Magic}, {}, RarityName::Common, "Fangs Ability"},
      {"Sunflora", {Nature, Magic}, {AbilityDead}, RarityName::Uncommon, "Flora Dead"},
      {"BlazeKid", {Fire, Magic}, {AbilitySummon}, RarityName::Uncommon, "Blaze Ability"},
      {"MetalRobot", {Robot}, {}, RarityName::Uncommon, "Tech Robot Ability"},
      {"TankerRobot", {Robot}, {}, RarityName::Uncommon, "Tech Robot Ability"},
      {"Giantworm", {Earth}, {}, RarityName::Enemy, ""},
      {"Spooky", {Dark}, {}, RarityName::Common, "Ghost Ability"},
  };
  for (const DerivedCase& c : cases) {
    SCOPED_TRACE(c.kind);
    auto monster = Make(c.kind);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->element, c.elements);
    EXPECT_EQ(monster->ArrayTags, c.tags);
    EXPECT_EQ(monster->ThisRarity, c.rarity);
    EXPECT_EQ(monster->ability, c.ability);
  }
}

// The Magma Golem evolves from the Earth Golem but must not pick up Earth, because evolving alone
// passes on no elements; only derivation does.
TEST(Roster, GolemsHaveOnlyTheirOwnElement) {
  EXPECT_EQ(Make("Earth Golem")->element, std::vector<enumElement>{Earth});
  EXPECT_EQ(Make("Ice Golem")->element, std::vector<enumElement>{Ice});
  EXPECT_EQ(Make("Magma Golem")->element, std::vector<enumElement>{Fire});
}

// The derivation rules on a small made-up family, so each rule shows alone.
TEST(Roster, DerivationRulesOnAFamilyOfThree) {
  MonsterStatsRow parentStats{10, 20, 5, 1, 2, 1, 0, 1.5, 10, 1, 5, 3, 0, 1, 0, 0};
  // Attack and movement are zero here but 5 and 10 in the parent, so a value leaking down from the
  // parent would show at once.
  MonsterStatsRow childStats{12, 30, 0, 0, 0, 0, 0, 2, 0, 4, 8, 0, 0, 0.7f, 0, 0};
  MonsterKindRow root{"Root", "", "Root Kind", RarityName::Rare, {Fire}, {AbilityDead}, "Root Ability", 0,
                      parentStats, "RootAttack", "RootImpact"};
  // Repeats the parent's AbilityDead to show that tags merge without duplicates. The null ability
  // means the row sets no key. Common after Rare shows that the last rarity wins, not the highest.
  MonsterKindRow child{"Child", "Root", "Child Kind", RarityName::Common, {Flying}, {AbilityDead, AbilityOnKill},
                       nullptr, 0, childStats, "ChildAttack", ""};
  // The flag drops the elements gathered so far, Fire and Flying, before this row's Ice is added.
  // The empty tag list adds nothing and removes nothing.
  MonsterKindRow grandchild{"Grand", "Child", "Grand Kind", RarityName::Myth, {Ice}, {}, "Grand Ability",
                            MonsterKindRow::kClearsElements, childStats, "", ""};
  // These rows are not in the roster, so the parent links are set by hand. They must be in place
  // before a kind is built, since construction gathers identity through them.
  child.parent = &root;
  grandchild.parent = &child;

  MonsterKind made(child);
  EXPECT_EQ(made.element, (std::vector<enumElement>{Fire, Flying}));
  EXPECT_EQ(made.ArrayTags, (std::vector<EnumTag>{AbilityDead, AbilityOnKill}));
  EXPECT_EQ(made.ThisRarity, RarityName::Common);
  EXPECT_EQ(made.name, "Child Kind");
  // Derived from the display name with its spaces removed, not from the class name, which is just
  // Child.
  EXPECT_EQ(made.prefabName, "ChildKind");
  EXPECT_EQ(made.ability, "Root Ability") << "a class that sets no key keeps its ancestor's";
  // Only the kind's own constants apply, never an ancestor's.
  EXPECT_EQ(made.cost, 12);
  EXPECT_FLOAT_EQ(made.atk, 0);
  EXPECT_FLOAT_EQ(made.move, 0);
  EXPECT_FLOAT_EQ(made.range, 4);
  EXPECT_EQ(made.sfxAttack, "ChildAttack");
  // The row's empty sound stays empty; the parent's RootImpact is not used as a fallback.
  EXPECT_EQ(made.sfxAttackImpact, "");

  MonsterKind cleared(grandchild);
  EXPECT_EQ(cleared.element, std::vector<enumElement>{Ice});
  // Clearing touches elements only, so the tags of both ancestors are still here.
  EXPECT_EQ(cleared.ArrayTags, (std::vector<EnumTag>{AbilityDead, AbilityOnKill}));
  EXPECT_EQ(cleared.ThisRarity, RarityName::Myth);
  EXPECT_EQ(cleared.ability, "Grand Ability");
}

// Everything the reset must restore and everything it must leave alone is altered first, so each
// check below can tell the two groups apart.
TEST(Roster, ResetVariableRewritesOnlyTheConstants) {
  auto dragon = Make("Flaming Dragon");
  dragon->level = 7;
  dragon->name = "Renamed";
  dragon->ability = "Other Ability";
  dragon->element.push_back(Ice);
  dragon->cost = 99;  // a saved cost is replaced by the kind's
  dragon->hp = 1;
  dragon->growthatk = 0;
  dragon->sfxAttack = "x";
  // In spite of this raise, atk has to read 12 after the reset.
  dragon->IncreaseAttack(50);

  dragon->ResetVariable();
  EXPECT_EQ(dragon->cost, 15);
  EXPECT_FLOAT_EQ(dragon->hp, 36);
  EXPECT_FLOAT_EQ(dragon->atk, 12);
  EXPECT_FLOAT_EQ(dragon->growthatk, 2.2f);
  EXPECT_EQ(dragon->sfxAttack, "FireDragonAttack");
  EXPECT_EQ(dragon->level, 7);
  EXPECT_EQ(dragon->name, "Renamed");
  EXPECT_EQ(dragon->ability, "Other Ability");
  // The added Ice stays and nothing is doubled, so a reset does not gather the elements again.
  EXPECT_EQ(dragon->element, (std::vector<enumElement>{Fire, Flying, Ice}));
}

// Blitz is an exception to the test above: its reset writes the ability key too, where the
// dragon's leaves a changed key alone.
TEST(Roster, BlitzWritesItsAbilityKeyOnReset) {
  auto blitz = Make("Blitz");
  EXPECT_EQ(blitz->ability, "Blitz Ability");
  blitz->ability = "";
  blitz->ResetVariable();
  EXPECT_EQ(blitz->ability, "Blitz Ability");
}

struct StatsCase {
  const char* kind;
  // Values follow the row's column order, cost first. For FireDragon that reads cost 15, hp 27,
  // atk 9, luck 15.
  MonsterStatsRow stats;
  const char* sfxAttack;
  const char* sfxAttackImpact;
};

// A few rows read back through the monster's fields, one per shape of row.
TEST(Roster, ConstantsOfSampleKinds) {
  const StatsCase cases[] = {
      {"FireDragon", {15, 27, 9, 15, 2, 1.8f, 1.5f, 1.35f, 16, 1, 3, 0, 0, 1, 0, 0}, "FireDragonAttack", ""},
      {"Bee", {12, 8, 4, 14, 1.45f, 1.1f, 1.7f, 0.8f, 17, 1, 4, 1, 0, 0.7f, -0.15f, 0}, "BeeAttack", ""},
      {"PracticeDummy", {10, 100, 0, 0, 9, 0, 0, 0, 0, 0, 20, 0, 0, 1, 0, 0}, "", ""},
      {"DragonBoss", {90, 240, 15, 0, 0, 0, 0, 2, 0, 1.9f, 0, 15, 0, 1, 0, 0}, "EarthGolemAttack", ""},
      {"StagBeetleBoss", {90, 1100, 50, 20, 0, 0, 0, 1.5f, 35, 1.5f, 0, 0, 0, 1, 0, 0}, "StagBeetleAttack", ""},
      {"TreantBoss", {90, 750, 20, 20, 0, 0, 0, 2, 2.5f, 1.9f, 0, 25, 0, 1, 0, 0}, "", ""},
      {"Firefly", {24, 20, 14, 10, 1.3f, 1.9f, 1.45f, 2.6f, 9, 3.5f, 20, 0, 0, 1.8f, 0, -0.5f}, "FireflyAttack",
       "FireflyAttackImpact"},
      {"Hydralet", {28, 38, 16, 16, 2.85f, 2.5f, 2.8f, 2.8f, 5.2f, 1.6f, 55, 200, 0, 0.7f, 0.1f, 0}, "SnakeletAttack",
       ""},
  };
  for (const StatsCase& c : cases) {
    SCOPED_TRACE(c.kind);
    auto m = Make(c.kind);
    ASSERT_NE(m, nullptr);
    const MonsterStatsRow& s = c.stats;
    EXPECT_EQ(m->cost, s.cost);
    // Must list the fields in the same order as the expected array below, since the two are
    // compared by position. Cost is checked separately, so column 0 in a failure message is hp and
    // column 7 is move.
    const float actual[] = {m->hp,     m->atk,          m->luck,          m->growthhp,   m->growthatk,
                            m->growthluck, m->aspd,     m->move,          m->range,      m->cooldown,
                            m->abilityNumber, m->abilityGrowth, m->PrefabScale, m->OffsetAttackImpact,
                            m->OffsetDelaySpawn};
    const float expected[] = {s.hp,     s.atk,          s.luck,          s.growthhp,   s.growthatk,
                              s.growthluck, s.aspd,     s.move,          s.range,      s.cooldown,
                              s.abilityNumber, s.abilityGrowth, s.PrefabScale, s.OffsetAttackImpact,
                              s.OffsetDelaySpawn};
    for (size_t i = 0; i < std::size(actual); ++i) EXPECT_FLOAT_EQ(actual[i], expected[i]) << "column " << i;
    EXPECT_EQ(m->sfxAttack, c.sfxAttack);
    EXPECT_EQ(m->sfxAttackImpact, c.sfxAttackImpact);
  }
}

// --- behaviour hooks ---

class RosterHooks : public ::testing::Test {
 protected:
  // Hooks would otherwise outlive the test that set them, and their lambdas hold references to
  // that test's local variables. A later test firing one would reach variables that no longer
  // exist. This also runs when a fatal check ends a test early.
  void TearDown() override { ClearMonsterHooks(); }
};

TEST_F(RosterHooks, EvolvedKindsInheritTheNearestHook) {
  std::vector<std::string> fired;
  // Set by class name here and by spaced name further down; both are accepted. The hook receives
  // the monster that fired, so an inherited hook still reports the evolved class.
  ASSERT_TRUE(SetAbilityTriggerHook("FireDragon", [&](_Monster& self, Damageable*, std::string_view) {
    fired.push_back("dragon:" + self.ClassName());
  }));
  auto inferno = Make("Inferno Dragon");
  auto flaming = Make("Flaming Dragon");
  auto ice = Make("Ice Dragon");
  inferno->AbilityTrigger();
  flaming->AbilityTrigger(nullptr);
  ice->AbilityTrigger();  // not on the fire dragon's path
  EXPECT_EQ(fired, (std::vector<std::string>{"dragon:InfernoDragon", "dragon:FlamingDragon"}));

  // A hook of its own on the middle kind takes over for it and below.
  ASSERT_TRUE(SetAbilityTriggerHook("Flaming Dragon", [&](_Monster&, Damageable*, std::string_view) {
    fired.push_back("flaming");
  }));
  fired.clear();
  inferno->AbilityTrigger();
  // The Fire Dragon lies above the kind that was just hooked, so it keeps its own hook:
  // inheritance runs downwards only.
  Make("Fire Dragon")->AbilityTrigger();
  EXPECT_EQ(fired, (std::vector<std::string>{"flaming", "dragon:FireDragon"}));
}

TEST_F(RosterHooks, SpawnEffectAndAbilityAreInheritedSeparately) {
  int spawned = 0;
  int triggered = 0;
  ASSERT_TRUE(SetParticleOnSpawnHook("Fangs", [&](_Monster&, Damageable*) { ++spawned; }));
  // Set on the derived kind only. Vesper therefore takes its spawn effect from Fangs and its
  // ability from itself.
  ASSERT_TRUE(SetAbilityTriggerHook("Vesper", [&](_Monster&, Damageable*, std::string_view) { ++triggered; }));
  auto vesper = Make("Vesper");
  vesper->ParticleOnSpawn(nullptr);
  vesper->AbilityTrigger();
  // Fires nothing, because a hook on Vesper does not reach up to Fangs; the count stays at 1
  // instead of 2.
  Make("Fangs")->AbilityTrigger();
  EXPECT_EQ(spawned, 1);
  EXPECT_EQ(triggered, 1);
}

TEST_F(RosterHooks, UnknownKindIsRefused) {
  Log::Capture capture;
  EXPECT_FALSE(SetAbilityTriggerHook("Dragonite", [](_Monster&, Damageable*, std::string_view) {}));
  EXPECT_FALSE(SetParticleOnSpawnHook("", [](_Monster&, Damageable*) {}));
  // Each of the two refusals has to leave at least one line in the log.
  EXPECT_GE(capture.Lines().size(), 2u);
}

TEST_F(RosterHooks, CopiesKeepTheirKindsBehaviour) {
  int triggered = 0;
  ASSERT_TRUE(SetAbilityTriggerHook("Bomb", [&](_Monster&, Damageable*, std::string_view) { ++triggered; }));
  // The source is a temporary that is gone after this statement, so the behaviour must come from
  // the kind and not from the monster that was cloned.
  auto copy = Make("Bomb")->Clone();
  copy->AbilityTrigger();
  EXPECT_EQ(triggered, 1);
  EXPECT_EQ(copy->ClassName(), "Bomb");
}
