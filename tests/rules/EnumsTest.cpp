/*
 * Checks the text and number forms of the rules enums. The round trip walks each trait table in
 * both directions, the second test pins selected underlying values, and the third covers input
 * that matches no member: unknown text gives an empty optional, while a value without a name is
 * written as its digits.
 */
#include "rules/Enums.h"

#include <gtest/gtest.h>

// Every member's name reads back as the same member, so a saved profile
// round-trips; the numbers are the stored values and must not drift.
template <typename E>
void ExpectNamesRoundTrip() {
  for (const auto& [member, name] : EnumTraits<E>::names) {
    EXPECT_EQ(ToName(member), name);
    EXPECT_EQ(FromName<E>(name), member) << name;
  }
}

TEST(Enums, NamesRoundTripBothWays) {
  ExpectNamesRoundTrip<enumElement>();
  ExpectNamesRoundTrip<EnumTag>();
  ExpectNamesRoundTrip<RarityName>();
  ExpectNamesRoundTrip<ItemRarityColor>();
  ExpectNamesRoundTrip<EnumItemStats>();
  ExpectNamesRoundTrip<enumCategory>();
  ExpectNamesRoundTrip<enumQuestObjective>();
}

TEST(Enums, StoredNumbersAreFixed) {
  EXPECT_EQ(static_cast<int>(enumElement::Magic), 14);
  EXPECT_EQ(static_cast<int>(EnumTag::IsDummy), 6);
  EXPECT_EQ(static_cast<int>(RarityName::Enemy), 5);
  EXPECT_EQ(static_cast<int>(EnumItemStats::GainAttack), 18);
  EXPECT_EQ(static_cast<int>(enumCategory::ReduceDaily), 9);
  EXPECT_EQ(static_cast<int>(enumQuestObjective::DefeatEnemies), 4);
}

TEST(Enums, UnknownNamesAreRefusedAndNumbersAccepted) {
  EXPECT_FALSE(FromName<enumElement>("Lava").has_value());
  EXPECT_FALSE(FromName<enumElement>("").has_value());
  // Digits are accepted when they belong to a member: "2" gives Water, while 99 gives nothing.
  EXPECT_FALSE(FromName<enumElement>("99").has_value());
  EXPECT_EQ(FromName<enumElement>("2"), enumElement::Water);
  EXPECT_EQ(ToName(static_cast<enumElement>(42)), "42");
}
