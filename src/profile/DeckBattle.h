#pragma once
// A battle deck: up to six monster names that decide which owned monsters can
// be summoned. A deck stores the base form of each monster's evolution line,
// so an evolved monster keeps its base's place in the deck.
#include <memory>
#include <string>
#include <vector>

class _Monster;

class DeckBattle {
 public:
  static constexpr int kMaxMonsters = 6;

  std::vector<std::string> ArrayMonsterName;  // base-form names, in the order added
  bool IsActive = false;

  // Appends what's base-form name unless it is there already or the deck is full.
  void AddMonster(const _Monster& what);
  // Removes every name equal to what's base-form name.
  void RemoveMonster(const _Monster& what);
  bool HasMonster(const _Monster& what) const;
  void SetActive(bool what) { IsActive = what; }

  // For each name in deck order, every monster of `owned` (in its order) whose
  // base form is that name.
  std::vector<_Monster*> GetAllMonsterInDeck(const std::vector<std::unique_ptr<_Monster>>& owned) const;
  // The same over the live profile's monsters.
  std::vector<_Monster*> GetAllMonsterInDeck() const;
};

// The deck list as it is stored under "BattleDeck": compact JSON
// [{"ArrayMonsterName":[...],"IsActive":true}].
std::string SerializeDeckList(const std::vector<DeckBattle>& decks);
// The deck list read from that text; an unreadable text gives no decks (with
// a log line), a deck with more than six names keeps its first six.
std::vector<DeckBattle> DeserializeDeckList(const std::string& text);
