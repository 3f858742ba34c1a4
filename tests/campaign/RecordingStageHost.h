#pragma once
// A battle stand-in for stage scripts: it records every spawn (kind, level,
// worn items) and tutorial step, and keeps the wait the stage writes back,
// so a script can be run call by call exactly as the battle drives it.
#include "campaign/Stage.h"
#include "campaign/StageHost.h"
#include "rules/Item.h"
#include "rules/Monster.h"

#include <string>
#include <vector>

struct SpawnRecord {
  std::string kind;
  int level = 0;
  std::vector<std::string> items;  // class names, in wearing order
  int side = 0;
};

class RecordingStageHost : public StageHost {
 public:
  void SpawnMonster(const _Monster& monster, int side) override {
    SpawnRecord record{monster.ClassName(), monster.level, {}, side};
    for (const auto& item : monster.EquippedItem) record.items.push_back(item->ClassName());
    spawns.push_back(record);
  }
  void SetDelayedFunc(float seconds) override { delayedFunc = seconds; }
  int GetCurrentMana() const override { return mana; }
  void SetCurrentMana(int value) override {
    mana = value;
    steps.push_back("mana " + std::to_string(value));
  }
  void RefreshMana() override { steps.push_back("refresh"); }
  void ReduceSummonCooldown(int buttonIndex, float seconds) override {
    steps.push_back("cooldown " + std::to_string(buttonIndex) + " -" + std::to_string(static_cast<int>(seconds)));
  }
  void ShowTutorialArrowOverButton(int buttonIndex) override {
    steps.push_back("arrow " + std::to_string(buttonIndex));
  }
  void ShowBattleTips(const std::string& key) override { steps.push_back("tip " + key); }
  void ShowElementTutorial() override { steps.emplace_back("element tutorial"); }
  int GetPlayerLevel() const override { return playerLevel; }

  std::vector<SpawnRecord> spawns;
  std::vector<std::string> steps;
  float delayedFunc = 0;  // kept between calls, as the battle keeps it
  int mana = 0;
  int playerLevel = 1;
};

// What one scripted call did.
struct CallRecord {
  int call = 0;
  std::vector<SpawnRecord> spawns;
  std::vector<std::string> steps;
  float wait = 0;
};

// Calls FuncBattle(0), then again while the stored wait is above 0, like
// the battle's scripted driver; stops after maxCalls calls.
inline std::vector<CallRecord> RunScript(_Stage& stage, RecordingStageHost& host, int maxCalls = 300) {
  std::vector<CallRecord> calls;
  for (int what = 0; what < maxCalls; ++what) {
    host.spawns.clear();
    host.steps.clear();
    stage.FuncBattle(what);
    calls.push_back({what, host.spawns, host.steps, host.delayedFunc});
    if (host.delayedFunc <= 0) break;
  }
  return calls;
}

// "Flora 1" or "Minotos 11 [HealingOrb]", joined with " + " for several.
inline std::string DescribeSpawns(const std::vector<SpawnRecord>& spawns) {
  std::string text;
  for (const auto& spawn : spawns) {
    if (!text.empty()) text += " + ";
    text += spawn.kind + " " + std::to_string(spawn.level);
    if (!spawn.items.empty()) {
      text += " [";
      for (std::size_t i = 0; i < spawn.items.size(); ++i) text += (i ? ", " : "") + spawn.items[i];
      text += "]";
    }
  }
  return text;
}
