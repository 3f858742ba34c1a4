/*
 * Pins the item rules: which kinds exist and with which stat entries, how entries turn into
 * numbers and description lines, and what copying and resetting do. Many tests take an item from
 * CreateItem and then edit ArrayItemStats directly, so the kind supplies the object and the test
 * supplies the numbers. The whole-number getters truncate entry by entry, while the float getters
 * do not, and the expected values depend on that difference.
 */
#include "rules/Item.h"
#include "rules/ItemKinds.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using S = EnumItemStats;

// One expected kind. Entries are compared by index, so their order in a row is part of the
// expectation.
struct KindCase {
  std::string className;
  std::string itemName;
  RarityName rarity;
  std::vector<std::pair<S, float>> entries;
};

TEST(ItemTest, EveryKindCreatedByNameWithItsData) {
  const RarityName C = RarityName::Common, U = RarityName::Uncommon;
  const KindCase cases[] = {
      {"AdventurerBoots", "Adventurer Boots", C, {{S::Move, 1}}},
      {"Bracer", "Bracer", C, {{S::HP, 4}}},
      {"Broadsword", "Broadsword", C, {{S::Attack, 2}}},
      {"Buckler", "Buckler", C, {{S::ReduceIncomingDamage, 1}}},
      {"Dagger", "Dagger", C, {{S::Aspd, 4}}},
      {"DiscountRing", "Discount Ring", C, {{S::Cost, -1}}},
      {"RubyNecklace", "Ruby Necklace", C, {{S::Luck, 3}}},
      {"AegisShield", "Aegis Shield", U, {{S::ReduceIncomingDamage, 1}, {S::SurviveLethal, 1}}},
      {"CriticalMallet", "Critical Mallet", U, {{S::Attack, 2}, {S::FirstAttackCritical, 1}}},
      {"DeadlyPlant", "Deadly Plant", U, {{S::PoisonAttack, 2}}},
      {"EvasiveBoots", "Evasive Boots", U, {{S::Move, 1}, {S::Evasion, 15}}},
      {"GoldenBow", "Golden Bow", U, {{S::Attack, 2}, {S::RangePlus, 0.5f}}},
      {"HasteGlove", "Haste Glove", U, {{S::Aspd, 20}, {S::IncreaseIncomingDamage, 100}}},
      {"HealingOrb", "Healing Orb", U, {{S::Cost, -1}, {S::DeadHealing, 6}}},
      {"RegenerationRing", "Regeneration Ring", U, {{S::HP, 6}, {S::RegenHP, 1}}},
      {"WarriorSword", "Warrior Sword", U, {{S::Attack, 1}, {S::GainAttack, 1}}},
      {"Emerald", "Emerald", U, {{S::NonEquipment, 1}}},
  };
  // The loop below visits just the rows, so this count is what catches a newly registered kind
  // that has no row yet.
  EXPECT_EQ(ItemRegistry().Names().size(), std::size(cases));
  for (const KindCase& c : cases) {
    // The class name and the spaced display name must both lead to the same kind, so each row is
    // created twice.
    for (const std::string& name : {c.className, c.itemName}) {
      auto item = CreateItem(name);
      ASSERT_TRUE(item) << name;
      EXPECT_EQ(item->ClassName(), c.className);
      EXPECT_EQ(item->ItemName, c.itemName);
      EXPECT_EQ(item->GetID(), c.itemName);
      EXPECT_EQ(item->ThisIcon, "Equipment/" + c.className);
      EXPECT_EQ(item->ThisRarity, c.rarity) << name;
      EXPECT_EQ(item->desc, c.className == "Emerald" ? "Emerald Desc" : "");
      // Stops the test on a mismatch, because the loop below uses one index for both lists.
      ASSERT_EQ(item->ArrayItemStats.size(), c.entries.size()) << name;
      for (std::size_t i = 0; i < c.entries.size(); ++i) {
        EXPECT_EQ(item->ArrayItemStats[i].ThisItemStats, c.entries[i].first) << name;
        EXPECT_EQ(item->ArrayItemStats[i].ThisItemNumber, c.entries[i].second) << name;
      }
      EXPECT_EQ(item->HasKeyword(S::NonEquipment), c.className == "Emerald") << name;
    }
  }
}

// An unmatched name gives a null pointer instead of a default item, so a caller has to check
// before using the result.
TEST(ItemTest, UnknownNameCreatesNothing) {
  EXPECT_EQ(CreateItem("Wooden Spoon"), nullptr);
  EXPECT_EQ(CreateItem(""), nullptr);
}

TEST(ItemTest, DescriptionsInEnglish) {
  const std::pair<std::string, std::string> cases[] = {
      {"Broadsword", "Attack +2\n"},
      {"DiscountRing", "Summon Cost -1\n"},
      {"GoldenBow", "Attack +2\nRange Attack +0.5 (Only affected Ranged Monsters)\n"},
      {"HealingOrb", "Summon Cost -1\nWhen died, give +6 Health to nearby ally Monsters\n"},
      {"HasteGlove", "Attack Speed +20%\nIncrease incoming damage by 100%\n"},
      {"EvasiveBoots", "Move +1\n15% chance to dodge incoming damage\n"},
      {"RegenerationRing", "Health +6\nEvery 3 seconds, regenerate 1 Health\n"},
      {"Emerald", "Material used to Craft Uncommon Items. You can find this on Stage that are multiple of 10\n"},
  };
  for (const auto& [kind, desc] : cases) EXPECT_EQ(CreateItem(kind)->GetDesc(), desc) << kind;
}

// Whole-number lines truncate each entry; the rate lines keep fractions;
// Range and Cooldown change stats but are never listed.
TEST(ItemTest, DescriptionOrderAndNumberForms) {
  auto item = CreateItem("Broadsword");
  item->ArrayItemStats.clear();
  // Move goes in first yet is listed last: the lines follow an order of their own, not the order
  // of the entries.
  item->AddItemStats(S::Move, 0.25f);
  item->AddItemStats(S::Attack, 2.9f);
  item->AddItemStats(S::Range, 3);
  item->AddItemStats(S::Cooldown, -2);
  item->AddItemStats(S::Aspd, 2.5f);
  item->AddItemStats(S::Cost, 0.5f);  // truncates to 0: no line
  EXPECT_EQ(item->GetDesc(), "Attack +2\nAttack Speed +2.5%\nMove +0.25\n");
}

// Each xxx in the template is replaced by the number, and a template without one is printed as it
// stands. A number of 0 gives no line. The plus sign belongs to the template, which is why -1
// reads "+-1".
TEST(ItemTest, StringStatsLine) {
  EXPECT_EQ(_Item::GetStringStats("Attack +xxx", 0), "");
  EXPECT_EQ(_Item::GetStringStats("Attack +xxx", 1), "Attack +1\n");
  EXPECT_EQ(_Item::GetStringStats("Attack +xxx", -1), "Attack +-1\n");
  EXPECT_EQ(_Item::GetStringStats("Move +xxx", 0.5f), "Move +0.5\n");
  EXPECT_EQ(_Item::GetStringStats("xxx and xxx", 3), "3 and 3\n");
  EXPECT_EQ(_Item::GetStringStats("No placeholder", 3), "No placeholder\n");
}

TEST(ItemTest, GettersTruncateEachEntryBeforeSumming) {
  auto item = CreateItem("Broadsword");
  // The two attacks give 1 + 1 = 2 as whole numbers but 3.0 as a float. Cost -1.7 becomes -1, and
  // GetRange adds Range and RangePlus without truncating, 1 + 0.5 = 1.5.
  item->ArrayItemStats = {{S::Attack, 1.5f}, {S::Attack, 1.5f}, {S::Cost, -1.7f}, {S::Range, 1}, {S::RangePlus, 0.5f}};
  EXPECT_EQ(item->GetAttack(), 2);
  EXPECT_FLOAT_EQ(item->TemplateGetterFloat(S::Attack), 3.0f);
  EXPECT_EQ(item->GetCost(), -1);  // toward zero
  EXPECT_FLOAT_EQ(item->GetRange(), 1.5f);
  EXPECT_EQ(item->TemplateGetter(S::Luck), 0);
  EXPECT_FALSE(item->HasKeyword(S::Luck));
  // An edited file may hold numbers no int can carry.
  item->ArrayItemStats = {{S::HP, 1e30f}, {S::HP, 1e30f}};
  // One 1e30 is already too large for an int, and a plain cast of it would be undefined in C++.
  // The result has to stop at the largest int, for the single entry as well as for the sum.
  EXPECT_EQ(item->GetMaxHealth(), std::numeric_limits<int>::max());
}

TEST(ItemTest, KeywordCountsWhateverItsNumber) {
  auto item = CreateItem("Buckler");
  // The keyword test looks for the entry, not its value, so 0 still counts while the getter
  // reports 0.
  item->AddItemStats(S::SurviveLethal, 0);
  EXPECT_TRUE(item->HasKeyword(S::SurviveLethal));
  EXPECT_EQ(item->TemplateGetter(S::SurviveLethal), 0);
}

TEST(ItemTest, AddItemStatsReplacesTheFirstEntryOfItsKind) {
  auto item = CreateItem("WarriorSword");
  // Going round AddItemStats makes a second Attack entry. The sword brings Attack 1 and GainAttack
  // 1, so after the call the numbers are 5, 1, 7 and the size is still 3.
  item->ArrayItemStats.push_back({S::Attack, 7});
  item->AddItemStats(S::Attack, 5);
  ASSERT_EQ(item->ArrayItemStats.size(), 3u);
  EXPECT_EQ(item->ArrayItemStats[0].ThisItemNumber, 5);
  EXPECT_EQ(item->ArrayItemStats[2].ThisItemNumber, 7);
}

// A loaded item gets its kind's numbers back; entries the kind does not
// add stay; running ResetData again adds nothing.
TEST(ItemTest, ResetDataRestoresTheKindsNumbers) {
  auto item = CreateItem("GoldenBow");
  // RangePlus is corrected from 9 to 0.5 where it stands, Luck is not part of the kind and keeps
  // its 4, and the missing Attack 2 is appended at the end.
  item->ArrayItemStats = {{S::RangePlus, 9}, {S::Luck, 4}};
  item->ResetData();
  item->ResetData();
  ASSERT_EQ(item->ArrayItemStats.size(), 3u);
  EXPECT_EQ(item->ArrayItemStats[0].ThisItemStats, S::RangePlus);
  EXPECT_EQ(item->ArrayItemStats[0].ThisItemNumber, 0.5f);
  EXPECT_EQ(item->ArrayItemStats[1].ThisItemStats, S::Luck);
  EXPECT_EQ(item->ArrayItemStats[1].ThisItemNumber, 4);
  EXPECT_EQ(item->ArrayItemStats[2].ThisItemStats, S::Attack);
  EXPECT_EQ(item->ArrayItemStats[2].ThisItemNumber, 2);
}

TEST(ItemTest, CloneIsADeepCopyOfTheSameKind) {
  auto item = CreateItem("HasteGlove");
  item->ItemSlot = 3;
  item->ArrayItemStats[0].ThisItemNumber = 40;
  auto copy = item->Clone();
  EXPECT_EQ(copy->ClassName(), "HasteGlove");
  EXPECT_EQ(copy->ItemSlot, 3);
  EXPECT_EQ(copy->GetAspd(), 40);
  // Edits to the copy must not reach the original, so the two may not share their entry lists.
  copy->ArrayItemStats[0].ThisItemNumber = 1;
  copy->ItemName = "Changed";
  EXPECT_EQ(item->GetAspd(), 40);
  EXPECT_EQ(item->ItemName, "Haste Glove");
  // Going back to 20 rather than 40 shows that the clone kept the behaviour of its kind, not just
  // the copied fields.
  copy->ResetData();
  EXPECT_EQ(copy->GetAspd(), 20);
}

TEST(ItemTest, BackgroundFrameByRarity) {
  const std::pair<RarityName, std::string> cases[] = {
      {RarityName::Common, "UI/ItemFrame_brown"},
      {RarityName::Uncommon, "UI/ItemFrame_green"},
      {RarityName::Rare, "UI/ItemFrame_blue"},
      {RarityName::Legendary, "UI/ItemFrame_orange"},
      {RarityName::Myth, "UI/ItemFrame_red"},
      {RarityName::Enemy, "UI/ItemFrame_orange"},
      {static_cast<RarityName>(42), "UI/ItemFrame_orange"},
  };
  auto item = CreateItem("Bracer");
  for (const auto& [rarity, frame] : cases) {
    // The frame is worked out from the current rarity at each call, so one item can serve for the
    // whole table. Enemy and the unnamed value 42 both end up with orange.
    item->ThisRarity = rarity;
    EXPECT_EQ(item->GetBackgroundFrame(), frame);
  }
  EXPECT_EQ(item->GetSprite(), "Equipment/Bracer");
  EXPECT_EQ(item->GetName(), "Bracer");
}

}  // namespace
