#pragma once
// The controller of the battle scene: builds the field from the chosen stage
// and the active deck, owns every combatant, runs the mana economy, the clock
// and danger time, drives the enemy through the stage script, places every
// summoned unit, keeps the pools of units, projectiles and drops, rolls the
// mana drops of killed enemies and ends the battle when a base falls.
//
// Side 0 is the player (left, negative x), side 1 the enemy. Positions are
// in the unit holder's space, which sits at the world origin unrotated and
// unscaled, so local and world positions coincide.
#include "campaign/StageHost.h"
#include "platform/Math.h"
#include "ui/ClickableGenericButton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class _Monster;
class _Stage;
class Camera;
class Damageable;
class Node;
class ObjectSaved;
class PrefabBase;
class PrefabItemDrop;
class PrefabMonsterBattle;
class PrefabMonsterSummon;
class PrefabProjectile;
class UIText;

class EngineBattle : public ClickableGenericButton, public StageHost {
 public:
  static thread_local EngineBattle* SharedEngineBattle;

  // Scene objects, wired by the battle scene builder.
  Node* IconMana = nullptr;
  Node* BarMana = nullptr;
  UIText* TextMana = nullptr;
  Node* ButtonPause = nullptr;
  Node* CanvasUI = nullptr;
  Node* HolderUnit = nullptr;
  std::vector<PrefabMonsterSummon*> ArrayPrefabMonsterSummon;
  std::vector<Damageable*> ArrayDamageable;  // bases first, then units in creation order
  std::vector<PrefabProjectile*> ArrayProjectile;
  Node* BgDangerTime = nullptr;
  UIText* TextDangerTime = nullptr;
  Node* WarningBoss = nullptr;
  Node* ParticleWarning1 = nullptr;
  Node* ParticleWarning2 = nullptr;
  Node* BossFilter = nullptr;
  Node* TutorialArrow1 = nullptr;
  std::vector<PrefabItemDrop*> ArrayPrefabItemDrop;
  // The lane's camera and the layers it sends pointer presses to.
  Camera* MainCamera = nullptr;
  uint32_t inputLayerMask = 1u;  // the default layer: the mana pick-ups

  int PseudoRandomDrop = 0;
  PrefabBase* PlayerBase = nullptr;
  PrefabBase* EnemyBase = nullptr;
  Vec2 BasePosition{9.5f, 0};
  Vec2 UnitStartPosition{7.5f, 0};
  bool IsPlaying = false;
  int CurrentMana = 0;
  int BattleTimer = 0;
  float TimerMana = 0;
  _Stage* ThisStage = nullptr;  // owned by the stage list; the engine never frees it
  float timerPerSeconds = 0;
  std::vector<std::string> MonsterEnemyNames;
  std::vector<std::unique_ptr<ObjectSaved>> ArraySummonedMonster;
  int countMonster = 0;
  std::unique_ptr<_Monster> TempMonsterSummon;
  int manualCounter = 0;
  float delayedFunc = 0;
  int dangerCounter = 0;

  EngineBattle();
  ~EngineBattle() override;

  // Scene creation: everything before the first frame.
  void Awake() override;
  void Update(float dt) override;
  void ButtonClick(std::string_view what) override;

  // Spawns a copy of whatMonster on side (also the StageHost operation) and
  // returns the unit.
  PrefabMonsterBattle* SpawnUnit(const _Monster& whatMonster, int side);
  void GainMana(float nmb);
  void ReduceMana(int nmb);
  void RefreshMana() override;
  void RefreshAllPrefabSummon();
  Damageable* GetRandomEnemy();
  void AddMonsterCount(std::string_view index, int what);
  ObjectSaved* GetSaveObject(std::string_view index);
  PrefabProjectile* GetProjectile(std::string_view nama);
  PrefabItemDrop* CreateItemDrop(std::string_view nama, float x, float y, float z);
  void GameOver();
  void BackToMainMenu(bool dontShowAds);
  void RegisterSeenMonsters();
  void ShowWarningBoss();
  // Shows the tutorial arrow 1.8 units above a summon button.
  void ShowTutorialArrowOver(const Node* button);
  void HideTutorialArrow();
  // Called by every unit's death: the mana-drop roll of a killed enemy.
  void RollManaDrop(const _Monster& attacker, Damageable& victim);

  // Scheduled steps.
  void StartGame();
  void StartBattleAI();
  void StartAutoAI();
  void AISpawnMonster();
  void AIFuncCaller();
  void DangerTimeFunc();
  void doneScaleWarning();
  void HideWarningBoss();
  void disableWarningBoss();

  // StageHost: what the stage script may ask.
  void SpawnMonster(const _Monster& monster, int side) override { SpawnUnit(monster, side); }
  void SetDelayedFunc(float seconds) override { delayedFunc = seconds; }
  int GetCurrentMana() const override { return CurrentMana; }
  void SetCurrentMana(int mana) override { CurrentMana = mana; }
  void ReduceSummonCooldown(int buttonIndex, float seconds) override;
  void ShowTutorialArrowOverButton(int buttonIndex) override;
  void ShowBattleTips(const std::string& key) override;
  void ShowElementTutorial() override;
  int GetPlayerLevel() const override;

  // Frames stepped while playing, for the simulator's report.
  int frameCount = 0;

 private:
  void SetUpScene();
  void TickClock();
  // The stage of this battle: the chosen one, else the stage list's first.
  _Stage* ChooseStage();
  void StartBases();
  void StartSummonButtons();
  void CacheDangerTexts();
  void WriteDangerCountdown();
  void SendStageEvent(const std::string& eventName, const char* suffix) const;
  // Whether the stage list, the game manager or this battle still holds it.
  bool StageStillKnown(const _Stage* stage) const;

  // When no stage list exists (a bare profile) the battle keeps its own
  // first stage.
  std::unique_ptr<_Stage> fallbackStage;
  // The countdown's texts, looked up once; the countdown is written into
  // one kept buffer so a clock tick builds no new text.
  std::string dangerTimeWord;
  std::string dangerTimerBefore;  // "DangerTimerIn" up to "xxx"
  std::string dangerTimerAfter;   // and after it
  int tracedMana = -1;            // the mana value the trace saw last
  bool dangerTraced = false;      // the first danger-time spawn was reported
  std::string spawnName;          // the object name of the unit being spawned
};
