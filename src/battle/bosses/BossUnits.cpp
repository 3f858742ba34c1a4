/*
 * Registers one factory per boss class; each adds its component to a node and hands it back as a
 * PrefabMonsterBattle pointer.
 */
#include "battle/bosses/BossUnits.h"

#include "battle/BattleTemplates.h"
#include "battle/bosses/PrefabMonsterDragonBoss.h"
#include "battle/bosses/PrefabMonsterStagBeetleBoss.h"
#include "battle/bosses/PrefabMonsterTreantBoss.h"
#include "platform/Node.h"

namespace {

template <typename T>
PrefabMonsterBattle* Make(Node& node) {
  return node.Add<T>();
}

}  // namespace

void RegisterBossUnits() {
  static bool registered = false;
  if (registered) return;
  // Set before the registrations, so a later call stops at the check above.
  registered = true;
  RegisterUnitComponent("PrefabMonsterDragonBoss", &Make<PrefabMonsterDragonBoss>);
  RegisterUnitComponent("PrefabMonsterStagBeetleBoss", &Make<PrefabMonsterStagBeetleBoss>);
  RegisterUnitComponent("PrefabMonsterTreantBoss", &Make<PrefabMonsterTreantBoss>);
}
