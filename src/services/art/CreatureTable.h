#pragma once
// Which drawing each monster kind gets: its body family, the variant within
// the family (a species or an evolution stage) and its elements, by prefab
// name. The art keeps its own copy of the elements so it stands apart from
// the roster code; a kind missing here is drawn as a placeholder.
#include "rules/Enums.h"

#include <string_view>
#include <vector>

enum class CreatureFamily {
  Dragon, Golem, Worm, Bee, Plant, Shell, Ghost, Reaper, Robot, Bomb, Flame, Cloud, Cone,
  Beast, Bat, Snake, Bug, Angel, Imp, Egg, Dummy, Treant,
};

struct CreatureKind {
  const char* prefabName;
  CreatureFamily family;
  int variant;  // meaning depends on the family, see the table
  enumElement element1;
  enumElement element2;  // None for one-element kinds
  bool boss;             // bosses get a bigger canvas and a fiercer face
};

const std::vector<CreatureKind>& CreatureKinds();
const CreatureKind* FindCreatureKind(std::string_view prefabName);
