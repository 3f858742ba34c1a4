#pragma once
// The one game-wide manager. It lives from the first frame to the end of the
// run and survives scene changes. It creates the other managers (the table
// in ManagerList.h), owns the live profile and its save path, the battle
// decks, the base castle and the monster library, and is how the rest of the
// game reads and changes currencies, energy, experience, stars, monsters,
// items and options.
#include "platform/Component.h"
#include "profile/BaseCastle.h"
#include "profile/DeckBattle.h"
#include "profile/ManagerList.h"
#include "profile/ManagerListLinks.h"
#include "profile/MonsterLibrary.h"
#include "profile/PlayerDatabase.h"
#include "profile/SaveGame.h"
#include "rules/Monster.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class _Item;
class _Stage;
class Node;
class PopupParent;
class TextLanguageTranslator;

class FlyingCurrency;

class BossManager : public MonsterHost {
 public:
  // The shared instance; set by Start and cleared when that manager goes.
  static thread_local BossManager* sharedBossManager;

  // dataDirectory: the persistent-data directory text, ending with its
  // separator; empty means the game's own (Storage.h).
  explicit BossManager(std::string dataDirectory = "");
  ~BossManager() override;
  BossManager(const BossManager&) = delete;
  BossManager& operator=(const BossManager&) = delete;

  // Start-up. False when another manager is already the shared one: this
  // one then did nothing and its owner drops it.
  bool Start();
  // Every frame: the save timer (real time), the per-frame play time
  // (game time), the play-time loop and the managers of the table.
  void Update(float deltaTime, float unscaledDeltaTime);
  // The application goes to the background (true) or comes back (false).
  // A pending save is written at once when it goes.
  void OnApplicationPause(bool paused);
  // Focus lost or the game quits: a pending save is written at once.
  void OnApplicationQuit();

  PlayerDatabase playerDatabase;
  std::string storedSceneName;
  bool varTryLogin = false;
  std::vector<PopupParent*> OpenedPopup;
  std::vector<TextLanguageTranslator*> ArrayTextLanguage;
  std::vector<DeckBattle> ArrayDeckBattle;
  BaseCastle playerBaseCastle;
  MonsterLibrary monsterLibrary;
  _Stage* StageBattle = nullptr;  // the stage chosen for the next battle (not owned)
  float cnt = 0.0f;               // seconds toward the next "TimePlaying" second

  // The profile's save path: debounce, file, cloud copy, start-up load.
  ProfileSaver saver;
  ProfileLoadReport loadReport;  // what the start-up load found
  // Managers and scenes of the layers above (ManagerListLinks.h).
  ManagerLinks links;
  // The node the manager lives on (its fade is a child), when it has one.
  Node* displayNode = nullptr;
  // Play-services identifiers of the two achievements unlocked here.
  std::string achievementCoinId = "achievement_10000_coins";
  std::string achievementMonsterId = "achievement_10_monsters";

  // The castle at the saved level, the monster library and the decks read
  // from "BattleDeck" (one active deck with the first monster when there
  // are none). Part of the start-up; run it again after the profile was
  // replaced while the game runs (a cloud copy).
  void BuildDecksCastleLibrary();

  // The manager's own display: scale 1, its children (the fade) hidden.
  // Run at start and again when a second manager appears.
  void DisplaySetUp();

  // The managers the start-up created, in table order.
  GameManagerComponent* GetManager(ManagerSlot slot) const;

  // Profile store on the live profile.
  void SetSaveObject(std::string_view index, std::string_view what, enumCategory category);
  void SetSaveObject(std::string_view index, int what, enumCategory category);
  void AddSaveObject(std::string_view index, int what, enumCategory category);
  int GetIntSaveObject(std::string_view index) const;
  std::string GetStringSaveObject(std::string_view index) const;
  void RemoveSaveObject(std::string_view index);

  // Saving and loading.
  void SaveGame() override;
  void SaveGame(bool resetCounter);
  void LoadGame(int slot);
  // The write itself; false when nothing was written.
  bool DelayedSaveGame();

  // Currencies. None of them saves and none checks the balance: callers
  // check before they spend and request the save.
  int GetCoin() const;
  std::string GetCoinString() const;
  void AddCoin(int howMany);
  void ReduceCoin(int howMany);
  int GetPlayerGem() const;
  void AddPlayerGem(int amount);
  // A currency icon flying on an interface canvas from `start` to `target`
  // (world positions), calling `arrived` when it lands.
  static FlyingCurrency* CreateFlyingCurrency(Node* canvasParent, std::string_view sprite, Color color, Vec2 start,
                                              Vec2 target, std::function<void()> arrived);
  void SpendGem(int amount, const std::string& info);

  // Energy.
  int GetPlayerEnergy() const;
  void AddPlayerEnergy(int nmb) { AddPlayerEnergy(nmb, false); }
  // With limit, a result of MaxEnergy or more becomes exactly MaxEnergy.
  void AddPlayerEnergy(int nmb, bool limit);
  // Spending starts the regeneration period when energy drops below the cap.
  void ReduceEnergy(int nmb);
  // Regeneration while away: whole periods since "LastEnergyTimer", added
  // up to the cap (the main menu runs it when it starts). Returns the points added.
  int CatchUpEnergy();
  // The main menu's once-per-second tick while energy is below the cap:
  // adds a point when the period is over. Returns the seconds left in the
  // period (0 or less when a point was just added), or 0 at the cap.
  int TickEnergy();

  // Experience and level.
  int GetPlayerLevel() const;
  int GetPlayerExp() const;
  // The experience that takes the current level to the next one.
  int GetPlayerMaxExp() const;
  // At most one level per call; the level stops at MaxLevel.
  void AddExp(int exp);

  // Stars of the stage list (0 while there is none).
  int GetPlayerStar() const;
  int GetPlayerStar(int dungeonRank) const;

  // Base and options.
  int GetBaseLevel() const;
  void SetOptionSFX(bool enable);
  bool GetOptionSFX() const;
  void SetOptionMusic(bool enable);
  bool GetOptionMusic() const;

  // Monsters, decks and items.
  void AddMonster(std::unique_ptr<_Monster> what);
  // Puts `after` at the place of the last owned monster named like `before`
  // and hands back the monster it replaced; nothing (and `after` dropped)
  // when no owned monster has that name.
  std::unique_ptr<_Monster> EvolveMonster(const _Monster& before, std::unique_ptr<_Monster> after);
  DeckBattle* GetActiveDeckBattle();
  void BattleDeckSave();
  void AddMonsterLibrary(std::string_view what);
  std::string GetMonsterLibraryData() const;
  void AddItem(std::unique_ptr<_Item> what, bool sendNotif);
  // An item a monster stops wearing: back to the inventory with no notice,
  // and not counted as a collected item by the daily quests.
  void AddItem(std::unique_ptr<_Item> item) override;
  // Takes that item object out of the inventory (given to the caller).
  std::unique_ptr<_Item> RemoveItem(const _Item* what);
  std::unique_ptr<_Item> RemoveItemByName(std::string_view what);
  _Item* GetItemByName(std::string_view what) const;

  // Scenes: remembers the name, plays the fade for 0.4 s of real time, then
  // loads the scene through the engine.
  static constexpr float kSceneFadeSeconds = 0.4f;
  void ChangeScene(const std::string& what);

  // Play time in whole minutes.
  int GetTimePlaying() const;

 private:
  void CreateManagers();
  void CreateProfile();
  void LoadStoredScene();
  void PlayTimeLoop();
  void UnlockAchievement(const std::string& identifier);
  void AddItemToInventory(std::unique_ptr<_Item> what, bool sendNotif, bool collected);

  std::vector<std::pair<ManagerSlot, std::unique_ptr<GameManagerComponent>>> managers_;
  bool started_ = false;
  bool managersStarted_ = false;
};

// The game manager on its node: the first scene creates a node with this
// behaviour. Its Awake runs the start-up and moves the node to the roots
// that survive scene loads; a second one (the first scene loaded again)
// leaves the running manager in charge and destroys its own node. The frame
// loop's Update passes the game's and the real frame time on.
class BossManagerBehaviour : public Behaviour {
 public:
  // dataDirectory: as for BossManager ("" is the game's own).
  explicit BossManagerBehaviour(std::string dataDirectory = "");
  ~BossManagerBehaviour() override;

  void Awake() override;
  void Update(float dt) override;

  // The manager this behaviour runs; none on a second instance.
  BossManager* Manager() const { return manager_.get(); }

 private:
  std::string dataDirectory_;
  std::unique_ptr<BossManager> manager_;
};
