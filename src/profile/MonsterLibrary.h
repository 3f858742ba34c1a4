#pragma once
// The monster library: the evolution lines, one entry per evolution, in the
// fixed order of the roster. It maps any evolved monster back to its base
// form. Rebuilt at every start, never saved.
#include <string>
#include <string_view>
#include <vector>

struct DBMonster {
  std::string MonsterName;    // the base kind's name
  int LevelReq = 0;           // level the base monster must have
  std::string MonsterEvolve;  // the evolved kind's name
};

class MonsterLibrary {
 public:
  // Filled with the roster's evolution lines.
  MonsterLibrary();

  std::vector<DBMonster> ArrayDBMonster;

  void AddMonsterDB(std::string monsterName, int levelReq, std::string monsterEvolve);
  // The base name of the first entry whose evolved name is `what`; `what`
  // itself for base forms and kinds without evolutions.
  std::string GetBaseMonster(std::string_view what) const;
};
