/*
 * Plays one battle without a window and reports how it went. SetUp prepares the engine, profile,
 * deck, levels and stage in that order, puts a counting trace in front of the installed one, seeds
 * the random numbers and loads the scene. Step then advances frames and lets the chosen policy tap
 * tutorials, drops and summon buttons, while Run repeats it until the battle ends or times out.
 * Result reads the counters and the live scene, so it must be called before TearDown, which puts
 * back or removes what SetUp installed. The first error is kept and stops later set-ups.
 */
#include "battle/BattleHarness.h"

#include "battle/BattleScene.h"
#include "battle/BattleServices.h"
#include "battle/Damageable.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabBase.h"
#include "battle/PrefabItemDrop.h"
#include "battle/PrefabMonsterBattle.h"
#include "battle/PrefabMonsterSummon.h"
#include "battle/overlay/PopupTutorialElement.h"
#include "battle/results/ResultRules.h"
#include "campaign/Stage.h"
#include "campaign/StageManager.h"
#include "campaign/StageRegistry.h"
#include "campaign/StageTable.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/headless/HeadlessRunner.h"
#include "profile/BossManager.h"
#include "profile/ManagerList.h"
#include "rules/Item.h"
#include "rules/Misc.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"
#include "rules/Tuning.h"
#include "ui/TweenManager.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Stages given as "D-N": dungeon and number.
bool ParseDungeonStage(std::string_view text, int* dungeon, int* number) {
  // Both sides of the dash must be numbers read to their end: "2-14" gives 2 and 14, while "-5",
  // "2-" and "2-14x" fail. A failed call may already have written *dungeon, so the outputs count
  // only on true.
  size_t dash = text.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 >= text.size()) return false;
  auto read = [](std::string_view part, int* value) {
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), *value);
    return error == std::errc() && end == part.data() + part.size();
  };
  return read(text.substr(0, dash), dungeon) && read(text.substr(dash + 1), number);
}

// A fresh private directory under the system's temporary folder.
std::string MakeTemporaryDirectory() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  std::string pattern = (base / "pebblekin-battle-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so pattern needs its own writable storage and
  // afterwards holds the real name. An empty return tells the caller that no directory was made.
  if (!mkdtemp(pattern.data())) return {};
  return pattern + "/";
}

}  // namespace

const char* BattlePolicyName(BattlePolicy policy) {
  switch (policy) {
    case BattlePolicy::None: return "none";
    case BattlePolicy::Greedy: return "greedy";
    case BattlePolicy::Random: return "random";
  }
  return "none";
}

// Compares against BattlePolicyName, so each spelling is kept in one place; a new policy must be
// added to this list as well as to the switch. *policy stays untouched when nothing matches.
bool ParseBattlePolicy(std::string_view text, BattlePolicy* policy) {
  for (BattlePolicy candidate : {BattlePolicy::None, BattlePolicy::Greedy, BattlePolicy::Random}) {
    if (text == BattlePolicyName(candidate)) {
      *policy = candidate;
      return true;
    }
  }
  return false;
}

// The win popup's own rule, so the harness and the game never disagree.
int StarsForCastle(int hp, int maxHP) { return ResultRules::StarsFromPercent(ResultRules::BaseHealthPercent(hp, maxHP)); }

// Counts what the battle reports and passes every event on to the trace
// that was installed before (the simulator's, a test's).
class BattleHarness::Counter : public IBattleTrace {
 public:
  explicit Counter(const Engine& engine) : engine_(engine) {}

  // The trace that was current before SetUp, or null. It is borrowed and has to outlive the events
  // passed on to it.
  IBattleTrace* next = nullptr;
  int spawned[2] = {0, 0};
  int kills[2] = {0, 0};
  int summons = 0;
  bool over = false;
  double overAt = 0;

  void OnSummon(const PrefabMonsterBattle& unit) override {
    ++summons;
    if (next) next->OnSummon(unit);
  }
  void OnSpawn(const PrefabMonsterBattle& unit) override {
    // The side is used as an array index, so other values are passed on but not counted.
    if (unit.ThisSide == 0 || unit.ThisSide == 1) ++spawned[unit.ThisSide];
    if (next) next->OnSpawn(unit);
  }
  void OnHit(const Hit& hit) override {
    if (next) next->OnHit(hit);
  }
  void OnHeal(const Damageable& target, int amount) override {
    if (next) next->OnHeal(target, amount);
  }
  void OnBuff(const Damageable& target, std::string_view kind, float amount) override {
    if (next) next->OnBuff(target, kind, amount);
  }
  void OnDeath(const Damageable& unit) override {
    // Units felled by the end of the battle are not kills.
    EngineBattle* battle = EngineBattle::SharedEngineBattle;
    if (battle && battle->IsPlaying && !unit.IsBase && (unit.ThisSide == 0 || unit.ThisSide == 1)) {
      // The kill goes to the other side: a fallen unit of side 1 adds to kills[0].
      ++kills[1 - unit.ThisSide];
    }
    if (next) next->OnDeath(unit);
  }
  void OnDrop(const Damageable& unit, std::string_view kind) override {
    if (next) next->OnDrop(unit, kind);
  }
  void OnMana(int value) override {
    if (next) next->OnMana(value);
  }
  void OnDanger() override {
    if (next) next->OnDanger();
  }
  void OnGameOver(int winnerSide, int castleHP) override {
    // Set before the event is passed on, so a trace that asks the harness inside this call already
    // sees the battle as over.
    over = true;
    overAt = engine_.time.RunningTime();
    if (next) next->OnGameOver(winnerSide, castleHP);
  }

 private:
  const Engine& engine_;
};

BattleHarness::BattleHarness(BattleOptions options) : options_(std::move(options)) {}

// TearDown returns at once if it has already run or if SetUp never made a runner.
BattleHarness::~BattleHarness() { TearDown(); }

// Needs the runner, which exists from SetUp until TearDown.
Engine& BattleHarness::GetEngine() { return runner_->GetEngine(); }

// Null until the scene has loaded and again after TearDown, even if the engine holds some other
// battle.
EngineBattle* BattleHarness::Battle() const { return ready_ ? EngineBattle::SharedEngineBattle : nullptr; }

// Returns false so that a set-up step can end with "return Fail(...)". The stored message makes
// later SetUp calls fail and turns Result into an error.
bool BattleHarness::Fail(const std::string& message) {
  error_ = message;
  Log::Warn("battle harness: {}", message);
  return false;
}

bool BattleHarness::SetUp() {
  if (ready_) return true;
  if (!error_.empty()) return false;
  // Joins an engine that is already running instead of starting a second one.
  if (Engine* running = Engine::Shared()) {
    runner_ = std::make_unique<HeadlessRunner>(*running);
  } else {
    runner_ = std::make_unique<HeadlessRunner>();
  }
  BattleScene::Register(GetEngine());

  // The order matters: StartManager sets manager_, which the other three steps write to, and the
  // first failure stops the chain with its message already stored.
  if (!StartManager() || !PutDeck() || !PutLevels() || !ChooseStage()) return false;
  // tweenNode_ is set only when the harness made the manager itself, and TearDown destroys just
  // that one.
  if (!TweenManager::SharedTweenManager) {
    tweenNode_ = GetEngine().tree.PersistentRoot()->CreateChild("BattleHarnessTweens");
    tweenNode_->Add<TweenManager>();
  }

  // Installed before the scene loads, so events raised during loading are counted too.
  counter_ = std::make_unique<Counter>(GetEngine());
  counter_->next = BattleServices::Current().trace;
  BattleServices::Current().trace = counter_.get();

  // Seeded after the profile and deck are ready, so random draws made while preparing them do not
  // shift the battle's sequence.
  Random::Seed(options_.seed);
  BattleScene::Parts& parts = BattleScene::DefaultParts();
  // DefaultParts is shared by every load of the scene, so the options are put in for this one load
  // and the usual values restored straight after, whether or not it succeeded.
  const BattleScene::Parts usual = parts;
  parts.overlays = options_.overlays;
  parts.resultPopups = options_.resultPopups;
  const bool loaded = GetEngine().scenes.LoadSceneNow(BattleScene::kSceneName);
  parts = usual;
  if (!loaded || !EngineBattle::SharedEngineBattle) return Fail("the battle scene did not load");
  // Both clocks may already have run for a while in a shared engine, so battle times are measured
  // as differences from these two values.
  sceneStart_ = GetEngine().time.RunningTime();
  sceneStartUnscaled_ = GetEngine().time.UnscaledRunningTime();
  // Lets the policy act on the first step instead of waiting out a reaction delay.
  nextDecision_ = sceneStart_;
  ready_ = true;
  return true;
}

bool BattleHarness::StartManager() {
  // A manager that is already running is borrowed: the data directory and save option are not
  // applied, and managerNode_ stays null so that TearDown leaves it alive.
  if (BossManager::sharedBossManager) {
    manager_ = BossManager::sharedBossManager;
    return true;
  }
  std::string directory = options_.dataDirectory;
  // tempDirectory_ is set only for a directory made here, which is how TearDown knows what it may
  // delete. A caller's path just gets a closing slash.
  if (directory.empty()) {
    tempDirectory_ = MakeTemporaryDirectory();
    if (tempDirectory_.empty()) return Fail("no temporary directory for the profile");
    directory = tempDirectory_;
  } else if (directory.back() != '/') {
    directory += '/';
  }
  // The battle falls back to the stage list's first stage and reads earlier
  // wins from it.
  if (!GetManagerFactory(ManagerSlot::Stage) && !GetNodeManagerInstaller(ManagerSlot::Stage)) {
    BindStageManager();
    boundStageManager_ = true;
  }

  managerNode_ = GetEngine().tree.SceneRoot()->CreateChild("GameManager");
  auto* behaviour = managerNode_->Add<BossManagerBehaviour>(directory);
  manager_ = behaviour->Manager();
  if (!manager_) return Fail("the game manager did not start");
  // A profile in the caller's directory is not written unless saveProfile asks for it; a temporary
  // one may save, as it is deleted later. This has to be set before the step below starts the
  // managers.
  if (tempDirectory_.empty() && !options_.saveProfile) manager_->saver.disableSaveGame = true;
  // The managers start on the game manager's first frame.
  runner_->Step();
  return true;
}

bool BattleHarness::PutDeck() {
  // An empty deck in the options keeps the one in the profile.
  if (options_.deck.empty()) return true;
  // The whole deck is built here before the profile is touched, so an unknown monster or item name
  // leaves the profile as it was.
  std::vector<std::unique_ptr<_Monster>> monsters;
  for (const DeckEntry& entry : options_.deck) {
    std::unique_ptr<_Monster> monster = CreateMonster(entry.monster);
    if (!monster) return Fail("unknown monster '" + entry.monster + "'");
    monster->level = entry.level < 1 ? 1 : entry.level;
    int slot = 0;
    for (const std::string& itemName : entry.items) {
      std::unique_ptr<_Item> item = CreateItem(itemName);
      if (!item) return Fail("unknown item '" + itemName + "'");
      // Slots follow the order of the names: three items get 0, 1 and 2.
      item->ItemSlot = slot++;
      monster->EquippedItem.push_back(std::move(item));
    }
    monsters.push_back(std::move(monster));
  }

  PlayerDatabase& profile = manager_->playerDatabase;
  // Kept entries of unknown kinds belonged to the monsters replaced here.
  std::erase_if(profile.KeptEntries, [](const KeptProfileEntry& kept) {
    return kept.list == KeptProfileEntry::List::Monster || kept.list == KeptProfileEntry::List::EquippedItem;
  });
  profile.ArrayMonster = std::move(monsters);
  DeckBattle deck;
  deck.SetActive(true);
  // Reads from the profile, since the move above left the local list empty. The new deck becomes
  // the only one and is marked active.
  for (const auto& monster : profile.ArrayMonster) deck.AddMonster(*monster);
  manager_->ArrayDeckBattle.clear();
  manager_->ArrayDeckBattle.push_back(std::move(deck));
  return true;
}

bool BattleHarness::PutLevels() {
  constexpr enumCategory kProgress = enumCategory::PlayerProgress;
  // Zero means keep the profile's level; other values must lie between 1 and MaxLevel.
  if (options_.playerLevel != 0) {
    if (options_.playerLevel < 1 || options_.playerLevel > Tuning::MaxLevel) {
      return Fail("bad player level " + std::to_string(options_.playerLevel));
    }
    manager_->SetSaveObject("PlayerLevel", options_.playerLevel, kProgress);
  }
  if (options_.castleLevel != 0) {
    if (!BaseCastle::GetLevelRow(options_.castleLevel)) return Fail("bad castle level " + std::to_string(options_.castleLevel));
    manager_->SetSaveObject("PlayerBaseLevel", options_.castleLevel, kProgress);
    // The saved value alone would not change the castle object already in memory, so it is set up
    // again at the new level.
    manager_->playerBaseCastle.Ctr(options_.castleLevel);
  }
  return true;
}

bool BattleHarness::ChooseStage() {
  std::string className = options_.stage;
  int dungeon = 0;
  int number = 0;
  // "2-14" is turned into a class name; text of another form is taken as a class name already.
  if (ParseDungeonStage(options_.stage, &dungeon, &number)) className = StageClassName("Stage", dungeon, number);

  stage_ = nullptr;
  if (StageManager* list = StageManager::sharedStageManager) {
    // The stage manager's own object is preferred to a new one. If several share the class name,
    // the last is used.
    for (const auto& stage : list->arrstage) {
      if (stage && stage->GetClassName() == className) stage_ = stage.get();
    }
  }
  // A stage made here is owned by ownStage_, while one from the list stays with the stage manager;
  // stage_ and StageBattle only point to it.
  if (!stage_) {
    ownStage_ = CreateStage(className);
    if (!ownStage_) return Fail("unknown stage '" + options_.stage + "'");
    stage_ = ownStage_.get();
  }
  manager_->StageBattle = stage_;
  return true;
}

double BattleHarness::BattleSeconds() const {
  // Zero until SetUp has finished, so an event traced while the scene loads gets time 0.
  return ready_ ? runner_->GetEngine().time.RunningTime() - sceneStart_ : 0;
}

bool BattleHarness::IsOver() const { return counter_ && counter_->over; }

bool BattleHarness::TimedOut() const {
  if (!ready_ || IsOver()) return false;
  // A battle frozen by a popup nobody dismisses (time scale 0) gets no older;
  // it ends once a minute of frames beyond the limit has been stepped.
  constexpr double kFrozenAllowance = 60;
  double frameSeconds = runner_->GetEngine().time.UnscaledRunningTime() - sceneStartUnscaled_;
  // With a limit of 300, a battle frozen at 100 seconds never reaches the first test but ends by
  // the second once 360 unscaled seconds have passed.
  return BattleSeconds() >= options_.maxSeconds || frameSeconds >= options_.maxSeconds + kFrozenAllowance;
}

// Waits until canclick has dropped to 0, then taps the child named "Blocker". The result tells
// whether a tap was made.
bool BattleHarness::DismissTutorial() {
  PopupTutorialElement* tutorial = PopupTutorialElement::SharedPopupTutorialElement;
  if (!tutorial || !tutorial->IsOpen() || tutorial->canclick > 0) return false;
  Node* node = tutorial->GetNode();
  Node* blocker = node ? node->FindChild("Blocker") : nullptr;
  return blocker && runner_->Tap(blocker);
}

void BattleHarness::Step(int frames) {
  // Does nothing before SetUp has succeeded. With policy None the loop only advances frames and
  // taps nothing.
  if (!ready_) return;
  for (int i = 0; i < frames; ++i) {
    // The element tutorial freezes the battle until it is read and tapped.
    if (options_.policy != BattlePolicy::None) DismissTutorial();
    EngineBattle* battle = Battle();
    if (options_.policy != BattlePolicy::None && battle && battle->IsPlaying &&
        GetEngine().time.RunningTime() >= nextDecision_) {
      Act();
    }
    runner_->Step();
  }
}

// The loop relies on a successful SetUp: without it neither IsOver nor TimedOut could become true.
BattleResult BattleHarness::Run() {
  if (!SetUp()) return Result();
  while (!IsOver() && !TimedOut()) Step();
  return Result();
}

void BattleHarness::Act() {
  // Counted from the start of the turn: a turn at 10 seconds with a delay of 0.5 allows the next
  // at 10.5, whatever time the taps take.
  nextDecision_ = GetEngine().time.RunningTime() + options_.reactionDelay;
  EngineBattle* battle = Battle();
  if (!battle) return;

  if (options_.tapDrops) {
    // Taps step frames, and a kill meanwhile may add to the pool: pick the
    // drops first.
    std::vector<Node*> drops;
    for (PrefabItemDrop* drop : battle->ArrayPrefabItemDrop) {
      Node* node = drop ? drop->GetNode() : nullptr;
      // Only once it has finished popping up to full size.
      if (node && node->ActiveInHierarchy() && node->LocalScale().x >= 1.0f) drops.push_back(node);
    }
    for (Node* node : drops) {
      // Checked again for each drop, because earlier taps may have let the drop vanish or the
      // battle end.
      if (!node->ActiveInHierarchy() || !battle->IsPlaying) continue;
      // Pick-ups can land on top of each other (a boss leaves three): a
      // press reaches only the one on top, so one lying underneath waits
      // until the one above it has been taken.
      if (!Reachable(node)) continue;
      if (runner_->Tap(node)) ++dropsTapped_;
    }
  }
  // Tapping drops may have ended the battle; otherwise at most one monster is summoned per turn.
  if (!battle->IsPlaying) return;
  if (PrefabMonsterSummon* button = ChooseButton()) runner_->Tap(button->GetNode());
}

// Asks what a press at the node's screen point would hit and accepts it only if that belongs to
// the node. A node without a screen point is unreachable.
bool BattleHarness::Reachable(const Node* node) {
  const Input& input = GetEngine().input;
  Vec2 screen;
  if (!input.ScreenPointOf(node, &screen)) return false;
  const Node* hit = input.HitTest(screen);
  return hit && hit->IsChildOf(node);
}

PrefabMonsterSummon* BattleHarness::ChooseButton() const {
  EngineBattle* battle = Battle();
  if (!battle) return nullptr;
  std::vector<PrefabMonsterSummon*> ready;
  for (PrefabMonsterSummon* button : battle->ArrayPrefabMonsterSummon) {
    // A button must be active, clickable, hold a monster and be shown in the scene to be a
    // candidate.
    if (!button || !button->IsActive || !button->canclick || !button->ThisMonster) continue;
    if (!button->GetNode() || !button->GetNode()->ActiveInHierarchy()) continue;
    ready.push_back(button);
  }
  if (ready.empty()) return nullptr;
  if (options_.policy == BattlePolicy::Random) return ready[Misc::Random(0, static_cast<int>(ready.size()) - 1)];

  // Only a strictly greater power replaces the best so far, so ties go to the earlier button: of
  // powers 40, 55 and 55 the second is tapped.
  PrefabMonsterSummon* best = ready.front();
  for (PrefabMonsterSummon* button : ready) {
    if (button->ThisMonster->GetTotalPower() > best->ThisMonster->GetTotalPower()) best = button;
  }
  return best;
}

BattleResult BattleHarness::Result() const {
  BattleResult result;
  if (stage_) result.stage = stage_->GetClassName();
  // An error result carries the stage, if one was chosen, and the message; the counters and health
  // are not filled in.
  if (!error_.empty()) {
    result.result = "error";
    result.error = error_;
    return result;
  }
  result.dropsTapped = dropsTapped_;
  if (counter_) {
    result.spawned[0] = counter_->spawned[0];
    result.spawned[1] = counter_->spawned[1];
    result.kills[0] = counter_->kills[0];
    result.kills[1] = counter_->kills[1];
    result.summons = counter_->summons;
  }
  // Base health comes from the live scene, which is gone after TearDown.
  if (EngineBattle* battle = Battle()) {
    if (battle->PlayerBase) {
      result.castleHP = battle->PlayerBase->ThisHP;
      result.castleMaxHP = battle->PlayerBase->ThisMaxHP;
    }
    if (battle->EnemyBase) result.enemyBaseHP = battle->EnemyBase->ThisHP;
    result.frames = battle->frameCount;
  }
  if (IsOver()) {
    result.battleTime = counter_->overAt - sceneStart_;
    // The winner is judged by the castle's remaining health, not by the side named in the
    // game-over event. A loss gets no stars.
    bool won = result.castleHP > 0;
    result.result = won ? "win" : "lose";
    result.stars = won ? StarsForCastle(result.castleHP, result.castleMaxHP) : 0;
  } else {
    result.battleTime = BattleSeconds();
    result.result = TimedOut() ? "timeout" : "running";
  }
  return result;
}

void BattleHarness::TearDown() {
  if (!runner_) return;
  Engine& engine = GetEngine();
  // The battle goes first: its controller lets go of the stage it fought.
  if (ready_) engine.tree.ClearScene();
  ready_ = false;
  // The earlier trace is put back only if the counter is still current, so a trace installed later
  // by someone else is not overwritten.
  if (counter_ && BattleServices::Current().trace == counter_.get()) BattleServices::Current().trace = counter_->next;
  // The manager's pointer is cleared before ownStage_ is freed, or it would point to a deleted
  // stage.
  if (manager_ && manager_->StageBattle == stage_) manager_->StageBattle = nullptr;
  ownStage_.reset();
  stage_ = nullptr;

  if (tweenNode_) tweenNode_->Destroy();
  if (managerNode_) managerNode_->Destroy();
  tweenNode_ = nullptr;
  managerNode_ = nullptr;
  manager_ = nullptr;
  // Completes the destruction now, so the game manager is gone before its stage binding and
  // temporary directory are removed.
  engine.tree.FlushDestroyed();
  // The binding goes with the game manager it was made for.
  if (boundStageManager_) BindManager(ManagerSlot::Stage, {});
  boundStageManager_ = false;

  if (!tempDirectory_.empty()) {
    std::error_code ignored;
    // The error_code form reports failure without throwing, which matters because the destructor
    // calls this method. Leftover files are ignored.
    std::filesystem::remove_all(tempDirectory_, ignored);
    tempDirectory_.clear();
  }
  // Last, because engine refers to the runner's engine through all the steps above.
  runner_.reset();
}

// The result is complete before the local harness is destroyed, so nothing in it depends on the
// scene.
BattleResult RunHeadlessBattle(const BattleOptions& options) {
  BattleHarness harness(options);
  return harness.Run();
}
