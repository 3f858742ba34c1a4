#pragma once
// Every object template the battle instantiates, registered into the
// engine's template registry:
//
//   "Battle/PrefabMonster/<prefab>"     one per monster kind: sprite, a box
//                                       collider sized for the kind (the table
//                                       in BattleTemplates.cpp), an animator
//                                       with "Moving" and the mode triggers, and
//                                       the unit component (a boss class when
//                                       one is registered for the kind)
//   "Battle/PrefabBase/<name>"          PlayerCastle, EnemyCastle, EnemyMine,
//                                       EnemyGoldMine: a PrefabBase with a box
//                                       that spans the lane's depth
//   "Battle/PrefabProjectile/<name>"    "<base monster>Projectile" for every
//                                       evolution line, "BaseProjectile1",
//                                       "AimBotProjectile"
//   "Battle/PrefabUI/Drop<n>Mana"       the mana pick-ups of 15, 20 and 25
//   "Battle/PrefabBackground/<name>"    the three dungeon backgrounds
//
// Registration is idempotent: a path that already has a template keeps it,
// so a test may put its own template in place first.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class Node;
class PrefabMonsterBattle;
class TemplateRegistry;

// Registers whatever is missing into Engine::Shared()'s registry (nothing,
// with a log line, when no engine runs).
void RegisterBattleTemplates();
void RegisterBattleTemplates(TemplateRegistry& registry);

// The unit component a kind's template gets. Boss kinds name their own
// class in the kind table ("PrefabMonsterDragonBoss" ...); the boss code
// registers a maker for that class here. A class with no maker gets the
// ordinary PrefabMonsterBattle.
using UnitComponentMaker = std::function<PrefabMonsterBattle*(Node& unitNode)>;
void RegisterUnitComponent(std::string_view unitClass, UnitComponentMaker maker);

// The collider box and unit class of one kind's template, as the table
// holds them (local units, before the kind's PrefabScale).
struct UnitTemplateRow {
  const char* className;
  float width;
  float height;
  const char* unitClass;  // "" for the ordinary unit
};
// The row of a kind by class or prefab name, or nothing.
const UnitTemplateRow* FindUnitTemplateRow(std::string_view prefabName);

// Names of every projectile template the battle registers.
std::vector<std::string> BattleProjectileNames();
// The background names the stages use.
std::vector<std::string> BattleBackgroundNames();
