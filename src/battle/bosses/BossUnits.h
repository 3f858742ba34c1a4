#pragma once
// The unit classes of the three boss kinds. The unit templates of the battle
// name a unit class per kind ("PrefabMonsterDragonBoss" for "DragonBoss" and
// so on); RegisterBossUnits tells the template registry how to make each.
// Registering again changes nothing.
void RegisterBossUnits();
