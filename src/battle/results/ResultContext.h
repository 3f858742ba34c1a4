#pragma once
// What the result popups read from the running battle: its stage, the
// player's castle and the game manager. Each may be missing (a popup shown
// outside a battle); callers log and do nothing then.
class _Stage;
class BossManager;
class EngineBattle;
class PrefabBase;

namespace ResultContext {
EngineBattle* Battle();
// The battle's stage, else the stage chosen for the next battle.
_Stage* Stage();
PrefabBase* PlayerBase();
BossManager* Game();
// The player holds the stage's energy cost.
bool HasEnergyFor(const _Stage& stage);
}  // namespace ResultContext
