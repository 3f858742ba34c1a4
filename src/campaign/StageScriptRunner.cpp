// The one runner of the table stages: set-up from the row and the script's
// spans, call by call.
#include "campaign/StageHost.h"
#include "campaign/TableStage.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "rules/Item.h"
#include "rules/Misc.h"
#include "rules/MonsterRoster.h"
#include "rules/Tuning.h"

#include <cstdio>

// Pads the number to at least two digits and never cuts it: 5 gives "05", 40 gives "40", 100 would
// give "100". The buffer holds any int.
std::string StageClassName(const std::string& family, int dungeon, int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", number);
  return family + std::to_string(dungeon) + "_" + digits;
}

// The name comes from the same helper and the same two numbers as the key in
// RegisterDungeonStages, so className_ matches the name the stage is created by.
TableStage::TableStage(const DungeonTable& dungeon, const StageRow& row)
    : dungeon_(dungeon), row_(row), className_(StageClassName("Stage", dungeon.dungeon, row.number)) {
  ThisDungeonName = "Stage";
  ThisDungeonRank = dungeon.dungeon;
  ThisStageNumber = row.number;
  SetFirstTimeReward(row.firstWin.coin, row.firstWin.exp);
  SetDailyReward(row.laterWin.coin, row.laterWin.exp);
  Ctr();
}

void TableStage::ResetTemporaryVariables() {
  // The base call goes first so that the row's values win over what it sets. A chance of 0 is a
  // real override, as in the tutorial rows.
  _Stage::ResetTemporaryVariables();
  if (row_.chances.firstWin >= 0) ChanceDropItemFirstTime = row_.chances.firstWin;
  if (row_.chances.laterWin >= 0) ChanceDropItemDaily = row_.chances.laterWin;
}

std::unique_ptr<_Item> TableStage::GetItemReward() {
  if (row_.fixedItemReward.empty()) return _Stage::GetItemReward();
  return CreateItem(row_.fixedItemReward);
}

void TableStage::StartBattle() {
  // A stage object may fight more than once; its pool starts empty each time.
  ArrayMonster.clear();
  bool spawner = row_.manaPerSecond > 0;
  StageAI = spawner ? EnumStageAI::Both : EnumStageAI::Manual;
  BaseHP = row_.baseHP;
  BaseDamage = row_.baseDamage;
  if (spawner) ManaPerSecond = row_.manaPerSecond;
  NoRewardAds = row_.noRewardAds ? 1 : 0;
  BackgroundName = dungeon_.backgroundName;
  StringMusic = dungeon_.music;
  EnemyBase = dungeon_.enemyBase;
  // Runs in both modes. Monsters that a script added to the pool in an earlier fight are gone by
  // now, so each fight starts from the row's pool alone.
  for (const auto& spec : row_.pool) AddSpecToPool(spec);
}

void TableStage::FuncBattle(int what) { RunScriptCall(what); }

// A fixed wait takes no draw, so adding one to a script does not shift the
// random sequence of the rest.
float TableStage::Draw(WaitRange wait) {
  if (wait.min == wait.max) return wait.min;
  return Random::Shared().RangeFloat(wait.min, wait.max);
}

// Called once per monster, inside the spawn loops, so each monster gets its own pieces and the
// random tiers are drawn anew for each piece.
_Stage::ItemList TableStage::CreateItems(const std::vector<ItemSpec>& items) const {
  ItemList made;
  for (const auto& spec : items) {
    for (int i = 0; i < spec.count; ++i) {
      switch (spec.source) {
        case ItemSource::Fixed:
          made.push_back(CreateItem(spec.kind));
          break;
        case ItemSource::FirstTier:
          made.push_back(Tuning::GetRandomFirstTierItem());
          break;
        case ItemSource::Uncommon:
          made.push_back(Tuning::GetRandomUncommonItem());
          break;
      }
    }
  }
  return made;
}

void TableStage::SpawnSpec(const MonsterSpec& spec) {
  for (int i = 0; i < spec.count; ++i) {
    std::unique_ptr<_Monster> monster = CreateMonster(spec.kind);
    // A kind that cannot be created is skipped before its items are made; the rest of the count
    // still goes on.
    if (!monster) continue;
    SpawnMonster(std::move(monster), spec.level, CreateItems(spec.items));
  }
}

void TableStage::AddSpecToPool(const MonsterSpec& spec) {
  for (int i = 0; i < spec.count; ++i) {
    std::unique_ptr<_Monster> monster = CreateMonster(spec.kind);
    if (!monster) continue;
    AddMonsterAuto(std::move(monster), spec.level, CreateItems(spec.items));
  }
}

void TableStage::RunGroup(const SpawnGroup& group) {
  for (const auto& spec : group.monsters) {
    if (group.intoPool) {
      AddSpecToPool(spec);
    } else {
      SpawnSpec(spec);
    }
  }
}

// Each path ends in exactly one DelayedFunctions call, which sets the wait before the next call; 0
// stops the script. A span's wait must therefore stay above 0, or the script ends after that call.
void TableStage::RunScriptCall(int what) {
  const StageScript& script = row_.script;
  if (what == 0) {
    DelayedFunctions(Draw(script.first));
    return;
  }
  if (what < 0 || what >= script.endCall) {
    DelayedFunctions(0);
    return;
  }
  const ScriptSpan* span = nullptr;
  // Both ends count, and where spans overlap the earlier one in the list wins.
  for (const auto& candidate : script.spans) {
    if (what >= candidate.from && what <= candidate.to) {
      span = &candidate;
      break;
    }
  }
  if (!span) {
    Log::Debug("{}: no script for call {}, the script ends", className_, what);
    DelayedFunctions(0);
    return;
  }
  // The call number itself is tested, not its place in the span: a span 6 to 10 with pauseEvery 4
  // pauses at call 8. The check for above 0 also prevents a division by zero.
  if (span->pauseEvery > 0 && what % span->pauseEvery == 0) {
    DelayedFunctions(Draw(span->pauseWait));
    return;
  }
  if (!span->tip.empty() && Host) Host->ShowBattleTips(span->tip);
  const auto& choices = span->spawn.choices;
  // A lone choice runs whatever its upTo says.
  if (choices.size() == 1) {
    RunGroup(choices.front().group);
  } else if (!choices.empty()) {
    // One draw serves all branches, tested in list order. If no branch reaches r, nothing spawns,
    // but the wait below still follows.
    int r = Misc::Random();
    for (const auto& choice : choices) {
      if (r <= choice.upTo) {
        RunGroup(choice.group);
        break;
      }
    }
  }
  DelayedFunctions(Draw(span->wait));
}

void RegisterDungeonStages(ClassRegistry<_Stage>& registry, const DungeonTable& table,
                           const std::map<int, SpecialStageFactory>& special) {
  for (const auto& row : table.rows) {
    // The factories keep these raw pointers and use them at every later creation, so the table
    // must outlive the registry and its rows must not move.
    const StageRow* rowPointer = &row;
    const DungeonTable* tablePointer = &table;
    auto found = special.find(row.number);
    if (found != special.end()) {
      // Copied because the caller's map may be gone by the time a stage is created.
      SpecialStageFactory factory = found->second;
      registry.Register(StageClassName("Stage", table.dungeon, row.number),
                        [factory, tablePointer, rowPointer] { return factory(*tablePointer, *rowPointer); });
    } else {
      registry.Register(StageClassName("Stage", table.dungeon, row.number), [tablePointer, rowPointer] {
        return std::unique_ptr<_Stage>(std::make_unique<TableStage>(*tablePointer, *rowPointer));
      });
    }
  }
}
