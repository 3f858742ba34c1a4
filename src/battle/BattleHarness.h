#pragma once
// A whole battle without a window, for tests, the simulator and benchmarks.
//
// Set-up (SetUp):
//   engine    the running Engine when there is one, else one of its own,
//             stepped at the fixed 1/30 s
//   profile   the running game manager when there is one; otherwise a game
//             manager of its own on `dataDirectory` (a fresh temporary one,
//             removed afterwards, when that is empty). A given directory's
//             profile is read but not written back unless `saveProfile`.
//   deck      `deck` (monster, level, worn items) replaces the harness's own
//             profile's monsters and deck; empty: the profile's active deck
//   stage     "D-N" ("1-1") or a class name ("Stage1_01"); the stage list's
//             record is used when the list has it (so it knows earlier wins)
//   seed      Random::Seed(seed) right before the scene is built
// Then "Scenes/SceneBattle" is loaded and the battle runs frame by frame.
//
// The player (policy), deciding every `reactionDelay` seconds of game time:
//   Greedy  taps the summon button of the strongest ready, affordable
//           monster (highest GetTotalPower; the first of equals)
//   Random  taps any ready, affordable one, drawn from the battle's own
//           random source (Random::Shared), so a seed still reproduces the
//           battle exactly; the draw is part of the battle's stream
//   None    never taps
// Greedy and Random also tap every mana pick-up on the field first (when
// `tapDrops`), once it has finished appearing and no other pick-up lies on
// top of it. Taps go through the real hit test (HeadlessRunner::Tap: a press
// frame and a release frame).
//
// Greedy and Random also dismiss the element tutorial (which freezes the
// battle) once it may be tapped away.
//
// The battle ends at game over, or as "timeout" when `maxSeconds` of game
// time have passed since the scene was created (or a minute of frames more
// than that, for a battle frozen by a popup nobody dismisses).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BossManager;
class Engine;
class EngineBattle;
class HeadlessRunner;
class Node;
class PrefabMonsterSummon;
class _Stage;

enum class BattlePolicy : int { None = 0, Greedy = 1, Random = 2 };
const char* BattlePolicyName(BattlePolicy policy);
// False for an unknown name ("none", "greedy", "random").
bool ParseBattlePolicy(std::string_view text, BattlePolicy* policy);

struct DeckEntry {
  std::string monster;  // kind name, with or without spaces
  int level = 1;
  std::vector<std::string> items;  // item kinds, worn in slots 0, 1, ...
};

struct BattleOptions {
  std::string stage = "1-1";
  uint64_t seed = 1;
  BattlePolicy policy = BattlePolicy::Greedy;
  float reactionDelay = 0.3f;  // seconds of game time between decisions
  bool tapDrops = true;
  float maxSeconds = 600;  // game time from scene creation
  std::vector<DeckEntry> deck;
  std::string dataDirectory;
  bool saveProfile = false;
  // The player's level and the castle's level for this battle (1 to 10);
  // 0 keeps the profile's.
  int playerLevel = 0;
  int castleLevel = 0;
  // Scene parts (BattleScene::Parts): the overlays and the result popups.
  bool overlays = true;
  bool resultPopups = true;
};

struct BattleResult {
  std::string result;  // "win", "lose", "timeout" or "error"
  std::string error;   // what went wrong when result is "error"
  std::string stage;   // the stage's class name
  int stars = 0;       // by the castle's health, as the win popup counts them; 0 unless won
  int castleHP = 0;
  int castleMaxHP = 0;
  int enemyBaseHP = 0;
  double battleTime = 0;  // game seconds from scene creation to game over
  int spawned[2] = {0, 0};  // units spawned per side
  int kills[2] = {0, 0};    // units of the other side each side killed while the battle ran
  int summons = 0;          // the player's summons through the buttons
  int dropsTapped = 0;
  int frames = 0;  // frames the battle played (after its first second)
};

// 3 for a full castle, 2 from 30 % of its health, else 1 (integer percent).
int StarsForCastle(int hp, int maxHP);

class BattleHarness {
 public:
  explicit BattleHarness(BattleOptions options = {});
  ~BattleHarness();
  BattleHarness(const BattleHarness&) = delete;
  BattleHarness& operator=(const BattleHarness&) = delete;

  // Everything up to the battle scene's creation. False when something is
  // missing (unknown stage, monster or item); Result() then says what.
  bool SetUp();
  // Runs to the end (game over or the time limit) and reports.
  BattleResult Run();
  // Frames with the player acting; a tap takes two frames of its own.
  void Step(int frames = 1);
  bool IsOver() const;
  bool TimedOut() const;
  BattleResult Result() const;

  const BattleOptions& Options() const { return options_; }
  HeadlessRunner& Runner() { return *runner_; }
  Engine& GetEngine();
  EngineBattle* Battle() const;
  BossManager* Manager() const { return manager_; }
  _Stage* Stage() const { return stage_; }
  // Game seconds since the battle scene was created.
  double BattleSeconds() const;

 private:
  class Counter;

  bool Fail(const std::string& message);
  bool StartManager();
  bool PutDeck();
  bool PutLevels();
  bool ChooseStage();
  // The player's turn: pick-ups first, then one summon.
  void Act();
  // Taps the element tutorial away once it may be; true when it was.
  bool DismissTutorial();
  PrefabMonsterSummon* ChooseButton() const;
  // Whether a press at the node's centre would land on it (nothing lies
  // on top of it).
  bool Reachable(const Node* node);
  void TearDown();

  BattleOptions options_;
  std::unique_ptr<HeadlessRunner> runner_;
  std::unique_ptr<Counter> counter_;
  BossManager* manager_ = nullptr;
  Node* managerNode_ = nullptr;  // ours, when we made the game manager
  Node* tweenNode_ = nullptr;    // ours, when no tween engine ran
  std::string tempDirectory_;    // ours, removed at the end
  bool boundStageManager_ = false;
  std::unique_ptr<_Stage> ownStage_;
  _Stage* stage_ = nullptr;
  bool ready_ = false;
  std::string error_;
  double sceneStart_ = 0;
  double sceneStartUnscaled_ = 0;
  double nextDecision_ = 0;
  int dropsTapped_ = 0;
};

// Set up, run and report in one call.
BattleResult RunHeadlessBattle(const BattleOptions& options);
