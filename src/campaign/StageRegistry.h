#pragma once
// Creating a stage by its class name ("Stage1_05"): the 100 stages of the
// three dungeons, registered on first use.
#include "campaign/TableStage.h"
#include "rules/Misc.h"

#include <memory>
#include <string_view>

ClassRegistry<_Stage>& StageRegistry();
// A new stage of that class (locked, no stars), or nothing with a log line.
std::unique_ptr<_Stage> CreateStage(std::string_view name);

// Misc::CreateObjectFromString<_Stage> finds the stages here.
template <>
struct KindRegistryOf<_Stage> {
  static ClassRegistry<_Stage>& Get() { return StageRegistry(); }
};

// Each dungeon's unit registers its stages.
void RegisterDungeon1Stages(ClassRegistry<_Stage>& registry);
void RegisterDungeon2Stages(ClassRegistry<_Stage>& registry);
void RegisterDungeon3Stages(ClassRegistry<_Stage>& registry);
