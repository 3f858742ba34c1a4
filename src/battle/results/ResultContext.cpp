/*
 * Finds the running battle's objects through two global pointers, asked anew on each call and
 * never cached, so callers must check every pointer for null.
 */
#include "battle/results/ResultContext.h"

#include "battle/EngineBattle.h"
#include "battle/PrefabBase.h"
#include "campaign/Stage.h"
#include "profile/BossManager.h"

namespace ResultContext {

EngineBattle* Battle() { return EngineBattle::SharedEngineBattle; }

_Stage* Stage() {
  if (EngineBattle* battle = Battle(); battle != nullptr && battle->ThisStage != nullptr) return battle->ThisStage;
  if (BossManager* game = Game()) return game->StageBattle;
  return nullptr;
}

PrefabBase* PlayerBase() {
  EngineBattle* battle = Battle();
  return battle != nullptr ? battle->PlayerBase : nullptr;
}

BossManager* Game() { return BossManager::sharedBossManager; }

bool HasEnergyFor(const _Stage& stage) {
  BossManager* game = Game();
  // Energy equal to the cost is enough; without a game manager the answer is no.
  return game != nullptr && game->GetPlayerEnergy() >= stage.GetEnergyReq();
}

}  // namespace ResultContext
