/*
 * Copies the roster's evolution lines into a list at construction and finds base forms by linear
 * scan, one step back per call: with lines A to B and B to C, C gives B.
 */
#include "profile/MonsterLibrary.h"

#include "rules/Evolution.h"

MonsterLibrary::MonsterLibrary() {
  for (const EvolutionEntry& entry : EvolutionLines()) {
    AddMonsterDB(std::string(entry.MonsterName), entry.LevelReq, std::string(entry.MonsterEvolve));
  }
}

void MonsterLibrary::AddMonsterDB(std::string monsterName, int levelReq, std::string monsterEvolve) {
  ArrayDBMonster.push_back(DBMonster{std::move(monsterName), levelReq, std::move(monsterEvolve)});
}

std::string MonsterLibrary::GetBaseMonster(std::string_view what) const {
  for (const DBMonster& entry : ArrayDBMonster) {
    if (entry.MonsterEvolve == what) return entry.MonsterName;
  }
  return std::string(what);
}
