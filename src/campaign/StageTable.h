#pragma once
// The campaign's stages as data. Every stage is one row: its rewards, the
// enemy base, the spawner's mana rate and pool, and (for the regular stages)
// its script as a few spans of calls. One runner (TableStage) reads a row;
// the stages with a script of their own derive from TableStage and override
// FuncBattle, keeping the rest of their row.
#include <string>
#include <vector>

// A wait of the script in seconds: fixed when min == max, otherwise a fresh
// uniform draw in [min, max] at each call.
struct WaitRange {
  float min = 0;
  float max = 0;
};
inline WaitRange Wait(float seconds) { return {seconds, seconds}; }
inline WaitRange Between(float min, float max) { return {min, max}; }

// Equipment given to a script or pool monster: a fixed kind created fresh, or
// a random draw of the common or uncommon tier.
enum class ItemSource { Fixed, FirstTier, Uncommon };

struct ItemSpec {
  ItemSource source = ItemSource::Fixed;
  std::string kind;  // for Fixed only
  int count = 1;
};
inline ItemSpec Item(std::string kind, int count = 1) { return {ItemSource::Fixed, std::move(kind), count}; }
inline ItemSpec FirstTier(int count = 1) { return {ItemSource::FirstTier, {}, count}; }
inline ItemSpec Uncommon(int count = 1) { return {ItemSource::Uncommon, {}, count}; }

// `count` monsters of one kind at one level, each with its own items.
struct MonsterSpec {
  std::string kind;
  int level = 1;
  std::vector<ItemSpec> items;
  int count = 1;

  MonsterSpec With(std::vector<ItemSpec> equipment) const {
    MonsterSpec copy = *this;
    copy.items = std::move(equipment);
    return copy;
  }
  MonsterSpec Times(int n) const {
    MonsterSpec copy = *this;
    copy.count = n;
    return copy;
  }
};
inline MonsterSpec Mon(std::string kind, int level) { return {std::move(kind), level, {}, 1}; }

// What one call does: spawn these monsters on the enemy side, or append them
// to the spawner's pool instead.
struct SpawnGroup {
  std::vector<MonsterSpec> monsters;
  bool intoPool = false;
};

// One branch of a random choice: taken when the call's draw r (0-99) is at
// most upTo and no earlier branch was taken.
struct SpawnChoice {
  int upTo = 99;
  SpawnGroup group;
};

// A single group, or a random choice among groups (r is drawn only then).
struct SpawnRule {
  std::vector<SpawnChoice> choices;
};
inline SpawnRule Spawn(std::vector<MonsterSpec> monsters) { return {{{99, {std::move(monsters), false}}}}; }
inline SpawnRule Nothing() { return {}; }
inline SpawnChoice If(int upTo, std::vector<MonsterSpec> monsters) { return {upTo, {std::move(monsters), false}}; }
inline SpawnChoice Else(std::vector<MonsterSpec> monsters) { return {99, {std::move(monsters), false}}; }
inline SpawnChoice IfIntoPool(int upTo, std::vector<MonsterSpec> monsters) {
  return {upTo, {std::move(monsters), true}};
}
inline SpawnChoice ElseIntoPool(std::vector<MonsterSpec> monsters) { return {99, {std::move(monsters), true}}; }
inline SpawnRule Pick(std::vector<SpawnChoice> choices) { return {std::move(choices)}; }

// Calls from..to (both included): each shows the tip when there is one,
// spawns by the rule and waits. Among them, a call whose number is a multiple
// of pauseEvery spawns nothing and waits pauseWait instead.
struct ScriptSpan {
  int from = 0;
  int to = 0;
  SpawnRule spawn;
  WaitRange wait;
  int pauseEvery = 0;
  WaitRange pauseWait;
  std::string tip;

  ScriptSpan PauseEvery(int k, WaitRange pause) const {
    ScriptSpan copy = *this;
    copy.pauseEvery = k;
    copy.pauseWait = pause;
    return copy;
  }
  ScriptSpan ShowingTip(std::string key) const {
    ScriptSpan copy = *this;
    copy.tip = std::move(key);
    return copy;
  }
};
inline ScriptSpan Calls(int from, int to, SpawnRule spawn, WaitRange wait) {
  return {from, to, std::move(spawn), wait, 0, {}, {}};
}
inline ScriptSpan Call(int number, SpawnRule spawn, WaitRange wait) {
  return Calls(number, number, std::move(spawn), wait);
}

// Call 0 only waits `first`; calls are then looked up in the spans; call
// `endCall` (and any call past it or outside every span) stops the script.
// An endCall of 0 means the stage writes its script in code.
struct StageScript {
  WaitRange first;
  std::vector<ScriptSpan> spans;
  int endCall = 0;
};

struct RewardPair {
  int coin = 0;
  int exp = 0;
};

// Item-drop chances in percent; a negative value keeps the default.
struct DropChances {
  float firstWin = -1;
  float laterWin = -1;
};

struct StageRow {
  int number = 0;
  RewardPair firstWin;
  RewardPair laterWin;
  int baseHP = 0;
  int baseDamage = 0;
  // The automatic spawner's mana per second; 0 marks a stage driven by its
  // script alone (the spawner does not run and the rate is left untouched).
  float manaPerSecond = 0;
  std::vector<MonsterSpec> pool;
  StageScript script;
  DropChances chances;
  std::string fixedItemReward;  // empty: the default item draw
  bool noRewardAds = false;

  StageRow WithChances(float firstWinPercent, float laterWinPercent) const {
    StageRow copy = *this;
    copy.chances = {firstWinPercent, laterWinPercent};
    return copy;
  }
  // Every win that drops an item gives this kind.
  StageRow WithItemReward(std::string kind) const {
    StageRow copy = *this;
    copy.fixedItemReward = std::move(kind);
    return copy;
  }
  // No mana drops from killed enemies and no bonus offer on the win screen.
  StageRow WithoutRewardAds() const {
    StageRow copy = *this;
    copy.noRewardAds = true;
    return copy;
  }
};

// A row: number, first-win and later-win rewards (coin, exp), the enemy
// base's health and shot, the spawner's mana per second (0: script only),
// its pool and the script (none: the stage's script is code).
inline StageRow Row(int number, RewardPair firstWin, RewardPair laterWin, int baseHP, int baseDamage,
                    float manaPerSecond, std::vector<MonsterSpec> pool, StageScript script = {}) {
  StageRow row;
  row.number = number;
  row.firstWin = firstWin;
  row.laterWin = laterWin;
  row.baseHP = baseHP;
  row.baseDamage = baseDamage;
  row.manaPerSecond = manaPerSecond;
  row.pool = std::move(pool);
  row.script = std::move(script);
  return row;
}

// What the stages of one dungeon share.
struct DungeonTable {
  int dungeon = 0;
  std::string backgroundName;
  std::string music;
  std::string enemyBase;  // empty: the default castle
  std::vector<StageRow> rows;

  const StageRow* Find(int number) const {
    for (const auto& row : rows) {
      if (row.number == number) return &row;
    }
    return nullptr;
  }
};

const DungeonTable& Dungeon1Table();
const DungeonTable& Dungeon2Table();
const DungeonTable& Dungeon3Table();

// "Stage1_05" for dungeon 1, stage 5.
std::string StageClassName(const std::string& family, int dungeon, int number);
