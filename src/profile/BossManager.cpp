/*
 * Holds the running game's profile, managers, decks and castle, and passes changes on to the
 * saver. Start creates the managers, then loads the profile, then builds the castle and decks from
 * it; Update afterwards drives the saver and the managers. Currencies, energy and levels are
 * numbers under string keys in playerDatabase, while the sound options live in Prefs. Outside
 * partners are reached through links, and a null one is skipped. BossManagerBehaviour ties one
 * manager to a scene node and feeds it frames.
 */
#include "profile/BossManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Scheduler.h"
#include "platform/Storage.h"
#include "platform/services/PlayServices.h"
#include "rules/Item.h"
#include "rules/Misc.h"
#include "rules/Monster.h"
#include "rules/Tuning.h"
#include "ui/PopupParent.h"
#include "ui/TextLanguageTranslator.h"
#include "ui/widgets/FlyingCurrency.h"

#include <algorithm>
#include <limits>

thread_local BossManager* BossManager::sharedBossManager = nullptr;

namespace {

constexpr const char* kPlayTimeLoop = "PlayTimeLoop";
constexpr float kPlayTimeWait = 1.0f;
constexpr enumCategory kProgress = enumCategory::PlayerProgress;

int SecondsPerEnergy() { return Tuning::MinutePerEnergy * 60; }

// Is `name` one of the comma-terminated entries of the library text?
bool LibraryHasEntry(std::string_view text, std::string_view name) {
  size_t start = 0;
  while (start < text.size()) {
    size_t comma = text.find(',', start);
    // A last entry without its comma is still compared.
    if (comma == std::string_view::npos) comma = text.size();
    // Whole entries are compared, so "Orc" is not found in "BigOrc,Elf,".
    if (text.substr(start, comma - start) == name) return true;
    start = comma + 1;
  }
  return false;
}

}  // namespace

// An empty directory selects the platform's persistent data path.
BossManager::BossManager(std::string dataDirectory)
    : saver(dataDirectory.empty() ? Storage::PersistentDataPath() : std::move(dataDirectory)) {
  // Given as a function, so the time is read when it is called and not fixed at construction.
  saver.currentMinutes = [] { return Misc::GetCurrentMinutes(); };
  saver.disableSaveGame = Tuning::disableSaveGame;
}

BossManager::~BossManager() {
  // A manager that never started has loaded no profile, so it must not write one or touch the
  // shared pointers.
  if (!started_) return;
  // A pending save must not be lost when the manager goes with the game.
  saver.Flush(playerDatabase);
  // The scheduled callbacks capture this object and must not run after it is gone.
  if (Scheduler* scheduler = Scheduler::Shared()) scheduler->CancelAll(this);
  // Managers go in the reverse order of their creation.
  while (!managers_.empty()) managers_.pop_back();
  if (MonsterHost::sharedMonsterHost == this) MonsterHost::sharedMonsterHost = nullptr;
  if (sharedBossManager == this) {
    sharedBossManager = nullptr;
    // The label list is a member of this manager, so the translator has to let go of it before it
    // is destroyed.
    TextLanguageTranslator::UseList(nullptr);
  }
}

// --- start-up and frames -----------------------------------------------------

bool BossManager::Start() {
  if (sharedBossManager != nullptr && sharedBossManager != this) {
    // A second manager (a scene that brings its own) leaves the first in charge.
    sharedBossManager->DisplaySetUp();
    return false;
  }
  // A repeated call is harmless: the profile is not loaded twice and no second play-time loop is
  // scheduled.
  if (started_) return true;
  // The shared pointers are set before the managers are made and the profile is loaded, so both
  // steps can already use them.
  sharedBossManager = this;
  MonsterHost::sharedMonsterHost = this;
  // Self-translating labels register in the manager's list, so a language
  // change re-labels every screen.
  TextLanguageTranslator::UseList(&ArrayTextLanguage);
  // Every popup of every scene is listed while open (the back key closes
  // the top one).
  PopupParent::OpenedPopupList = []() -> PopupParent::OpenedList* {
    // Looks the manager up at each call and captures nothing, so it gives null once the manager is
    // gone.
    return sharedBossManager != nullptr ? &sharedBossManager->OpenedPopup : nullptr;
  };
  started_ = true;

  varTryLogin = false;
  // The managers are only constructed here. Their own Start waits for the first Update, when the
  // profile, castle and decks exist.
  CreateManagers();
  CreateProfile();

  if (Scheduler* scheduler = Scheduler::Shared()) {
    scheduler->ScheduleRepeating(this, kPlayTimeLoop, kPlayTimeWait, kPlayTimeWait, [this] { PlayTimeLoop(); });
  } else {
    Log::Debug("game manager: no scheduler; the play-time loop does not run");
  }
  if (links.analytics != nullptr) {
    links.analytics->SendAnalyticsEvent(std::string("Version_") + Tuning::gameVersion);
  } else {
    Log::Debug("game manager: no analytics; version event not sent");
  }

  // Must follow CreateProfile, because the castle level and the deck text are read from the
  // profile.
  BuildDecksCastleLibrary();
  DisplaySetUp();
  return true;
}

// Walks the slots in their fixed start order. A slot with an installer goes onto the display node
// and is not kept in managers_, so GetManager does not find it. The others come from factories,
// and their order in managers_ is also the order of their updates.
void BossManager::CreateManagers() {
  for (const ManagerSlotInfo& info : kManagerStartOrder) {
    if (const NodeManagerInstaller& installer = GetNodeManagerInstaller(info.slot)) {
      if (displayNode != nullptr) {
        installer(*displayNode);
      } else {
        Log::Debug("game manager: no node for {}; not created", info.className);
      }
      // Skips the factory even when there was no node to install on.
      continue;
    }
    const ManagerFactory& factory = GetManagerFactory(info.slot);
    if (!factory) {
      Log::Debug("game manager: {} ({}) is not built yet; its slot stays empty", info.className, info.folder);
      continue;
    }
    std::unique_ptr<GameManagerComponent> manager = factory();
    if (!manager) {
      Log::Debug("game manager: the factory of {} made nothing", info.className);
      continue;
    }
    managers_.emplace_back(info.slot, std::move(manager));
  }
}

void BossManager::CreateProfile() {
  // Starts from a fresh database, so nothing of an earlier profile survives. The temporary
  // variables are reset last, after loading, so that the reset also covers what the save brought
  // in.
  playerDatabase = PlayerDatabase();
  playerDatabase.Ctr();
  if (!Tuning::disableLoadGame) LoadGame(0);
  playerDatabase.ResetTemporaryVariables();
}

void BossManager::BuildDecksCastleLibrary() {
  playerBaseCastle = BaseCastle();
  // GetBaseLevel gives at least 1, so a new profile gets the first row of the level table.
  playerBaseCastle.Ctr(GetBaseLevel());
  monsterLibrary = MonsterLibrary();

  ArrayDeckBattle.clear();
  std::string deckText = GetStringSaveObject("BattleDeck");
  if (!deckText.empty()) ArrayDeckBattle = DeserializeDeckList(deckText);
  if (ArrayDeckBattle.empty()) {
    // The first start: one active deck with the first monster, saved the
    // next time the deck list is saved.
    DeckBattle deck;
    deck.SetActive(true);
    // The list can be empty or hold a null entry; the deck is then created without a monster.
    if (!playerDatabase.ArrayMonster.empty() && playerDatabase.ArrayMonster.front()) {
      deck.AddMonster(*playerDatabase.ArrayMonster.front());
    }
    ArrayDeckBattle.push_back(std::move(deck));
  }
}

void BossManager::DisplaySetUp() {
  // The frame rate is the loop's own (30 per second on devices).
  if (displayNode == nullptr) return;
  displayNode->SetLocalScale(1.0f);
  for (int i = 0; i < displayNode->ChildCount(); ++i) displayNode->Child(i)->SetActive(false);
}

void BossManager::Update(float deltaTime, float unscaledDeltaTime) {
  if (!started_) return;
  // Runs once, on the first frame after Start. The flag is set before the loop, so a nested Update
  // would not start the managers again.
  if (!managersStarted_) {
    managersStarted_ = true;
    for (auto& [slot, manager] : managers_) manager->Start();
  }
  // Gets unscaled time, so the saver's clock goes on while the game is paused with time scale 0.
  saver.Update(playerDatabase, unscaledDeltaTime);

  cnt += deltaTime;
  if (cnt >= 1.0f) {
    // Subtracting keeps the remainder: at 1.02 one second is counted and 0.02 carried over. One
    // frame counts at most one second, so after 2.5 the other 1.5 is left for the next frames.
    cnt -= 1.0f;
    AddSaveObject("TimePlaying", 1, kProgress);
  }
  for (auto& [slot, manager] : managers_) manager->Update(deltaTime, unscaledDeltaTime);
}

void BossManager::OnApplicationPause(bool paused) {
  // The managers first: the daily reset asks for a save that must go out
  // with this one.
  for (auto& [slot, manager] : managers_) manager->OnApplicationPause(paused);
  if (paused) saver.Flush(playerDatabase);
}

void BossManager::OnApplicationQuit() { saver.Flush(playerDatabase); }

void BossManager::PlayTimeLoop() { AddSaveObject("PlayTime", 1, kProgress); }

// Null for a slot that stayed empty as well as for one installed on the node.
GameManagerComponent* BossManager::GetManager(ManagerSlot slot) const {
  for (const auto& [own, manager] : managers_) {
    if (own == slot) return manager.get();
  }
  return nullptr;
}

// --- profile store -------------------------------------------------------------

void BossManager::SetSaveObject(std::string_view index, std::string_view what, enumCategory category) {
  playerDatabase.SetSaveObject(index, what, category);
}

void BossManager::SetSaveObject(std::string_view index, int what, enumCategory category) {
  playerDatabase.SetSaveObject(index, what, category);
}

void BossManager::AddSaveObject(std::string_view index, int what, enumCategory category) {
  playerDatabase.AddSaveObject(index, what, category);
}

int BossManager::GetIntSaveObject(std::string_view index) const { return playerDatabase.GetIntSaveObject(index); }

std::string BossManager::GetStringSaveObject(std::string_view index) const {
  return playerDatabase.GetStringSaveObject(index);
}

void BossManager::RemoveSaveObject(std::string_view index) { playerDatabase.RemoveSaveObject(index); }

// --- saving and loading ------------------------------------------------------

void BossManager::SaveGame() { saver.SaveGame(); }

void BossManager::SaveGame(bool resetCounter) { saver.SaveGame(resetCounter); }

void BossManager::LoadGame(int slot) { loadReport = saver.LoadGame(playerDatabase, slot); }

bool BossManager::DelayedSaveGame() { return saver.DelayedSaveGame(playerDatabase); }

// For items that return to the inventory: it saves, but sets no new-item mark and adds no quest
// progress.
void BossManager::AddItem(std::unique_ptr<_Item> item) { AddItemToInventory(std::move(item), false, false); }

// --- currencies --------------------------------------------------------------

int BossManager::GetCoin() const { return GetIntSaveObject("PlayerCoin"); }

std::string BossManager::GetCoinString() const { return Misc::MoneyFormat(GetCoin()); }

void BossManager::AddCoin(int howMany) {
  AddSaveObject("PlayerCoin", howMany, kProgress);
  // A running total beside the balance. ReduceCoin does not lower it, so spending does not delay
  // the achievement.
  AddSaveObject("ProgressAddCoin", howMany, kProgress);
  // Reached at 10,000 coins in total, and reported again at each later addition.
  if (GetIntSaveObject("ProgressAddCoin") > 9999) UnlockAchievement(achievementCoinId);
}

FlyingCurrency* BossManager::CreateFlyingCurrency(Node* canvasParent, std::string_view sprite, Color color,
                                                  Vec2 start, Vec2 target, std::function<void()> arrived) {
  // The leading colons pick the free function; without them the method would call itself.
  return ::CreateFlyingCurrency(canvasParent, sprite, color, start, target, std::move(arrived));
}

// Takes the amount without looking at the balance, so the caller has to compare it with GetCoin
// first.
void BossManager::ReduceCoin(int howMany) { AddSaveObject("PlayerCoin", -howMany, kProgress); }

int BossManager::GetPlayerGem() const { return GetIntSaveObject("PlayerGem"); }

void BossManager::AddPlayerGem(int amount) { AddSaveObject("PlayerGem", amount, kProgress); }

void BossManager::SpendGem(int amount, const std::string& info) {
  AddSaveObject("PlayerGem", -amount, kProgress);
  if (links.analytics != nullptr) {
    // The caller's info text is itself the event that is sent.
    links.analytics->SendAnalyticsEvent(info);
  } else {
    Log::Debug("game manager: no analytics; '{}' not sent", info);
  }
}

// --- energy ------------------------------------------------------------------

int BossManager::GetPlayerEnergy() const { return GetIntSaveObject("PlayerEnergy"); }

void BossManager::AddPlayerEnergy(int nmb, bool limit) {
  long long energy = static_cast<long long>(GetPlayerEnergy()) + nmb;
  // With a maximum of 30, adding 5 to 28 gives 30 with the limit and 33 without it. With the
  // limit, a balance already above the maximum is also brought down to it.
  if (limit && energy >= Tuning::MaxEnergy) energy = Tuning::MaxEnergy;
  // The sum is formed in 64 bits and clamped, so a huge amount cannot overflow the stored int.
  energy = std::clamp<long long>(energy, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  SetSaveObject("PlayerEnergy", static_cast<int>(energy), kProgress);
}

void BossManager::ReduceEnergy(int nmb) {
  AddSaveObject("PlayerEnergy", -nmb, kProgress);
  // The timer starts when energy falls below the maximum and none is running. Spending again
  // during the wait must not restart it, or the player would lose the time already waited.
  if (GetPlayerEnergy() < Tuning::MaxEnergy && GetIntSaveObject("LastEnergyTimer") <= 0) {
    SetSaveObject("LastEnergyTimer", Misc::GetCurrentSeconds(), kProgress);
  }
  SaveGame();
  if (links.notifications != nullptr) {
    links.notifications->CreateNotificationEnergy();
  } else {
    Log::Debug("game manager: no notifications; full-energy reminder not scheduled");
  }
}

// Grants the points earned while the game was away. With 300 seconds per point and 700 seconds
// away, 2 points are added and the timer moves on by 600, so the remaining 100 seconds count
// towards the next point.
int BossManager::CatchUpEnergy() {
  // The second test also keeps the division below from dividing by zero.
  if (GetPlayerEnergy() >= Tuning::MaxEnergy || SecondsPerEnergy() <= 0) return 0;
  long long away = static_cast<long long>(Misc::GetCurrentSeconds()) - GetIntSaveObject("LastEnergyTimer");
  long long periods = away / SecondsPerEnergy();
  // Also covers a clock set back, where the time away is negative.
  if (periods <= 0) return 0;
  int before = GetPlayerEnergy();
  periods = std::min<long long>(periods, std::numeric_limits<int>::max());
  AddPlayerEnergy(static_cast<int>(periods), true);
  SaveGame();
  if (GetPlayerEnergy() < Tuning::MaxEnergy) {
    long long advanced = GetIntSaveObject("LastEnergyTimer") + periods * SecondsPerEnergy();
    SetSaveObject("LastEnergyTimer", static_cast<int>(std::min<long long>(advanced, std::numeric_limits<int>::max())),
                  kProgress);
  } else {
    // Zero means that no timer runs, which is what ReduceEnergy checks before starting one.
    SetSaveObject("LastEnergyTimer", 0, kProgress);
  }
  // The real gain, which is smaller than the number of periods when the maximum cut it off.
  return GetPlayerEnergy() - before;
}

// Gives the seconds until the next point and grants at most one point per call. In the call that
// grants it, the result is zero or negative, as it was worked out before the timer moved.
int BossManager::TickEnergy() {
  if (GetPlayerEnergy() >= Tuning::MaxEnergy) return 0;
  long long remaining =
      static_cast<long long>(GetIntSaveObject("LastEnergyTimer")) + SecondsPerEnergy() - Misc::GetCurrentSeconds();
  if (remaining <= 0) {
    AddPlayerEnergy(1);
    if (GetPlayerEnergy() < Tuning::MaxEnergy) {
      // Moves the timer by one period instead of to the present, so a late call loses nothing:
      // with 300 seconds per point, a timer at 1000 is due at 1300, and a call at 1303 sets it to
      // 1300, so the next point is due at 1600.
      AddSaveObject("LastEnergyTimer", SecondsPerEnergy(), kProgress);
    } else {
      SetSaveObject("LastEnergyTimer", 0, kProgress);
    }
  }
  return static_cast<int>(std::clamp<long long>(remaining, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// --- experience and level ----------------------------------------------------

int BossManager::GetPlayerLevel() const {
  int level = GetIntSaveObject("PlayerLevel");
  // A stored 0 or negative level counts as level 1.
  return level < 2 ? 1 : level;
}

int BossManager::GetPlayerExp() const { return GetIntSaveObject("PlayerExp"); }

int BossManager::GetPlayerMaxExp() const {
  constexpr int last = static_cast<int>(std::size(Tuning::PlayerMaxExp)) - 1;
  // The level itself is the index, and the clamp makes levels past the table use its last entry.
  return Tuning::PlayerMaxExp[std::clamp(GetPlayerLevel(), 0, last)];
}

void BossManager::AddExp(int exp) {
  long long total = static_cast<long long>(GetPlayerExp()) + exp;
  // Target and level are read before the level is raised, because the experience to subtract is
  // the old level's.
  int need = GetPlayerMaxExp();
  int level = GetPlayerLevel();
  // The experience table ends at MaxLevel: the top level shows its target
  // and gains no further level.
  if (level < Tuning::MaxLevel && total >= need) {
    SetSaveObject("PlayerLevel", level + 1, kProgress);
    SetSaveObject("NewPlayerLevel", 1, kProgress);
    if (links.mainMenu != nullptr) links.mainMenu->ShowLevelUpPopup();
    // The surplus is kept, and one call raises one level at most. With a target of 100, 90 plus
    // 250 leaves 240; if that also meets the next target, the following call raises the level
    // again.
    total -= need;
  }
  total = std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  SetSaveObject("PlayerExp", static_cast<int>(total), kProgress);
  SaveGame();
}

// --- stars ---------------------------------------------------------------------

int BossManager::GetPlayerStar() const {
  if (links.stageProgress == nullptr) {
    Log::Debug("game manager: no stage list; 0 stars");
    return 0;
  }
  return links.stageProgress->GetStarTotal();
}

int BossManager::GetPlayerStar(int dungeonRank) const {
  if (links.stageProgress == nullptr) {
    Log::Debug("game manager: no stage list; 0 stars");
    return 0;
  }
  return links.stageProgress->GetStarTotal(dungeonRank);
}

// --- base and options --------------------------------------------------------

int BossManager::GetBaseLevel() const {
  int level = GetIntSaveObject("PlayerBaseLevel");
  return level < 2 ? 1 : level;
}

// Stored the other way round, 0 for on and 1 for off, so a stored 0 reads as enabled.
void BossManager::SetOptionSFX(bool enable) { Prefs::SetInt("OptionSFX", enable ? 0 : 1); }

bool BossManager::GetOptionSFX() const { return Prefs::GetInt("OptionSFX") == 0; }

void BossManager::SetOptionMusic(bool enable) {
  Prefs::SetInt("OptionMusic", enable ? 0 : 1);
  if (links.music != nullptr) {
    // The choice is stored above in either case; this makes it heard at once.
    links.music->SetMusicVolume(enable ? 1.0f : 0.0f);
  } else {
    Log::Debug("game manager: no sound manager; music volume unchanged");
  }
}

bool BossManager::GetOptionMusic() const { return Prefs::GetInt("OptionMusic") == 0; }

// --- monsters, decks and items -----------------------------------------------

void BossManager::AddMonster(std::unique_ptr<_Monster> what) {
  if (!what) {
    Log::Debug("game manager: AddMonster without a monster");
    return;
  }
  what->ResetVariable();
  const std::string name = what->name;
  // The name and the reference are taken before the move. The reference stays valid, as the
  // monster itself does not move when its owning pointer does.
  _Monster& added = *what;
  playerDatabase.ArrayMonster.push_back(std::move(what));
  if (DeckBattle* deck = GetActiveDeckBattle()) {
    deck->AddMonster(added);
  } else {
    Log::Debug("game manager: no active deck for '{}'", name);
  }
  BattleDeckSave();
  AddMonsterLibrary(name);
  // True from the tenth monster on.
  if (playerDatabase.ArrayMonster.size() > 9) UnlockAchievement(achievementMonsterId);
}

std::unique_ptr<_Monster> BossManager::EvolveMonster(const _Monster& before, std::unique_ptr<_Monster> after) {
  auto& monsters = playerDatabase.ArrayMonster;
  // Searches from the back, so of several monsters with the same name the newest is replaced.
  // Decreasing inside the test lets the unsigned index reach 0 without wrapping.
  for (auto i = monsters.size(); i-- > 0;) {
    if (!monsters[i] || monsters[i]->name != before.name) continue;
    std::unique_ptr<_Monster> old = std::move(monsters[i]);
    monsters[i] = std::move(after);
    // Worn items of unknown kinds follow the monster into its new form.
    for (KeptProfileEntry& kept : playerDatabase.KeptEntries) {
      // Owners are compared by address, which works because the old monster is still alive here.
      if (kept.owner == old.get()) kept.owner = monsters[i].get();
    }
    // The caller now owns the old form. When no monster matched, the result is null and the new
    // form is destroyed with the parameter.
    return old;
  }
  Log::Debug("game manager: no owned monster named '{}' to evolve", before.name);
  return nullptr;
}

DeckBattle* BossManager::GetActiveDeckBattle() {
  for (DeckBattle& deck : ArrayDeckBattle) {
    // The first active deck wins. The pointer leads into ArrayDeckBattle and must not be kept
    // while that list is rebuilt.
    if (deck.IsActive) return &deck;
  }
  return nullptr;
}

void BossManager::BattleDeckSave() {
  SetSaveObject("BattleDeck", SerializeDeckList(ArrayDeckBattle), kProgress);
  SaveGame();
}

void BossManager::AddMonsterLibrary(std::string_view what) {
  // Entries are stored without whitespace, so the name has to be stripped before it is compared.
  const std::string name = Misc::RemoveWhitespace(what);
  if (name.empty()) {
    Log::Debug("game manager: no monster name to record in the library");
    return;
  }
  std::string text = GetMonsterLibraryData();
  // Adding "Elf" to "Orc," gives "Orc,Elf,". The closing comma lets the next name be appended
  // directly.
  if (!LibraryHasEntry(text, name)) text += name + ",";
  SetSaveObject("MonsterLibrary", text, kProgress);
  SaveGame();
}

std::string BossManager::GetMonsterLibraryData() const { return GetStringSaveObject("MonsterLibrary"); }

void BossManager::AddItem(std::unique_ptr<_Item> what, bool sendNotif) {
  AddItemToInventory(std::move(what), sendNotif, true);
}

void BossManager::AddItemToInventory(std::unique_ptr<_Item> what, bool sendNotif, bool collected) {
  if (!what) return;
  playerDatabase.ArrayInventory.push_back(std::move(what));
  if (sendNotif) SetSaveObject("NotificationNewItem", 1, kProgress);
  // An item taken off a monster comes back; it is not a newly collected one.
  if (collected) {
    if (links.questProgress != nullptr) {
      links.questProgress->AddProgress(enumQuestObjective::CollectItem, 1);
    } else {
      Log::Debug("game manager: no daily quests; item collection not counted");
    }
  }
  if (links.mainMenu != nullptr) links.mainMenu->CheckNotifMainMenu();
  SaveGame();
}

std::unique_ptr<_Item> BossManager::RemoveItem(const _Item* what) {
  auto& inventory = playerDatabase.ArrayInventory;
  std::unique_ptr<_Item> removed;
  // Matches the very object by address, so another item with the same name is left alone.
  auto found = std::find_if(inventory.begin(), inventory.end(), [what](const auto& item) { return item.get() == what; });
  if (found != inventory.end()) {
    // Ownership passes to the caller, and dropping the result destroys the item. It is moved out
    // first because erase would otherwise delete it.
    removed = std::move(*found);
    inventory.erase(found);
  } else {
    Log::Debug("game manager: RemoveItem of an item not in the inventory");
  }
  SaveGame();
  return removed;
}

std::unique_ptr<_Item> BossManager::RemoveItemByName(std::string_view what) {
  auto& inventory = playerDatabase.ArrayInventory;
  // Takes the first item of that name; duplicates stay in the inventory.
  auto found =
      std::find_if(inventory.begin(), inventory.end(), [what](const auto& item) { return item && item->ItemName == what; });
  if (found == inventory.end()) return nullptr;
  std::unique_ptr<_Item> removed = std::move(*found);
  inventory.erase(found);
  SaveGame();
  return removed;
}

_Item* BossManager::GetItemByName(std::string_view what) const {
  for (const auto& item : playerDatabase.ArrayInventory) {
    // The inventory still owns the item, so the pointer is good only until the item is removed.
    if (item && item->ItemName == what) return item.get();
  }
  return nullptr;
}

// --- scenes and play time ----------------------------------------------------

void BossManager::ChangeScene(const std::string& what) {
  // Kept in a member because the load happens after the fade.
  storedSceneName = what;
  if (links.sceneFade != nullptr) links.sceneFade->FadeIn(kSceneFadeSeconds);
  Scheduler* scheduler = Scheduler::Shared();
  if (scheduler == nullptr) {
    Log::Debug("game manager: no scheduler; '{}' loads at once", what);
    LoadStoredScene();
    return;
  }
  // Real time: a scene change from a paused battle (time scale 0) must end.
  scheduler->Cancel(this, "ChangeScene");
  scheduler->Schedule(this, "ChangeScene", kSceneFadeSeconds, [this] { LoadStoredScene(); }, Clock::Real);
}

void BossManager::LoadStoredScene() {
  Engine* engine = Engine::Shared();
  if (engine == nullptr) {
    Log::Debug("game manager: no engine to load '{}'", storedSceneName);
    return;
  }
  engine->scenes.LoadScene(storedSceneName);
}

// Counted in seconds and returned in whole minutes, so 119 gives 1.
int BossManager::GetTimePlaying() const { return GetIntSaveObject("TimePlaying") / 60; }

void BossManager::UnlockAchievement(const std::string& identifier) {
  // The saver's own service takes precedence over the shared one.
  PlayServices* services = saver.playServices != nullptr ? saver.playServices : sharedPlayServices;
  if (services == nullptr) {
    Log::Debug("game manager: no play services; achievement '{}' not reported", identifier);
    return;
  }
  services->achievementUnlock(identifier);
}

// --- the manager on its node -------------------------------------------------

BossManagerBehaviour::BossManagerBehaviour(std::string dataDirectory) : dataDirectory_(std::move(dataDirectory)) {}

BossManagerBehaviour::~BossManagerBehaviour() = default;

void BossManagerBehaviour::Awake() {
  // A manager is already in charge, so this node removes itself and manager_ stays null.
  if (BossManager::sharedBossManager != nullptr) {
    BossManager::sharedBossManager->DisplaySetUp();
    GetNode()->Destroy();
    return;
  }
  manager_ = std::make_unique<BossManager>(dataDirectory_);
  // Set before Start, which installs managers on this node and hides its children.
  manager_->displayNode = GetNode();
  // Kept across scene changes only when the node belongs to the engine's own tree.
  if (Engine* engine = Engine::Shared(); engine != nullptr && GetNode()->Tree() == &engine->tree) {
    engine->tree.DontDestroyOnLoad(GetNode());
  }
  manager_->Start();
}

void BossManagerBehaviour::Update(float dt) {
  // Null before Awake and on a duplicate node that gave way to the first manager.
  if (!manager_) return;
  Engine* engine = Engine::Shared();
  // Without an engine there is no separate real time, so the scaled step serves for both.
  manager_->Update(dt, engine != nullptr ? engine->time.UnscaledDeltaTime() : dt);
}
