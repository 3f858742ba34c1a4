/*
 * Fills one shared registry from the three dungeon units inside a static initializer, so no lookup
 * sees it half filled.
 */
#include "campaign/StageRegistry.h"

ClassRegistry<_Stage>& StageRegistry() {
  static ClassRegistry<_Stage> registry = [] {
    ClassRegistry<_Stage> stages("stage");
    RegisterDungeon1Stages(stages);
    RegisterDungeon2Stages(stages);
    RegisterDungeon3Stages(stages);
    return stages;
  }();
  return registry;
}

std::unique_ptr<_Stage> CreateStage(std::string_view name) { return StageRegistry().Create(name); }
