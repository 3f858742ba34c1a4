/*
 * Keeps decks as lists of base-form names and turns them back into owned monsters on request.
 * Adding, removing and looking up first reduce a monster to its base name, so an evolved form
 * matches the entry its base made. The two free functions carry a deck list to and from JSON text;
 * reading drops unusable parts instead of rejecting the whole list.
 */
#include "profile/DeckBattle.h"

#include "platform/Log.h"
#include "profile/BossManager.h"
#include "rules/Monster.h"

#include <algorithm>
#include <nlohmann/json.hpp>

void DeckBattle::AddMonster(const _Monster& what) {
  if (HasMonster(what)) return;
  if (static_cast<int>(ArrayMonsterName.size()) >= kMaxMonsters) return;
  ArrayMonsterName.push_back(what.GetBaseMonsterOriginalName());
}

void DeckBattle::RemoveMonster(const _Monster& what) {
  const std::string base = what.GetBaseMonsterOriginalName();
  // Walks backwards so that an erase cannot make the loop skip the next name.
  for (auto i = ArrayMonsterName.size(); i-- > 0;) {
    if (ArrayMonsterName[i] == base) ArrayMonsterName.erase(ArrayMonsterName.begin() + static_cast<long>(i));
  }
}

bool DeckBattle::HasMonster(const _Monster& what) const {
  const std::string base = what.GetBaseMonsterOriginalName();
  return std::find(ArrayMonsterName.begin(), ArrayMonsterName.end(), base) != ArrayMonsterName.end();
}

// The pointers are borrowed from `owned` and last only as long as those monsters. With names A, B
// and owned monsters of base B, A, A, the result is both A monsters, then the B one, so it can be
// longer than the deck.
std::vector<_Monster*> DeckBattle::GetAllMonsterInDeck(const std::vector<std::unique_ptr<_Monster>>& owned) const {
  // Base forms once per monster, not once per deck slot.
  std::vector<std::string> bases;
  bases.reserve(owned.size());
  // An empty slot still gets a name, which keeps bases[i] in step with owned[i]; the null test
  // below keeps it out of the result.
  for (const auto& monster : owned) bases.push_back(monster ? monster->GetBaseMonsterOriginalName() : std::string());

  std::vector<_Monster*> result;
  for (const std::string& name : ArrayMonsterName) {
    for (size_t i = 0; i < owned.size(); ++i) {
      if (owned[i] && bases[i] == name) result.push_back(owned[i].get());
    }
  }
  return result;
}

std::vector<_Monster*> DeckBattle::GetAllMonsterInDeck() const {
  BossManager* manager = BossManager::sharedBossManager;
  if (manager == nullptr) {
    Log::Debug("deck asked for its monsters with no game manager");
    return {};
  }
  return GetAllMonsterInDeck(manager->playerDatabase.ArrayMonster);
}

std::string SerializeDeckList(const std::vector<DeckBattle>& decks) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const DeckBattle& deck : decks) {
    nlohmann::ordered_json entry;
    entry["ArrayMonsterName"] = deck.ArrayMonsterName;
    entry["IsActive"] = deck.IsActive;
    list.push_back(std::move(entry));
  }
  return list.dump();
}

std::vector<DeckBattle> DeserializeDeckList(const std::string& text) {
  std::vector<DeckBattle> decks;
  // The last argument turns exceptions off, so malformed text comes back as a discarded value,
  // tested next.
  nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  if (list.is_discarded() || !list.is_array()) {
    Log::Warn("the saved deck list is not a JSON array; starting without decks");
    return decks;
  }
  for (const auto& entry : list) {
    if (!entry.is_object()) {
      Log::Debug("skipping a saved deck that is not an object");
      continue;
    }
    DeckBattle deck;
    // Without a usable name array the deck is still added, just empty, so later decks keep their
    // positions.
    if (auto names = entry.find("ArrayMonsterName"); names != entry.end() && names->is_array()) {
      for (const auto& name : *names) {
        if (!name.is_string()) continue;
        // Tested before the append, so a seventh text name ends the loop; entries that are not
        // text were skipped and do not count.
        if (static_cast<int>(deck.ArrayMonsterName.size()) >= DeckBattle::kMaxMonsters) {
          Log::Warn("a saved deck holds more than {} monsters; keeping the first {}", DeckBattle::kMaxMonsters,
                    DeckBattle::kMaxMonsters);
          break;
        }
        deck.ArrayMonsterName.push_back(name.get<std::string>());
      }
    }
    if (auto active = entry.find("IsActive"); active != entry.end() && active->is_boolean()) {
      deck.IsActive = active->get<bool>();
    }
    decks.push_back(std::move(deck));
  }
  return decks;
}
