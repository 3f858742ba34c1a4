/*
 * Checks that cloning yields an independent object, at two depths: a monster keeps its identity,
 * level and worn items but loses its kind's constants, while an item comes back whole. The monster
 * tests start from the same dressed dragon, clone it, and then either call ResetVariable to bring
 * the constants back or alter the copy and look at the source. The last two tests cover empty
 * sources and the type of pointer that comes back.
 */
#include "rules/ObjectCloner.h"
#include "rules/MonsterRoster.h"
#include "rules/monsters/MonsterKind.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<_Monster> WornDragon() {
  auto dragon = CreateMonster("Flaming Dragon");
  dragon->level = 5;
  dragon->AddEquipItem(CreateItem("Broadsword"), 0);
  dragon->AddEquipItem(CreateItem("Bracer"), 2);
  return dragon;
}

}  // namespace

TEST(ObjectCloner, MonsterKeepsWhatIsSavedAndLosesTheRest) {
  auto source = WornDragon();
  auto copy = ObjectCloner::Clone(source);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->ClassName(), "FlamingDragon");
  EXPECT_EQ(copy->name, "Flaming Dragon");
  EXPECT_EQ(copy->prefabName, "FlamingDragon");
  EXPECT_EQ(copy->cost, 15);
  EXPECT_EQ(copy->level, 5);
  EXPECT_EQ(copy->element, source->element);
  EXPECT_EQ(copy->ArrayTags, source->ArrayTags);
  EXPECT_EQ(copy->ability, "Flaming Dragon Ability");

  // The statistics are not saved: they come back at zero.
  EXPECT_FLOAT_EQ(copy->hp, 0);
  EXPECT_FLOAT_EQ(copy->atk, 0);
  EXPECT_FLOAT_EQ(copy->growthatk, 0);
  EXPECT_FLOAT_EQ(copy->aspd, 0);
  EXPECT_FLOAT_EQ(copy->move, 0);
  EXPECT_FLOAT_EQ(copy->abilityNumber, 0);
  EXPECT_FLOAT_EQ(copy->PrefabScale, 0);
  EXPECT_EQ(copy->sfxAttack, "");
  EXPECT_EQ(copy->GetMaxHP(), 4) << "only the bracer's health is left";

  // The zeros have to be checked before this call, because it refills the constants from the kind.
  // Level and items survived the clone, so the derived totals match the source again.
  copy->ResetVariable();
  EXPECT_EQ(copy->GetMaxHP(), source->GetMaxHP());
  EXPECT_EQ(copy->GetAttack(), source->GetAttack());
  EXPECT_EQ(copy->GetTotalPower(), source->GetTotalPower());
  EXPECT_EQ(copy->sfxAttack, "FireDragonAttack");
}

TEST(ObjectCloner, WornItemsAreCopiesOfTheirOwn) {
  auto source = WornDragon();
  auto copy = ObjectCloner::Clone(source);
  // Stops the test before the loop indexes a list that is too short.
  ASSERT_EQ(copy->EquippedItem.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NE(copy->EquippedItem[i].get(), source->EquippedItem[i].get());
    EXPECT_EQ(copy->EquippedItem[i]->ItemName, source->EquippedItem[i]->ItemName);
    EXPECT_EQ(copy->EquippedItem[i]->ItemSlot, source->EquippedItem[i]->ItemSlot);
    EXPECT_EQ(copy->EquippedItem[i]->ClassName(), source->EquippedItem[i]->ClassName());
  }
  copy->RemoveItem(0);
  // With the broadsword gone, index 0 of the copy is the bracer. Emptying its stats must leave the
  // source's bracer at 4 health, which a shared item would not.
  copy->EquippedItem[0]->ArrayItemStats.clear();
  EXPECT_EQ(source->EquippedItem.size(), 2u);
  EXPECT_EQ(source->EquippedItem[1]->GetMaxHealth(), 4);
}

TEST(ObjectCloner, ItemIsAFullCopy) {
  auto bow = CreateItem("Golden Bow");
  bow->ItemSlot = 3;
  auto copy = ObjectCloner::Clone(bow);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy.get(), bow.get());
  EXPECT_EQ(copy->ClassName(), "GoldenBow");
  EXPECT_EQ(copy->ItemSlot, 3);
  EXPECT_FLOAT_EQ(copy->GetRange(), 0.5f);
}

TEST(ObjectCloner, NoSourceGivesNothing) {
  // The cast gives the null a static type, so the call knows which class it would copy. The next
  // line covers an empty owning pointer.
  EXPECT_EQ(ObjectCloner::Clone(static_cast<const _Monster*>(nullptr)), nullptr);
  EXPECT_EQ(ObjectCloner::Clone(std::unique_ptr<_Item>()), nullptr);
}

TEST(ObjectCloner, KeepsTheStaticTypeOfAKind) {
  auto created = CreateMonster("Bomb");
  // This pointer only borrows from the owner above, which has to stay alive until the last check.
  const auto* kind = dynamic_cast<const MonsterKind*>(created.get());
  ASSERT_NE(kind, nullptr);
  // The declared type is part of the test: an owner of plain _Monster would not convert to this
  // one, so the line would not compile.
  std::unique_ptr<MonsterKind> copy = ObjectCloner::Clone(kind);
  ASSERT_NE(copy, nullptr);
  // Comparing addresses shows that the copy refers to the very same kind object and not to an
  // equal duplicate.
  EXPECT_EQ(&copy->Kind(), &kind->Kind());
}
