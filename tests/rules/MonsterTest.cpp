/*
 * Pins how a monster's numbers come out of its base values, its level and the items it wears, then
 * how tags and equipment slots behave. The stat tests build a monster with Make, often dress it
 * with Wear, and read a getter. Some equipment tests also install a RecordingHost, which receives
 * displaced items and counts save requests. Without a host, AddEquipItem and RemoveItem hand the
 * displaced item back to the caller, so ownership takes one of two paths.
 */
#include "platform/Log.h"
#include "rules/Item.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"

#include <gtest/gtest.h>

namespace {

// Creates a monster by name and sets its level. An unknown name is recorded as a failure and
// yields null, since the ASSERT macros of gtest cannot be used in a function that returns a value.
// The tests dereference the result at once, so the name has to exist in the roster.
std::unique_ptr<_Monster> Make(std::string_view name, int level = 1) {
  auto monster = CreateMonster(name);
  EXPECT_NE(monster, nullptr) << name;
  if (monster) monster->level = level;
  return monster;
}

// An item carrying exactly the given entries.
std::unique_ptr<_Item> ItemWith(std::initializer_list<ItemStats> entries) {
  auto item = CreateItem("Bracer");
  // The Bracer is just a carrier. Its own HP 4 has to go, or it would be added to the expected
  // health.
  item->ArrayItemStats.clear();
  // Appending keeps repeated kinds of entry, whereas AddItemStats would overwrite the first one.
  for (const ItemStats& entry : entries) item->ArrayItemStats.push_back(entry);
  return item;
}

// Uses the number of worn items as the next slot, so successive calls fill 0, 1, 2 and do not
// displace one another. This holds while a test does not also choose slots by hand. The monster
// takes ownership of the item.
void Wear(_Monster& monster, std::unique_ptr<_Item> item) {
  const int slot = static_cast<int>(monster.EquippedItem.size());
  monster.AddEquipItem(std::move(item), slot);
}

void Wear(_Monster& monster, std::string_view itemName) { Wear(monster, CreateItem(itemName)); }

// Records what a monster hands back to the profile.
class RecordingHost : public MonsterHost {
 public:
  // The host is registered for exactly as long as the object lives. The destructor clears the
  // pointer without restoring an earlier one, so two hosts must not overlap, and tests that need
  // no host find null again.
  RecordingHost() { sharedMonsterHost = this; }
  ~RecordingHost() override { sharedMonsterHost = nullptr; }
  void AddItem(std::unique_ptr<_Item> item) override { inventory.push_back(std::move(item)); }
  void SaveGame() override { ++saves; }

  std::vector<std::unique_ptr<_Item>> inventory;
  int saves = 0;
};

using enum EnumItemStats;

}  // namespace

// --- health, attack, luck: growth and items added as floats, one truncation ---

struct LevelCase {
  // The level is the input; the other three are the expected whole numbers.
  int level;
  int maxHP, attack, luck;
};

TEST(MonsterStats, FireDragonGrowsPerLevel) {
  // Growth counts from level 1, so level 5 adds four steps: attack 9 + 1.8 x 4 = 16.2, read as 16.
  const LevelCase cases[] = {{1, 27, 9, 15}, {5, 35, 16, 21}, {2, 29, 10, 16}, {11, 47, 27, 30}};
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.level);
    auto dragon = Make("Fire Dragon", c.level);
    EXPECT_EQ(dragon->GetMaxHP(), c.maxHP);
    EXPECT_EQ(dragon->GetAttack(), c.attack);
    EXPECT_EQ(dragon->GetLuck(), c.luck);
  }
}

TEST(MonsterStats, ItemFractionsAddBeforeTheOneTruncation) {
  auto dragon = Make("Fire Dragon", 5);  // attack 16.2 before items
  Wear(*dragon, ItemWith({{Attack, 0.5f}, {HP, 0.6f}, {Luck, 0.5f}}));
  Wear(*dragon, ItemWith({{Attack, 0.4f}, {HP, 0.6f}, {Luck, 0.5f}}));
  // Truncating each part apart would give 16, 35 and 21.
  EXPECT_EQ(dragon->GetAttack(), 17);  // 16.2 + 0.9
  EXPECT_EQ(dragon->GetMaxHP(), 36);   // 35 + 1.2
  EXPECT_EQ(dragon->GetLuck(), 22);    // 21 + 1.0
}

TEST(MonsterStats, GrowthIsComputedInSinglePrecision) {
  // 18 + 1.15 x 20 is exactly 41 in single precision; carried out in double
  // on the stored 1.15f it would fall to 40.99999... and truncate to 40.
  // The same for the fire dragon's attack at level 11 (9 + 1.8 x 10).
  EXPECT_EQ(Make("Aim Bot", 21)->GetMaxHP(), 41);
  EXPECT_EQ(Make("Fire Dragon", 11)->GetAttack(), 27);
}

TEST(MonsterStats, NegativeItemValuesTruncateTowardZero) {
  auto dragon = Make("Fire Dragon");
  Wear(*dragon, ItemWith({{Attack, -9.5f}}));
  EXPECT_EQ(dragon->GetAttack(), 0);  // -0.5 truncates to 0, not -1
}

// --- cost ---

TEST(MonsterStats, CostAddsEachItemsWholeCost) {
  // Two rings in different slots stack, each with Cost -1: the dragon's 15 drops to 14 and then
  // 13.
  auto dragon = Make("Fire Dragon");
  Wear(*dragon, "Discount Ring");
  EXPECT_EQ(dragon->GetCost(), 14);
  Wear(*dragon, "Discount Ring");
  EXPECT_EQ(dragon->GetCost(), 13);
  Wear(*dragon, ItemWith({{Cost, 0.9f}}));  // whole numbers per entry
  EXPECT_EQ(dragon->GetCost(), 13);
}

// --- attack interval, move, range, cooldown ---

TEST(MonsterStats, AspdItemsArePercentagesAtHalfStrength) {
  // The value is an interval, so a faster monster has a smaller one. The entries add up to 16 + 4
  // = 20 percent, half of that counts, and 2 x (1 - 0.10) = 1.8.
  auto bomb = Make("Bomb");  // aspd 2
  EXPECT_FLOAT_EQ(bomb->GetAspd(), 2.0f);
  Wear(*bomb, ItemWith({{Aspd, 16}}));
  Wear(*bomb, "Dagger");  // +4, 20 in all
  EXPECT_FLOAT_EQ(bomb->GetAspd(), 1.8f);
}

TEST(MonsterStats, ImmobileKindsStayImmobile) {
  // The pot's own move is 0, and boots must not make it walk. The dragon moves 16 by itself, so it
  // gains the full amount: 16 + 1 + 0.5 = 17.5.
  auto pot = Make("Flower Pot");
  Wear(*pot, "Adventurer Boots");
  Wear(*pot, "Evasive Boots");
  EXPECT_FLOAT_EQ(pot->GetMove(), 0.0f);

  auto dragon = Make("Fire Dragon");
  Wear(*dragon, "Adventurer Boots");
  Wear(*dragon, ItemWith({{Move, 0.5f}}));
  EXPECT_FLOAT_EQ(dragon->GetMove(), 17.5f);
}

struct RangeCase {
  const char* kind;
  float range;  // set on the monster
  float expected;
  bool melee;
};

TEST(MonsterStats, MeleeMonstersGainNothingFromRangeItems) {
  // The rows sit on both sides of the border: 1.9 is still melee and gains nothing, while 2.0 is
  // ranged and gains 1 + 0.5 from the two items, 3.5 in all.
  const RangeCase cases[] = {
      {"Fire Dragon", 1.0f, 1.0f, true},
      {"Bomb", 0.5f, 0.5f, true},
      {"Fire Dragon", 1.9f, 1.9f, true},
      {"Bloom", 4.0f, 5.5f, false},
      {"Bloom", 2.0f, 3.5f, false},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " range " << c.range);
    auto monster = Make(c.kind);
    monster->range = c.range;
    Wear(*monster, ItemWith({{Range, 1.0f}}));
    Wear(*monster, "Golden Bow");  // RangePlus 0.5
    EXPECT_FLOAT_EQ(monster->GetRange(), c.expected);
    // Asked with the items on: counting them would carry 1.9 to 3.4, yet the answer must remain
    // melee.
    EXPECT_EQ(monster->IsMelee(), c.melee);
  }
}

TEST(MonsterStats, CooldownAddsItemCooldownAsFloat) {
  // The dragon's 3 falls by 0.5 and 0.25. Truncating each entry first would lose both reductions.
  auto dragon = Make("Fire Dragon");
  Wear(*dragon, ItemWith({{Cooldown, -0.5f}}));
  Wear(*dragon, ItemWith({{Cooldown, -0.25f}}));
  EXPECT_FLOAT_EQ(dragon->GetCooldown(), 2.25f);
}

// --- ability number, total power, display ---

TEST(MonsterStats, AbilityNumberTruncatesGrowthAndBaseApart) {
  auto phantom = Make("Phantom");  // number 5, growth 0.5
  // Level 2 adds 0.5, which truncates to 0, and level 3 adds 0.5 x 2 = 1. The number therefore
  // rises at every second level.
  const int expected[] = {5, 5, 6, 6, 7};
  for (int level = 1; level <= 5; ++level) {
    phantom->level = level;
    EXPECT_EQ(phantom->GetAbilityNumber(), expected[level - 1]) << "level " << level;
  }
  EXPECT_EQ(Make("Flaming Dragon", 5)->GetAbilityNumber(), 6);
  EXPECT_EQ(Make("Fire Dragon", 9)->GetAbilityNumber(), 0);
}

// The parts are the level, 5 x attack per interval, 5 x move, 2 x (health + luck) and 10 for each
// element. The quotient is truncated before it is multiplied: 9 / 1.35 = 6.67 counts as 6 and
// gives 30, not 33.
TEST(MonsterStats, TotalPower) {
  // 1 + 5 x trunc(9 / 1.35) + 5 x 16 + 2 x (27 + 15) + 10 x 1
  EXPECT_EQ(Make("Fire Dragon")->GetTotalPower(), 1 + 30 + 80 + 84 + 10);
  // 5 + 5 x trunc(16 / 1.35) + 5 x 16 + 2 x (35 + 21) + 10
  EXPECT_EQ(Make("Fire Dragon", 5)->GetTotalPower(), 5 + 55 + 80 + 112 + 10);
  // No attack: no attack share (and no division by its interval of 0).
  EXPECT_EQ(Make("Practice Dummy")->GetTotalPower(), 1 + 0 + 0 + 2 * (100 + 0) + 10);
  // Two elements count twice.
  auto flaming = Make("Flaming Dragon");  // 12 / 2.6, move 12, hp 36, luck 15
  EXPECT_EQ(flaming->GetTotalPower(), 1 + 5 * 4 + 60 + 2 * (36 + 15) + 20);
}

TEST(MonsterStats, TotalPowerWithoutAnAttackIntervalIsDefined) {
  auto dragon = Make("Fire Dragon");
  // Here the attack is still 9, so the zero interval itself must switch off the attack share. A
  // float division would give infinity, and converting that to an int is undefined.
  dragon->aspd = 0;
  EXPECT_EQ(dragon->GetTotalPower(), 1 + 0 + 80 + 84 + 10);
}

TEST(MonsterStats, PrefabScaleBelowHalfMeansOne) {
  auto bee = Make("Bee");
  EXPECT_FLOAT_EQ(bee->GetPrefabScale(), 0.7f);
  // The border value 0.5 is kept as it is; 0.4 and an unset 0 both fall back to 1.
  bee->PrefabScale = 0.5f;
  EXPECT_FLOAT_EQ(bee->GetPrefabScale(), 0.5f);
  bee->PrefabScale = 0.4f;
  EXPECT_FLOAT_EQ(bee->GetPrefabScale(), 1.0f);
  bee->PrefabScale = 0;
  EXPECT_FLOAT_EQ(bee->GetPrefabScale(), 1.0f);
}

// The number in the text is the one that grows with the level, so descriptions have to be built at
// the call. A kind without ability text gives an empty string.
TEST(MonsterStats, DescriptionCarriesTheAbilityNumber) {
  auto flaming = Make("Flaming Dragon", 5);
  EXPECT_EQ(flaming->GetDesc(), "Apply Burn when attacking, dealing 6 damage every 2 seconds for 10 seconds");
  auto hardshell = Make("Hardshell", 3);  // 2 + trunc(1 x 2)
  EXPECT_EQ(hardshell->GetDesc(), "Reduces incoming damage by 4");
  EXPECT_EQ(Make("Fire Dragon")->GetDesc(), "");
}

// The icon path uses the name without its space. A kind that evolves from nothing names itself as
// its base.
TEST(MonsterStats, IdentityTexts) {
  auto queen = Make("Queen Bee");
  EXPECT_EQ(queen->GetOriginalName(), "Queen Bee");
  EXPECT_EQ(queen->GetBaseMonsterOriginalName(), "Bee");
  EXPECT_EQ(queen->GetIcon(), "MonsterIcon/QueenBee");
  EXPECT_EQ(Make("Phantom")->GetBaseMonsterOriginalName(), "Phantom");
}

TEST(MonsterStats, IncreaseAttackLastsUntilReset) {
  auto dragon = Make("Fire Dragon");
  // The bonus is added to the computed attack, 9 + 3 = 12, and ResetVariable takes it away without
  // touching the base.
  dragon->IncreaseAttack(3);
  EXPECT_EQ(dragon->GetAttack(), 12);
  dragon->ResetVariable();
  EXPECT_EQ(dragon->GetAttack(), 9);
}

// --- tags ---

TEST(MonsterTags, EachTagAtMostOnce) {
  auto dragon = Make("Fire Dragon");
  dragon->addTag(EnumTag::AbilityOnDealDamage);
  dragon->addTag(EnumTag::AbilityDead);
  dragon->addTag(EnumTag::AbilityDead);
  EXPECT_EQ(dragon->ArrayTags, (std::vector<EnumTag>{EnumTag::AbilityOnDealDamage, EnumTag::AbilityDead}));
  EXPECT_TRUE(dragon->HasTag(EnumTag::AbilityDead));
  dragon->RemoveTag(EnumTag::AbilityOnDealDamage);
  EXPECT_FALSE(dragon->HasTag(EnumTag::AbilityOnDealDamage));
  dragon->RemoveTag(EnumTag::IsDummy);  // absent: nothing changes
  EXPECT_EQ(dragon->ArrayTags, std::vector<EnumTag>{EnumTag::AbilityDead});
}

TEST(MonsterTags, RemoveTagTakesOnlyTheFirstCopy) {
  auto dragon = Make("Fire Dragon");
  // Assigning the list directly creates a duplicate that addTag would refuse. The later copy
  // stays, and the order of the rest is kept.
  dragon->ArrayTags = {EnumTag::AbilityDead, EnumTag::AbilitySummon, EnumTag::AbilityDead};
  dragon->RemoveTag(EnumTag::AbilityDead);
  EXPECT_EQ(dragon->ArrayTags, (std::vector<EnumTag>{EnumTag::AbilitySummon, EnumTag::AbilityDead}));
}

// --- equipment ---

TEST(MonsterEquipment, WearingReplacesTheItemInThatSlot) {
  RecordingHost host;
  auto dragon = Make("Fire Dragon", 10);
  // Slots are labels stored in ItemSlot, not positions in EquippedItem. Slot 2 is filled first,
  // and when the Dagger replaces the Broadsword there it is appended, so the Bracer moves up to
  // index 0. The calls return null because the host has taken the displaced item.
  EXPECT_EQ(dragon->AddEquipItem(CreateItem("Broadsword"), 2), nullptr);
  EXPECT_EQ(dragon->AddEquipItem(CreateItem("Bracer"), 0), nullptr);
  EXPECT_EQ(dragon->AddEquipItem(CreateItem("Dagger"), 2), nullptr);

  ASSERT_EQ(dragon->EquippedItem.size(), 2u);
  EXPECT_EQ(dragon->EquippedItem[0]->ItemName, "Bracer");
  EXPECT_EQ(dragon->EquippedItem[1]->ItemName, "Dagger");
  EXPECT_EQ(dragon->EquippedItem[1]->ItemSlot, 2);
  ASSERT_EQ(host.inventory.size(), 1u);
  EXPECT_EQ(host.inventory[0]->ItemName, "Broadsword");
  // A lower bound with one save for each of the three calls, which leaves room for an extra one
  // from the removal inside a replacement.
  EXPECT_GE(host.saves, 3);
}

TEST(MonsterEquipment, RemovingAnEmptySlotStillAsksForASave) {
  RecordingHost host;
  auto dragon = Make("Fire Dragon");
  dragon->AddEquipItem(CreateItem("Bracer"), 1);
  // Drops what wearing the Bracer has counted, so that the 1 below belongs to RemoveItem alone.
  host.saves = 0;
  EXPECT_EQ(dragon->RemoveItem(3), nullptr);
  EXPECT_EQ(dragon->EquippedItem.size(), 1u);
  EXPECT_TRUE(host.inventory.empty());
  EXPECT_EQ(host.saves, 1);
}

TEST(MonsterEquipment, WhenTwoItemsClaimASlotTheLastGoes) {
  RecordingHost host;
  auto dragon = Make("Fire Dragon");
  // Filling the list directly allows two claims on slot 1, which AddEquipItem would have prevented
  // by displacing the first.
  dragon->EquippedItem.push_back(CreateItem("Bracer"));
  dragon->EquippedItem.push_back(CreateItem("Dagger"));
  dragon->EquippedItem.push_back(CreateItem("Buckler"));
  dragon->EquippedItem[0]->ItemSlot = 1;
  dragon->EquippedItem[1]->ItemSlot = 0;
  dragon->EquippedItem[2]->ItemSlot = 1;
  // Lookup and removal must pick the same item, here the last match at index 2. Otherwise a caller
  // would be shown one item and lose another.
  EXPECT_EQ(dragon->GetItemInSlot(1)->ItemName, "Buckler");
  dragon->RemoveItem(1);
  ASSERT_EQ(host.inventory.size(), 1u);
  EXPECT_EQ(host.inventory[0]->ItemName, "Buckler");
  ASSERT_EQ(dragon->EquippedItem.size(), 2u);
  EXPECT_EQ(dragon->EquippedItem[0]->ItemName, "Bracer");
  EXPECT_EQ(dragon->EquippedItem[1]->ItemName, "Dagger");
}

TEST(MonsterEquipment, WithoutAProfileTheRemovedItemComesBack) {
  Log::Capture capture;
  // This path needs the shared pointer to be null, so the test stops if a host is still
  // registered.
  ASSERT_EQ(MonsterHost::sharedMonsterHost, nullptr);
  auto dragon = Make("Fire Dragon");
  dragon->AddEquipItem(CreateItem("Bracer"), 0);
  // With nobody to store the Bracer, the return value carries its ownership; ignoring it would
  // destroy the item.
  std::unique_ptr<_Item> displaced = dragon->AddEquipItem(CreateItem("Dagger"), 0);
  ASSERT_NE(displaced, nullptr);
  EXPECT_EQ(displaced->ItemName, "Bracer");
  std::unique_ptr<_Item> removed = dragon->RemoveItem(0);
  ASSERT_NE(removed, nullptr);
  EXPECT_EQ(removed->ItemName, "Dagger");
  EXPECT_TRUE(dragon->EquippedItem.empty());
}

TEST(MonsterEquipment, EvolvingTakesOverLevelAndItems) {
  auto fire = Make("Fire Dragon", 4);
  fire->AddEquipItem(CreateItem("Broadsword"), 0);
  fire->AddEquipItem(CreateItem("Bracer"), 1);
  auto flaming = Make("Flaming Dragon");
  // The items are moved, not copied, which is why the source ends up with an empty list. The
  // Broadsword's 2 then counts for the new kind: 12 + 6.6 + 2 = 20.6, read as 20.
  flaming->CopySavedData(*fire);
  EXPECT_EQ(flaming->level, 4);
  ASSERT_EQ(flaming->EquippedItem.size(), 2u);
  EXPECT_EQ(flaming->EquippedItem[1]->ItemSlot, 1);
  EXPECT_TRUE(fire->EquippedItem.empty()) << "an item is never in two lists";
  EXPECT_EQ(flaming->GetAttack(), 20);  // trunc(12 + 2.2 x 3 + 2)
}

TEST(MonsterEquipment, CloneCopiesWornItemsDeeply) {
  auto dragon = Make("Flaming Dragon", 6);
  dragon->AddEquipItem(CreateItem("Golden Bow"), 3);
  // The temporary bonus has to be copied as well, or the attack values compared below would differ
  // by 1.
  dragon->IncreaseAttack(1);
  auto copy = dragon->Clone();
  ASSERT_EQ(copy->EquippedItem.size(), 1u);
  EXPECT_NE(copy->EquippedItem[0].get(), dragon->EquippedItem[0].get());
  EXPECT_EQ(copy->EquippedItem[0]->ItemSlot, 3);
  EXPECT_EQ(copy->GetAttack(), dragon->GetAttack());
  EXPECT_EQ(copy->ClassName(), "FlamingDragon");

  // The Golden Bow brings Attack 2. Setting 10 on the copy's bow must leave the original's at 2,
  // which fails if the two monsters share an item.
  copy->EquippedItem[0]->AddItemStats(Attack, 10);
  EXPECT_EQ(dragon->EquippedItem[0]->TemplateGetter(Attack), 2);
}
