#pragma once
// A stage read from its row of the dungeon table: the constructor takes the
// row's rewards, StartBattle its base, mana rate and pool, FuncBattle runs
// the row's script, and the row's item rules decide the drop chances and the
// item reward. Stages whose script is their own derive from this class and
// override FuncBattle (and what else they change).
#include "campaign/Stage.h"
#include "campaign/StageTable.h"
#include "platform/Registry.h"

#include <functional>
#include <map>

class TableStage : public _Stage {
 public:
  TableStage(const DungeonTable& dungeon, const StageRow& row);

  std::string GetClassName() const override { return className_; }

  void ResetTemporaryVariables() override;
  std::unique_ptr<_Item> GetItemReward() override;
  void StartBattle() override;
  void FuncBattle(int what) override;

  const StageRow& Row() const { return row_; }

 protected:
  // The wait of a range: fixed, or drawn now.
  static float Draw(WaitRange wait);
  // New monsters of one entry, each at its level with fresh items (random kinds
  // drawn now), spawned on the enemy side or appended to the pool.
  void SpawnSpec(const MonsterSpec& spec);
  void AddSpecToPool(const MonsterSpec& spec);
  void RunGroup(const SpawnGroup& group);
  // One call of the row's script.
  void RunScriptCall(int what);

 private:
  ItemList CreateItems(const std::vector<ItemSpec>& items) const;

  const DungeonTable& dungeon_;
  const StageRow& row_;
  std::string className_;
};

// Registers one factory per row of the table: the row's own class when
// `special` names one for that stage number, otherwise a TableStage.
using SpecialStageFactory = std::function<std::unique_ptr<_Stage>(const DungeonTable&, const StageRow&)>;

void RegisterDungeonStages(ClassRegistry<_Stage>& registry, const DungeonTable& table,
                           const std::map<int, SpecialStageFactory>& special);

template <typename StageClass>
SpecialStageFactory StageFactory() {
  return [](const DungeonTable& dungeon, const StageRow& row) -> std::unique_ptr<_Stage> {
    return std::make_unique<StageClass>(dungeon, row);
  };
}
