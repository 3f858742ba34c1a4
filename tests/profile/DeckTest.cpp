// Battle decks: base forms, six at most, evolved monsters in their base's
// slot, and the saved deck-list text.
#include "profile/DeckBattle.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<_Monster> Make(const char* name) {
  auto monster = CreateMonster(name);
  EXPECT_TRUE(monster) << name;
  return monster;
}

// The result holds the monsters in the order of the names, so tests can address them by index, as
// in owned[2].
std::vector<std::unique_ptr<_Monster>> Owned(std::initializer_list<const char*> names) {
  std::vector<std::unique_ptr<_Monster>> owned;
  for (const char* name : names) owned.push_back(Make(name));
  return owned;
}

std::vector<std::string> NamesOf(const std::vector<_Monster*>& monsters) {
  std::vector<std::string> names;
  for (const _Monster* monster : monsters) names.push_back(monster->name);
  return names;
}

TEST(DeckBattle, StoresBaseFormsAndRefusesASecondOfTheSameLine) {
  DeckBattle deck;
  // The temporary monster dies at the end of this line, which is fine because the deck keeps its
  // base name as text. Flaming Dragon maps to Fire Dragon and is refused as a duplicate, Queen Bee
  // is stored as Bee, and Bumble then adds nothing.
  deck.AddMonster(*Make("Fire Dragon"));
  deck.AddMonster(*Make("Flaming Dragon"));
  deck.AddMonster(*Make("Queen Bee"));
  deck.AddMonster(*Make("Bumble"));
  EXPECT_EQ(deck.ArrayMonsterName, (std::vector<std::string>{"Fire Dragon", "Bee"}));
  // The lookup also goes through the base form, so an Inferno Dragon is found under the stored
  // name Fire Dragon.
  EXPECT_TRUE(deck.HasMonster(*Make("Inferno Dragon")));
  EXPECT_FALSE(deck.HasMonster(*Make("Phantom")));
}

TEST(DeckBattle, HoldsSixAtMost) {
  DeckBattle deck;
  for (const char* name : {"Fire Dragon", "Bee", "Phantom", "Angel", "Bomb", "Blaze"}) deck.AddMonster(*Make(name));
  ASSERT_EQ(deck.ArrayMonsterName.size(), 6u);
  // Ghost's line is not among the six stored names, so the size limit alone can refuse it here.
  // The call drops it without changing the deck.
  deck.AddMonster(*Make("Ghost"));
  EXPECT_EQ(deck.ArrayMonsterName.size(), 6u);
  EXPECT_FALSE(deck.HasMonster(*Make("Ghost")));
}

TEST(DeckBattle, RemoveTakesOutTheWholeLine) {
  DeckBattle deck;
  // The list is set directly because AddMonster would refuse the second Fire Dragon.
  deck.ArrayMonsterName = {"Fire Dragon", "Bee", "Fire Dragon"};  // as a hand-edited file may hold
  deck.RemoveMonster(*Make("Inferno Dragon"));
  EXPECT_EQ(deck.ArrayMonsterName, (std::vector<std::string>{"Bee"}));
}

TEST(DeckBattle, AnEvolvedMonsterFillsItsBaseSlot) {
  DeckBattle deck;
  // The Bee is owned but not put in the deck, so it must be absent from the result below.
  auto owned = Owned({"Fire Dragon", "Bee", "Phantom"});
  deck.AddMonster(*owned[0]);
  deck.AddMonster(*owned[2]);
  // The Fire Dragon evolves: its record is replaced, the deck is not touched.
  owned[0] = Make("Inferno Dragon");
  EXPECT_EQ(deck.ArrayMonsterName, (std::vector<std::string>{"Fire Dragon", "Phantom"}));
  EXPECT_EQ(NamesOf(deck.GetAllMonsterInDeck(owned)), (std::vector<std::string>{"Inferno Dragon", "Phantom"}));
}

TEST(DeckBattle, MonstersComeInDeckOrderThenProfileOrder) {
  DeckBattle deck;
  deck.ArrayMonsterName = {"Phantom", "Bee", "Angel"};
  // Both members of the Bee line are returned for the single Bee slot, in the order they are
  // owned. Angel is in the deck but not owned and leaves no gap, while Fire Dragon is owned but
  // not in the deck and is left out.
  auto owned = Owned({"Bee", "Phantom", "Queen Bee", "Fire Dragon"});
  EXPECT_EQ(NamesOf(deck.GetAllMonsterInDeck(owned)), (std::vector<std::string>{"Phantom", "Bee", "Queen Bee"}));
}

TEST(DeckList, WritesTheCompactSavedForm) {
  std::vector<DeckBattle> decks(2);
  decks[0].ArrayMonsterName = {"Fire Dragon", "Bee"};
  decks[0].IsActive = true;
  EXPECT_EQ(SerializeDeckList(decks),
            R"([{"ArrayMonsterName":["Fire Dragon","Bee"],"IsActive":true},{"ArrayMonsterName":[],"IsActive":false}])");
  EXPECT_EQ(SerializeDeckList({}), "[]");
}

TEST(DeckList, ReadsWhatItWrites) {
  std::vector<DeckBattle> decks(1);
  decks[0].ArrayMonsterName = {"Fire Dragon", "Angel"};
  decks[0].IsActive = true;
  std::vector<DeckBattle> read = DeserializeDeckList(SerializeDeckList(decks));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].ArrayMonsterName, decks[0].ArrayMonsterName);
  EXPECT_TRUE(read[0].IsActive);
}

TEST(DeckList, ReadsLeniently) {
  // Text that is empty, not JSON or not a list gives no decks. Inside a list, elements that are
  // not objects are skipped, names that are not strings are dropped (four entries become two), a
  // seventh and eighth name are cut off, and an IsActive of "yes" counts as false.
  struct Case {
    const char* text;
    size_t decks;
    size_t firstNames;
    bool firstActive;
  } cases[] = {
      {"", 0, 0, false},
      {"not json", 0, 0, false},
      {R"({"ArrayMonsterName":["Bee"]})", 0, 0, false},
      {R"([{"IsActive":true}])", 1, 0, true},
      {R"([{"ArrayMonsterName":["Bee",3,null,"Angel"],"IsActive":"yes","Extra":1}])", 1, 2, false},
      {R"([{"ArrayMonsterName":["A","B","C","D","E","F","G","H"],"IsActive":true}])", 1, 6, true},
      {R"([7,{"ArrayMonsterName":["Bee"],"IsActive":true}])", 1, 1, true},
  };
  for (const Case& c : cases) {
    std::vector<DeckBattle> decks = DeserializeDeckList(c.text);
    ASSERT_EQ(decks.size(), c.decks) << c.text;
    // With no decks there is no first element to look at, so firstNames and firstActive mean
    // nothing for those cases.
    if (decks.empty()) continue;
    EXPECT_EQ(decks[0].ArrayMonsterName.size(), c.firstNames) << c.text;
    EXPECT_EQ(decks[0].IsActive, c.firstActive) << c.text;
  }
}

}  // namespace
