/*
 * Runs one battle from scene set-up to the results. Awake leads to SetUpScene, which binds a stage
 * and places bases and summon buttons; a second later StartGame sets IsPlaying, and from then on
 * Update feeds mana and the clock while the enemy spawners re-arm themselves through Invoke. Both
 * spawners and danger time go through SpawnUnit, which enters units in ArrayDamageable; that list
 * also keeps the dead and so serves as the unit pool. GameOver clears IsPlaying and cancels the
 * pending calls before it decides the winner, so no spawn chain runs on behind the results.
 */
#include "battle/EngineBattle.h"

#include "battle/BattleScene.h"
#include "battle/BattleServices.h"
#include "battle/Damageable.h"
#include "battle/PrefabBase.h"
#include "battle/PrefabItemDrop.h"
#include "battle/PrefabMonsterBattle.h"
#include "battle/PrefabMonsterSummon.h"
#include "battle/PrefabProjectile.h"
#include "battle/abilities/Abilities.h"
#include "campaign/Stage.h"
#include "campaign/StageManager.h"
#include "campaign/StageRegistry.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "profile/BaseCastle.h"
#include "profile/BossManager.h"
#include "profile/ObjectSaved.h"
#include "rules/Misc.h"
#include "rules/Monster.h"
#include "rules/Tuning.h"
#include "ui/ExtensionMethod.h"
#include "ui/LanguageManager.h"
#include "ui/TweenManager.h"
#include "ui/widgets/EndlessAnimations.h"

#include <algorithm>
#include <charconv>
#include <iterator>

// One current battle per thread. SetUpScene sets it, and the destructor clears it only while it
// still points to the dying battle.
thread_local EngineBattle* EngineBattle::SharedEngineBattle = nullptr;

namespace {

// Upper limit of CurrentMana and also the value at which the mana bar has full width.
constexpr int kManaCap = 100;
constexpr float kManaInterval = 0.5f;  // one point per half second of game time
constexpr float kClockTick = 1.0f;
constexpr float kStartDelay = 1.0f;
constexpr int kDangerBannerAt = 30;
constexpr float kDangerFirstDelay = 1.0f;
constexpr float kDangerWaitMin = 2.0f;
constexpr float kDangerWaitMax = 5.0f;
constexpr int kDangerBurst = 2;  // spawns counted above this end a burst
constexpr float kDangerBurstPause = 15.0f;
constexpr float kManaBarTween = 0.12f;
// Units enter at a depth between -2.2 and 2.2.
constexpr float kLaneHalfDepth = 2.2f;
constexpr float kDummyShiftMin = 1.3f;
constexpr float kDummyShiftMax = 1.8f;
constexpr float kTurretShiftMin = 0.1f;
constexpr float kTurretShiftMax = 1.4f;
constexpr float kArrowHeightUnits = 1.8f;
// The pause button stays away in the first three stages of the first dungeon.
constexpr int kLastStageWithoutPause = 3;
// Returns to the main menu between two interstitials.
constexpr int kBattlesPerInterstitial = 3;
// Compared with a Misc::Random() roll: a result below 40 counts one extra return.
constexpr int kExtraReturnChance = 40;
constexpr int kLastStageWithoutExtraReturn = 9;

constexpr float kWarningGrow = 0.6f;
constexpr float kWarningEffectStart = 0.2f;
constexpr float kWarningEffectScale = 70.0f;
constexpr float kWarningEffectGrow = 0.15f;
constexpr float kBossFilterAlpha = 0.4f;
constexpr float kBossFilterFade = 0.6f;
// Counted from the end of the growing, so a warning is on screen for 0.6 + 8 + 0.6 = 9.2 seconds
// in all.
constexpr float kWarningShown = 8.0f;

// TickClock picks between the two by the parity of BattleTimer. It tests for a remainder other
// than 0 rather than for 1, because the clock runs below zero and -3 % 2 is -1.
const Color kCountdownOdd = Color::FromBytes(255, 207, 64);
const Color kCountdownEven = Color::FromBytes(255, 64, 64);

constexpr const char* kPlayerCastle = "PlayerCastle";
constexpr const char* kDefaultEnemyBase = "EnemyCastle";
constexpr const char* kDangerMusic = "Music/DangerTime";
constexpr enumCategory kProgress = enumCategory::PlayerProgress;

// May be null, for instance in a bare scene, so the callers test it and have a way to go on
// without a manager.
BossManager* Manager() { return BossManager::sharedBossManager; }

// A counter's decimal text; 0 when it is not a number.
int ParseCount(const std::string& text) {
  int value = 0;
  // The whole text must be a number that fits an int: "12a" gives 0 rather than 12, and so does a
  // value that overflows.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

// Scales by a tween when the tween engine runs, at once otherwise (a bare
// scene in a test has none).
void ScaleNode(Node* node, Vec2 scale, float seconds) {
  if (!node) return;
  if (TweenManager::SharedTweenManager) {
    ExtensionMethod::ScaleTo(node, scale, seconds);
  } else {
    // The depth scale becomes 1 here, whatever it was before.
    node->SetLocalScale(Vec3{scale.x, scale.y, 1});
  }
}

void ScaleNode(Node* node, float scale, float seconds) {
  if (!node) return;
  if (TweenManager::SharedTweenManager) {
    ExtensionMethod::ScaleTo(node, scale, seconds);
  } else {
    node->SetLocalScale(scale);
  }
}

void SetActive(Node* node, bool active) {
  if (node) node->SetActive(active);
}

}  // namespace

// Compares addresses and never reads through the argument, so it may be asked about a stage that
// has already been destroyed. Known stages are this battle's own fallback, the manager's chosen
// one and the entries of the stage list.
bool EngineBattle::StageStillKnown(const _Stage* stage) const {
  if (stage == fallbackStage.get()) return true;
  if (BossManager* manager = Manager(); manager && manager->StageBattle == stage) return true;
  if (StageManager* list = StageManager::sharedStageManager) {
    for (const auto& entry : list->arrstage) {
      if (entry.get() == stage) return true;
    }
  }
  return false;
}

EngineBattle::EngineBattle() {
  // Room for a usual battle, so that the lists seldom have to grow during play. They may still
  // grow past it, which is why loops that can cause a spawn go by index.
  ArrayDamageable.reserve(128);
  ArrayProjectile.reserve(64);
  ArrayPrefabItemDrop.reserve(16);
  MonsterEnemyNames.reserve(32);
  spawnName.reserve(64);
  ArraySummonedMonster.reserve(8);
}

EngineBattle::~EngineBattle() {
  // The stage outlives the battle: it must not keep pointing here. It is
  // only touched while something that owns it says it is still there.
  if (ThisStage && StageStillKnown(ThisStage) && ThisStage->GetHost() == this) ThisStage->Bind(nullptr);
  // ChooseStage may have handed the fallback stage to the manager. That stage dies with this
  // battle, so the manager must let go of it here or keep a dangling pointer.
  if (BossManager* manager = Manager(); manager && fallbackStage && manager->StageBattle == fallbackStage.get()) {
    manager->StageBattle = nullptr;
  }
  // A newer battle may have taken the pointer over already; clearing it regardless would cut that
  // battle off.
  if (SharedEngineBattle == this) SharedEngineBattle = nullptr;
}

// --- scene creation ---------------------------------------------------------------

void EngineBattle::Awake() {
  EnsureAbilitiesRegistered();
  SetUpScene();
}

void EngineBattle::SetUpScene() {
  SharedEngineBattle = this;
  IsPlaying = false;
  Invoke("StartGame", kStartDelay, [this] { StartGame(); });
  if (HolderUnit) {
    // Hides what the holder already contains. This has to come before StartBases, which puts the
    // castles under the same holder.
    for (int i = 0; i < HolderUnit->ChildCount(); ++i) HolderUnit->Child(i)->SetActive(false);
  }

  CurrentMana = 0;
  PseudoRandomDrop = 0;
  BattleTimer = Tuning::BattleTime;
  TimerMana = 0;
  timerPerSeconds = 0;
  manualCounter = 0;
  delayedFunc = 0;
  dangerCounter = 0;
  countMonster = 0;
  frameCount = 0;
  dangerTraced = false;
  if (MainCamera) MainCamera->eventMask = inputLayerMask;
  // Done before the first tick, since the countdown is put together from the pieces cached here.
  CacheDangerTexts();

  ThisStage = ChooseStage();
  if (!ThisStage) {
    Log::Warn("battle: no stage to fight; the battle stays idle");
    return;
  }

  if (ThisStage->ThisDungeonRank == 1 && ThisStage->ThisStageNumber <= kLastStageWithoutPause) {
    SetActive(ButtonPause, false);
  }

  // The stage object outlives a battle, so monsters listed by an earlier fight on it must go
  // first. Bind comes before StartBattle so that the stage already has its host when it starts.
  ThisStage->ArrayMonster.clear();
  ThisStage->Bind(this);
  ThisStage->StartBattle();

  ScaleNode(BarMana, Vec2{0, 1}, kManaBarTween);
  if (TextMana) TextMana->text = "0";
  // RefreshMana reports only a change from this value; setting it to the opening mana keeps the
  // trace quiet until the first real change.
  tracedMana = CurrentMana;

  ArrayDamageable.clear();
  StartBases();
  StartSummonButtons();

  const std::string backgroundPath = "Battle/PrefabBackground/" + ThisStage->BackgroundName;
  if (Engine* engine = Engine::Shared()) {
    if (Node* background = engine->templates.Instantiate(backgroundPath, GetNode())) {
      background->SetAsFirstSibling();
      background->SetLocalScale(1.0f);
      background->SetActive(true);
      background->isStatic = true;
    }
  }
  BattleServices::Sound().playMusic(ThisStage->StringMusic);
}

// Takes the manager's chosen stage, else the first of the stage list, else a stage created here
// and owned by the battle. The result may be null if that creation yields nothing, which
// SetUpScene checks.
_Stage* EngineBattle::ChooseStage() {
  BossManager* manager = Manager();
  _Stage* stage = manager ? manager->StageBattle : nullptr;
  // A chosen stage without a dungeon name is passed over as if none had been chosen.
  if (stage && !stage->ThisDungeonName.empty()) return stage;

  StageManager* list = StageManager::sharedStageManager;
  if (list && !list->arrstage.empty()) {
    stage = list->arrstage.front().get();
  } else {
    Log::Debug("battle: no stage chosen and no stage list; the first stage it is");
    fallbackStage = CreateStage("Stage1_01");
    stage = fallbackStage.get();
  }
  // Written back so that the manager and this battle speak of the same stage; the destructor
  // undoes it for the fallback stage.
  if (manager) manager->StageBattle = stage;
  return stage;
}

void EngineBattle::StartBases() {
  Engine* engine = Engine::Shared();
  if (!engine || !HolderUnit) {
    Log::Warn("battle: no engine or unit holder for the bases");
    return;
  }
  // The castle's figures come from the manager, or from the level 1 row when there is no manager.
  // With neither they stay 0.
  int castleHP = 0;
  int castleDamage = 0;
  if (BossManager* manager = Manager()) {
    castleHP = manager->playerBaseCastle.basehp;
    castleDamage = manager->playerBaseCastle.basedamage;
  } else if (const BaseCastle::LevelRow* row = BaseCastle::GetLevelRow(1)) {
    castleHP = row->basehp;
    castleDamage = row->basedamage;
  }

  // Puts a castle template under the unit holder at the given x and the shared base height. A
  // template without a PrefabBase component gets one; a missing template gives null, and that side
  // then has no base.
  auto place = [&](const std::string& name, float x) -> PrefabBase* {
    Node* node = engine->templates.Instantiate("Battle/PrefabBase/" + name, HolderUnit);
    if (!node) return nullptr;  // the registry has logged the missing template
    node->SetLocalPosition({x, BasePosition.y, 0});
    node->SetLocalScale(1.0f);
    PrefabBase* base = node->Get<PrefabBase>();
    return base ? base : node->Add<PrefabBase>();
  };

  // The player's castle stands at the negative x and the enemy's at the positive x, matching the
  // ends where SpawnUnit lets their units in. The uids 0 and 1 are reserved for the two bases.
  PlayerBase = place(kPlayerCastle, -BasePosition.x);
  if (PlayerBase) {
    ArrayDamageable.push_back(PlayerBase);
    PlayerBase->uid = 0;
    PlayerBase->CtrBase(0, castleHP, castleDamage);
  }
  EnemyBase = place(ThisStage->EnemyBase.empty() ? kDefaultEnemyBase : ThisStage->EnemyBase, BasePosition.x);
  if (EnemyBase) {
    EnemyBase->uid = 1;
    EnemyBase->CtrBase(1, ThisStage->BaseHP, ThisStage->BaseDamage);
    ArrayDamageable.push_back(EnemyBase);
  }
}

void EngineBattle::StartSummonButtons() {
  std::vector<_Monster*> deck;
  if (BossManager* manager = Manager()) {
    if (DeckBattle* active = manager->GetActiveDeckBattle()) deck = active->GetAllMonsterInDeck();
  }
  // Button i shows deck entry i. With a deck of 5 and 8 buttons, the last three are hidden, as is
  // a button whose deck entry is null.
  for (size_t i = 0; i < ArrayPrefabMonsterSummon.size(); ++i) {
    PrefabMonsterSummon* button = ArrayPrefabMonsterSummon[i];
    if (!button) continue;
    if (i < deck.size() && deck[i]) {
      button->Ctr(deck[i]);
    } else if (Node* node = button->GetNode()) {
      node->SetActive(false);
    }
  }
}

// Splits the translated countdown around its "xxx" mark once, so a tick needs no lookup or search.
// "Starts in xxx s" becomes "Starts in " and " s", and 25 is then written as "Starts in 25 s". A
// translation without the mark gets the number at its end, after a space.
void EngineBattle::CacheDangerTexts() {
  dangerTimeWord = LanguageManager::GetString("Danger Time");
  std::string countdown = LanguageManager::GetString("DangerTimerIn");
  size_t at = countdown.find("xxx");
  if (at == std::string::npos) {
    dangerTimerBefore = countdown + " ";
    dangerTimerAfter.clear();
  } else {
    dangerTimerBefore = countdown.substr(0, at);
    dangerTimerAfter = countdown.substr(at + 3);
  }
  if (TextDangerTime) {
    // Enough for the longer of the two texts; the 12 extra characters hold any int, sign included.
    // The text written each second then reuses this buffer.
    TextDangerTime->text.reserve(
        std::max(dangerTimeWord.size(), dangerTimerBefore.size() + dangerTimerAfter.size() + 12));
  }
}

// --- play -----------------------------------------------------------------------------

void EngineBattle::StartGame() {
  // Must be set before StartBattleAI: AIFuncCaller returns at once while the battle is not
  // playing, and the script would never begin.
  IsPlaying = true;
  SetActive(BgDangerTime, false);
  SetActive(WarningBoss, false);
  StartBattleAI();
}

// Auto runs the random spawner, Manual the stage's script, and Both runs the two side by side as
// independent chains.
void EngineBattle::StartBattleAI() {
  if (!ThisStage) return;
  const EnumStageAI ai = ThisStage->StageAI;
  if (ai == EnumStageAI::Auto || ai == EnumStageAI::Both) StartAutoAI();
  if (ai == EnumStageAI::Manual || ai == EnumStageAI::Both) AIFuncCaller();
}

void EngineBattle::Update(float dt) {
  if (!IsPlaying) return;
  ++frameCount;

  // At most one point a frame; what is over the half second carries over.
  TimerMana += dt;
  if (TimerMana >= kManaInterval) {
    // Subtracting instead of resetting keeps the average rate right. A long frame of 1.2 seconds
    // gives one point and leaves 0.7, so the next frame gives the second point.
    TimerMana -= kManaInterval;
    CurrentMana = std::min(CurrentMana + 1, kManaCap);
    RefreshMana();
    // Mana points are what bring the buttons up to date, even when the total already stands at the
    // cap.
    RefreshAllPrefabSummon();
  }

  timerPerSeconds += dt;
  if (timerPerSeconds >= kClockTick) {
    // The remainder carries over here too, so the battle clock does not fall behind game time by a
    // part of a frame each second.
    timerPerSeconds -= kClockTick;
    TickClock();
  }
}

// One second of the battle clock. It keeps counting below zero in danger time, so the tests for
// exactly 30 and exactly 0 each hold on a single tick.
void EngineBattle::TickClock() {
  --BattleTimer;
  if (BattleTimer == kDangerBannerAt && BgDangerTime) {
    BgDangerTime->SetActive(true);
    BgDangerTime->SetLocalScale(1.2f);
    ScaleNode(BgDangerTime, 1.0f, 0.2f);
  }
  if (BattleTimer <= 0) {
    if (TextDangerTime) TextDangerTime->text.assign(dangerTimeWord);
    // Starts the danger spawns and their music once. Later ticks, at -1, -2 and so on, only write
    // the word again, while DangerTimeFunc keeps itself going.
    if (BattleTimer == 0) {
      Invoke("DangerTimeFunc", kDangerFirstDelay, [this] { DangerTimeFunc(); });
      BattleServices::Sound().playMusic(kDangerMusic);
    }
  } else {
    WriteDangerCountdown();
    if (TextDangerTime && TweenManager::SharedTweenManager) {
      ExtensionMethod::ScaleRebound(TextDangerTime->GetNode(), 1.04f, 0.1f);
    }
  }
  // The countdown flashes once a second, on into danger time.
  if (TextDangerTime) TextDangerTime->color = BattleTimer % 2 != 0 ? kCountdownOdd : kCountdownEven;
}

void EngineBattle::WriteDangerCountdown() {
  if (!TextDangerTime) return;
  // The longest int, -2147483648, takes 11 characters. No terminator is needed, because the text
  // is appended by its two end pointers.
  char digits[12];
  auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), BattleTimer);
  std::string& text = TextDangerTime->text;
  text.assign(dangerTimerBefore);
  if (error == std::errc()) text.append(digits, end);
  text.append(dangerTimerAfter);
}

// --- mana -------------------------------------------------------------------------------

void EngineBattle::GainMana(float nmb) {
  // The fraction is cut off and the cap applied: 90 mana and a gain of 15.8 make 105, which
  // becomes 100. The summon buttons are not refreshed here but at the next mana point in Update.
  CurrentMana = std::min(CurrentMana + static_cast<int>(nmb), kManaCap);
  RefreshMana();
}

void EngineBattle::ReduceMana(int nmb) {
  // Callers have checked that it is affordable.
  CurrentMana -= nmb;
  RefreshMana();
}

void EngineBattle::RefreshMana() {
  // The cast has to come before the division. 45 / 100 in whole numbers would be 0, and the bar
  // would stay empty until the cap.
  ScaleNode(BarMana, Vec2{static_cast<float>(CurrentMana) / kManaCap, 1}, kManaBarTween);
  if (TextMana) {
    char digits[12];
    auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), CurrentMana);
    if (error == std::errc()) TextMana->text.assign(digits, end);
  }
  // Points that arrive at the cap change nothing and so leave no entry in the trace.
  if (CurrentMana != tracedMana) {
    tracedMana = CurrentMana;
    BattleServices::Trace().OnMana(CurrentMana);
  }
}

void EngineBattle::RefreshAllPrefabSummon() {
  for (PrefabMonsterSummon* button : ArrayPrefabMonsterSummon) {
    if (button) button->RefreshUI();
  }
}

// --- the enemy side -------------------------------------------------------------------

void EngineBattle::StartAutoAI() {
  // Chooses the monster first and then waits for its price. AISpawnMonster calls back here after
  // the spawn, so a single chain runs and spawns one monster at a time. The chain ends when the
  // pool gives nothing or the mana rate is not positive.
  if (!ThisStage) return;
  TempMonsterSummon = ThisStage->GetRandomMonster();
  if (!TempMonsterSummon) return;  // an empty pool; the stage has logged it
  // A rate of 0 would give an endless wait and a negative rate a wait below zero.
  if (ThisStage->ManaPerSecond <= 0) {
    Log::Warn("stage {}: enemy mana rate {} cannot pay for anything; the spawner stops",
              ThisStage->GetClassName(), ThisStage->ManaPerSecond);
    return;
  }
  // The enemy saves up for this monster at its own rate.
  float wait = static_cast<float>(TempMonsterSummon->GetCost()) / ThisStage->ManaPerSecond;
  // A monster that costs 30 comes after 15 seconds at 2 mana per second.
  Invoke("AISpawnMonster", wait, [this] { AISpawnMonster(); });
}

void EngineBattle::AISpawnMonster() {
  if (!IsPlaying) return;
  // A spawn that fails is not tried again: the enemy loses that wait and goes on to the next
  // choice.
  if (TempMonsterSummon) SpawnUnit(*TempMonsterSummon, 1);
  StartAutoAI();
}

void EngineBattle::AIFuncCaller() {
  if (!IsPlaying || !ThisStage) return;
  // The script is told how many calls came before this one: 0, 1, 2 and so on. SetUpScene starts
  // the wait at 0, so a first call that sets no wait is also the last.
  ThisStage->FuncBattle(manualCounter);
  // The wait keeps its last value: a call that sets none repeats the last.
  if (delayedFunc > 0) Invoke("AIFuncCaller", delayedFunc, [this] { AIFuncCaller(); });
  ++manualCounter;
}

void EngineBattle::DangerTimeFunc() {
  if (!IsPlaying || !ThisStage) return;
  if (std::unique_ptr<_Monster> monster = ThisStage->GetDangerTimeMonster()) {
    // SpawnUnit makes its own copy, so the monster owned here may be destroyed at the end of the
    // block. The start of danger time is traced once, at the first spawn that succeeds.
    if (SpawnUnit(*monster, 1) && !dangerTraced) {
      dangerTraced = true;
      BattleServices::Trace().OnDanger();
    }
  }
  // Bursts: four at first, then three, each followed by a long pause.
  float wait = Random::Shared().RangeFloat(kDangerWaitMin, kDangerWaitMax);
  // The counter reads 0, 1, 2, 3 over the first four calls, and the 3 brings the pause. It is then
  // reset and at once raised to 1, so later bursts read 1, 2, 3. The pause comes on top of the
  // usual wait: 17 to 20 seconds. Calls are counted whether or not a unit appeared.
  if (dangerCounter > kDangerBurst) {
    wait += kDangerBurstPause;
    dangerCounter = 0;
  }
  ++dangerCounter;
  Invoke("DangerTimeFunc", wait, [this] { DangerTimeFunc(); });
}

// --- spawning -------------------------------------------------------------------------

PrefabMonsterBattle* EngineBattle::SpawnUnit(const _Monster& whatMonster, int side) {
  // Notes each kind once, whichever side it fights on, for the monster library that
  // RegisterSeenMonsters fills at the end.
  if (std::find(MonsterEnemyNames.begin(), MonsterEnemyNames.end(), whatMonster.name) == MonsterEnemyNames.end()) {
    MonsterEnemyNames.push_back(whatMonster.name);
  }
  // The unit fights with its own copy: deck and stage records never change.
  std::unique_ptr<_Monster> copy = whatMonster.Clone();
  if (!copy) {
    Log::Warn("battle: {} could not be copied", whatMonster.name);
    return nullptr;
  }
  copy->ResetVariable();

  // A unit of the same template whose body has gone from the field.
  PrefabMonsterBattle* unit = nullptr;
  // A unit can be reused when it is dead, its node is switched off and it was built from the same
  // template. A dead unit whose body still shows is left alone. Bases have no monster and so never
  // match.
  for (Damageable* candidate : ArrayDamageable) {
    if (!candidate || !candidate->ThisMonster || candidate->IsAlive()) continue;
    Node* node = candidate->GetNode();
    if (!node || node->ActiveSelf() || candidate->ThisMonster->prefabName != copy->prefabName) continue;
    unit = dynamic_cast<PrefabMonsterBattle*>(candidate);
    if (unit) break;
  }
  if (!unit) {
    Engine* engine = Engine::Shared();
    Node* node = engine && HolderUnit
                     ? engine->templates.Instantiate("Battle/PrefabMonster/" + copy->prefabName, HolderUnit)
                     : nullptr;
    if (!node) {
      Log::Warn("battle: no unit template for {}", copy->prefabName);
      return nullptr;
    }
    node->SetLocalScale(1.0f);
    unit = node->Get<PrefabMonsterBattle>();
    if (!unit) unit = node->Add<PrefabMonsterBattle>();
    // Only a new unit is added. A reused one already has its place in the list, and a second entry
    // would make loops over the combatants handle it twice.
    ArrayDamageable.push_back(unit);
  }
  Node* node = unit->GetNode();

  // Entry point on the side's end of the lane, at a random depth; dummies
  // and turrets stand a little further in.
  const float inward = side == 1 ? -1.0f : 1.0f;
  Vec3 position{side == 1 ? UnitStartPosition.x : -UnitStartPosition.x, UnitStartPosition.y,
                Random::Shared().RangeFloat(-kLaneHalfDepth, kLaneHalfDepth)};
  // Both shifts apply to a dummy that cannot move, which puts it 1.4 to 3.2 units further in. For
  // side 1, inward means towards smaller x.
  if (copy->HasTag(EnumTag::IsDummy)) {
    position.x += inward * Random::Shared().RangeFloat(kDummyShiftMin, kDummyShiftMax);
  }
  if (copy->GetMove() <= 0) {
    position.x += inward * Random::Shared().RangeFloat(kTurretShiftMin, kTurretShiftMax);
  }
  node->SetLocalPosition(position);
  node->SetLocalEulerAngles({0, side == 0 ? 90.0f : -90.0f, 0});

  // Kept apart because the monster is moved into the unit below, while the name is still needed
  // for the node and the summon reactions.
  const std::string localName = copy->GetName();
  // Numbers 0 and 1 are the bases. A reused unit also gets a fresh number, so a uid stands for one
  // life and not for one object.
  unit->uid = 2 + countMonster;
  unit->Ctr(std::move(copy), side);
  // Built in a kept buffer: a respawn from the pool makes no new text.
  char number[16];
  // Gives name, side and running number: the eighth spawn, a Slime of side 1, is called "Slime 1 |
  // 7" and has uid 9.
  spawnName.assign(localName);
  spawnName += ' ';
  spawnName.append(number, std::to_chars(number, number + sizeof(number), side).ptr);
  spawnName += " | ";
  spawnName.append(number, std::to_chars(number, number + sizeof(number), countMonster).ptr);
  node->SetName(spawnName);
  ++countMonster;

  // Living allies that react to another kind being summoned. Units added
  // by those abilities are not asked in turn.
  if (side == 0) {
    // An ability may spawn units and so make the list grow, which would invalidate iterators. The
    // index stays good, and the size taken beforehand keeps the added entries out.
    const size_t count = ArrayDamageable.size();
    for (size_t i = 0; i < count; ++i) {
      Damageable* other = ArrayDamageable[i];
      if (!other || !other->ThisMonster || !other->IsAlive()) continue;
      if (!other->ThisMonster->HasTag(EnumTag::AbilityOnSummonOther)) continue;
      // Skips allies with the same name, and with them the new unit itself.
      if (other->ThisMonster->GetName() == localName) continue;
      other->ThisMonster->AbilityTrigger(other);
    }
  }
  if (unit->ThisMonster) unit->ThisMonster->ParticleOnSpawn(unit);
  BattleServices::Trace().OnSpawn(*unit);
  if (unit->IsBoss) ShowWarningBoss();
  return unit;
}

// Picks among the living units of side 1, bases excluded, in one pass and without a second list.
// Later entries are favoured: of three candidates the last is chosen half the time and the other
// two a quarter each. Null when there is none.
Damageable* EngineBattle::GetRandomEnemy() {
  // Each later candidate takes over with one chance in two.
  Damageable* pick = nullptr;
  for (Damageable* candidate : ArrayDamageable) {
    if (!candidate || candidate->ThisSide != 1 || !candidate->IsAlive() || candidate->IsBase) continue;
    if (!pick || Misc::Random() < 50) pick = candidate;
  }
  return pick;
}

// --- summon counters and seen monsters ------------------------------------------------

ObjectSaved* EngineBattle::GetSaveObject(std::string_view index) {
  for (const auto& entry : ArraySummonedMonster) {
    // The entries are held by unique_ptr, so the returned pointer stays good when the list grows.
    if (entry && entry->index == index) return entry.get();
  }
  return nullptr;
}

void EngineBattle::AddMonsterCount(std::string_view index, int what) {
  ObjectSaved* entry = GetSaveObject(index);
  if (!entry) {
    ArraySummonedMonster.push_back(std::make_unique<ObjectSaved>(std::string(index), "", enumCategory::None));
    entry = ArraySummonedMonster.back().get();
  }
  // Counts are kept as text: "3" with 2 added becomes "5".
  entry->datas = std::to_string(ParseCount(entry->datas) + what);
  entry->category = enumCategory::None;
}

// Hands the battle's summon counts to the profile and the quests. The counts are not cleared, so a
// second call would report them again; GameOver runs it behind its IsPlaying test.
void EngineBattle::RegisterSeenMonsters() {
  BossManager* manager = Manager();
  for (const auto& entry : ArraySummonedMonster) {
    if (!entry) continue;
    int count = ParseCount(entry->datas);
    // The profile key has no spaces while the quest gets the name as it is: "Fire Wolf" is saved
    // under "SummonFireWolf". Quests are told even when there is no manager.
    if (manager) manager->AddSaveObject("Summon" + Misc::RemoveWhitespace(entry->index), count, kProgress);
    BattleServices::Quests().IncrementQuestProgress(enumQuestObjective::SummonMonster, count, entry->index);
  }
  if (!manager) {
    Log::Debug("battle: no game manager to keep the seen monsters");
    return;
  }
  for (const std::string& name : MonsterEnemyNames) manager->AddMonsterLibrary(name);
}

// --- pools ------------------------------------------------------------------------------

PrefabProjectile* EngineBattle::GetProjectile(std::string_view nama) {
  // A shot is free while its node is switched off. It is returned in that state, so the caller has
  // to activate it before asking for another of the same name, or it gets the same shot again.
  for (PrefabProjectile* shot : ArrayProjectile) {
    Node* node = shot ? shot->GetNode() : nullptr;
    if (node && !node->ActiveSelf() && node->Name() == nama) return shot;
  }
  Engine* engine = Engine::Shared();
  std::string path = "Battle/PrefabProjectile/";
  path += nama;
  Node* node = engine && HolderUnit ? engine->templates.Instantiate(path, HolderUnit) : nullptr;
  if (!node) return nullptr;  // a content error, logged by the registry
  // The pool search compares this name; without it, or if the node were renamed later, the shot
  // would not be found for reuse.
  node->SetName(nama);
  node->SetLocalScale(1.0f);
  PrefabProjectile* shot = node->Get<PrefabProjectile>();
  if (!shot) shot = node->Add<PrefabProjectile>();
  ArrayProjectile.push_back(shot);
  return shot;
}

PrefabItemDrop* EngineBattle::CreateItemDrop(std::string_view nama, float x, float y, float z) {
  PrefabItemDrop* drop = nullptr;
  // Works like the projectile pool: a switched-off node of the same name is reused before a new
  // one is made.
  for (PrefabItemDrop* candidate : ArrayPrefabItemDrop) {
    Node* node = candidate ? candidate->GetNode() : nullptr;
    if (node && !node->ActiveSelf() && node->Name() == nama) {
      drop = candidate;
      break;
    }
  }
  if (!drop) {
    Engine* engine = Engine::Shared();
    std::string path = "Battle/PrefabUI/";
    path += nama;
    Node* node = engine && HolderUnit ? engine->templates.Instantiate(path, HolderUnit) : nullptr;
    if (!node) return nullptr;
    node->SetName(nama);
    node->SetLocalScale(1.0f);
    drop = node->Get<PrefabItemDrop>();
    if (!drop) drop = node->Add<PrefabItemDrop>();
    ArrayPrefabItemDrop.push_back(drop);
  }
  // Runs for reused drops as well as new ones, before the drop is moved to the given world
  // position.
  drop->Ctr();
  drop->GetNode()->SetPosition({x, y, z});
  return drop;
}

// --- mana drops ---------------------------------------------------------------------------

void EngineBattle::RollManaDrop(const _Monster& attacker, Damageable& victim) {
  // On such stages nothing drops, and the miss counter stands still.
  if (ThisStage && ThisStage->NoRewardAds != 0) return;
  const int luck = attacker.GetLuck();
  // With luck 30 and no misses so far, the roll has to come out below 10. Each miss raises
  // PseudoRandomDrop and with it this limit.
  const int chance = PseudoRandomDrop + luck / 3;
  if (Misc::Random() < chance) {
    // A separate roll sets the size: below 15 the largest drop, 15 to 44 the middle one, 45 and
    // above the smallest. Only the name is noted on the victim here; no drop is created yet.
    int kind = Misc::Random();
    victim.DropItemOnDead = kind < 15 ? "Drop25Mana" : kind < 45 ? "Drop20Mana" : "Drop15Mana";
    PseudoRandomDrop = 0;
    return;
  }
  // A streak of misses makes the next drop likelier, the more so late in
  // the battle.
  int low = luck / 2;
  int high = luck * 2;
  // BattleTimer counts down, so the first case is the early battle. With luck 30 a miss adds from
  // the range 10 to 42 while more than 120 seconds remain, 15 to 54 while more than 60 remain, and
  // 15 to 60 after that.
  if (BattleTimer > 120) {
    low = luck / 3;
    high = static_cast<int>(luck * 1.4);
  } else if (BattleTimer > 60) {
    high = static_cast<int>(luck * 1.8);
  }
  PseudoRandomDrop += Misc::Random(low, high);
}

// --- the end ----------------------------------------------------------------------------

void EngineBattle::GameOver() {
  // Lets the end run once, even if it is reported again, for example while the losing units fall
  // below.
  if (!IsPlaying) return;
  IsPlaying = false;
  // Drops the waiting spawns, script calls and danger time, and also the steps of a boss warning,
  // which is why that is cleared by hand next.
  CancelInvoke();
  // Its own hiding was among the calls just cancelled: a boss warning still
  // up goes now rather than stay over the results.
  if (WarningBoss && WarningBoss->ActiveSelf()) {
    SetActive(ParticleWarning1, false);
    SetActive(ParticleWarning2, false);
    disableWarningBoss();
  }

  // Read before any popup runs: the win popup marks the stage won.
  const bool wonBefore = ThisStage && ThisStage->HasWinBefore();
  std::string eventName;
  // Dungeon ranks start at 1 and the table at 0. A rank outside the table leaves the name empty,
  // so the event carries just the area.
  if (ThisStage && ThisStage->ThisDungeonRank >= 1 &&
      ThisStage->ThisDungeonRank <= static_cast<int>(std::size(Tuning::StageName))) {
    eventName = Tuning::StageName[ThisStage->ThisDungeonRank - 1];
  }
  int area = Manager() ? Manager()->GetIntSaveObject("CurrentArea") : 0;
  // The saved area starts at 0 and is reported from 1.
  eventName += " " + std::to_string(area + 1);

  RegisterSeenMonsters();

  // Only the player's base decides: if it still has hit points the player has won, whatever state
  // the enemy's base is in. A player base that was never created counts as lost.
  const bool lost = !PlayerBase || PlayerBase->ThisHP <= 0;
  const int winner = lost ? 1 : 0;
  if (lost) {
    if (!wonBefore) SendStageEvent(eventName, "_Lose");
    BattleServices::Popups().ShowLose();
  } else {
    BattleServices::Popups().ShowWin();
    if (!wonBefore) SendStageEvent(eventName, "_Win");
    // Unlike the analytics event, this also counts wins on stages that had been won before.
    BattleServices::Quests().IncrementQuestProgress(enumQuestObjective::ClearStages, 1, "");
  }
  BattleServices::Trace().OnGameOver(winner, PlayerBase ? PlayerBase->ThisHP : 0);

  HideTutorialArrow();

  // Winners strike their pose; the losing side's units fall at once. Units
  // a death may add are not part of this.
  const size_t count = ArrayDamageable.size();
  for (size_t i = 0; i < count; ++i) {
    Damageable* combatant = ArrayDamageable[i];
    if (!combatant) continue;
    // Done before the checks below, so bases and dead units stop acting too.
    combatant->IsActive = false;
    if (!combatant->IsAlive() || combatant->IsBase) continue;
    if (combatant->ThisSide == winner) {
      if (auto* unit = dynamic_cast<PrefabMonsterBattle*>(combatant)) {
        unit->ChangeAnimation(PrefabMonsterBattle::enumAnimationMode::Win);
      }
      combatant->HideBarHP();
    } else {
      combatant->KillUnit();
    }
  }
}

void EngineBattle::SendStageEvent(const std::string& eventName, const char* suffix) const {
  const std::string name = eventName + suffix;
  const std::string stage = ThisStage ? ThisStage->GetOriginalName() : std::string();
  // The time left is negative for a battle that went into danger time: -12 twelve seconds after
  // the clock reached zero.
  BattleServices::Analytics().CustomEvent(name, {{"Stage", stage}, {"TimeLeft", std::to_string(BattleTimer)}});
  BattleServices::Analytics().SocialStageEvent(name, stage, BattleTimer);
}

void EngineBattle::BackToMainMenu(bool dontShowAds) {
  BossManager* manager = Manager();
  int done = (manager ? manager->GetIntSaveObject("DoneBattleCount") : 0) + 1;
  // The count includes this return, so the third one shows the advertisement. With dontShowAds the
  // count goes on rising, and the next return without that flag shows it.
  if (done < kBattlesPerInterstitial || dontShowAds) {
    BattleServices::Popups().LoadScene("Scenes/SceneMain");
  } else {
    // The broker changes the scene once the advertisement is over (or at
    // once when it has none to show).
    BattleServices::Ads().ShowInterstitialAds("DoneStage",
                                              [] { BattleServices::Popups().LoadScene("Scenes/SceneMain"); });
    // The extra return below is added after this reset, so the new count may begin at 1. The
    // members are still used after the scene change was asked for, so the battle must outlive that
    // call.
    done = 0;
  }
  if (ThisStage && (ThisStage->ThisDungeonRank > 1 ||
                    (ThisStage->ThisDungeonRank == 1 && ThisStage->ThisStageNumber > kLastStageWithoutExtraReturn))) {
    // Brings the next advertisement closer: a first return may be saved as 2, and the following
    // one then makes 3.
    if (Misc::Random() < kExtraReturnChance) ++done;
  }
  if (!manager) {
    Log::Debug("battle: no game manager to count finished battles");
    return;
  }
  manager->SetSaveObject("DoneBattleCount", done, kProgress);
  manager->SaveGame();
}

// --- boss warning -----------------------------------------------------------------------

void EngineBattle::ShowWarningBoss() {
  // First of four steps linked by Invoke: open the banner, start the effects, close the banner,
  // switch it off. Each wait equals the tween before it or the time the banner is shown.
  if (!WarningBoss) return;
  WarningBoss->SetActive(true);
  SetActive(ParticleWarning1, false);
  SetActive(ParticleWarning2, false);
  // Starts with no width so that the banner opens sideways.
  WarningBoss->SetLocalScale(Vec3{0, 1, 1});
  ScaleNode(WarningBoss, Vec2{1, 1}, kWarningGrow);
  Invoke("doneScaleWarning", kWarningGrow, [this] { doneScaleWarning(); });
}

void EngineBattle::doneScaleWarning() {
  for (Node* effect : {ParticleWarning1, ParticleWarning2}) {
    if (!effect) continue;
    effect->SetActive(true);
    effect->SetLocalScale(kWarningEffectStart);
    ScaleNode(effect, kWarningEffectScale, kWarningEffectGrow);
    if (auto* particles = effect->Get<ParticleEffect>()) particles->Play();
  }
  if (BossFilter) {
    BossFilter->SetActive(true);
    // The pulse waits while the tint fades in, then runs for the rest of
    // the battle.
    auto* pulse = BossFilter->Get<GraduallyFadeinFadeout>();
    if (pulse) pulse->SetEnabled(false);
    if (TweenManager::SharedTweenManager) {
      ExtensionMethod::FadeTo(BossFilter, kBossFilterAlpha, kBossFilterFade);
    } else if (auto* image = BossFilter->Get<UIImage>()) {
      // Without the tween engine the tint takes its final strength at once.
      image->color.a = kBossFilterAlpha;
    }
    // The call holds a plain pointer, so the filter has to live until the fade is over. If
    // GameOver comes within that time the call is cancelled and the tint stays steady.
    if (pulse) Invoke("BossFilterPulse", kBossFilterFade, [pulse] { pulse->SetEnabled(true); });
  }
  Invoke("HideWarningBoss", kWarningShown, [this] { HideWarningBoss(); });
}

void EngineBattle::HideWarningBoss() {
  SetActive(ParticleWarning1, false);
  SetActive(ParticleWarning2, false);
  if (!WarningBoss) return;
  ScaleNode(WarningBoss, Vec2{0, 1}, kWarningGrow);
  // The node may only be switched off once the closing tween has had its time, or the banner would
  // vanish at full width.
  Invoke("disableWarningBoss", kWarningGrow, [this] { disableWarningBoss(); });
}

void EngineBattle::disableWarningBoss() { SetActive(WarningBoss, false); }

// --- interface ---------------------------------------------------------------------------

void EngineBattle::ButtonClick(std::string_view what) {
  if (what == "ButtonPause") {
    BattleServices::Popups().ShowPause();
    return;
  }
  Log::Debug("battle: no button {}", what);
}

void EngineBattle::ShowTutorialArrowOver(const Node* button) {
  if (!TutorialArrow1 || !button || !CanvasUI) return;
  const RectTransform* rect = button->Get<RectTransform>();
  // A button without a RectTransform is pointed at by its node's position instead of its centre.
  Vec3 centre = rect ? rect->WorldCenter() : button->Position();
  // The arrow is placed by local position, so the world point is first brought into the canvas's
  // space. There the height is in pixels, hence the factor on the 1.8 units.
  Vec3 local = CanvasUI->InverseTransformPoint(centre);
  local.y += kArrowHeightUnits * BattleScene::kCanvasPixelsPerUnit;
  local.z = 0;
  TutorialArrow1->SetActive(true);
  TutorialArrow1->SetLocalPosition(local);
  // The bobbing swings about the new place (before it has started it takes
  // its place by itself).
  if (auto* bob = TutorialArrow1->Get<GraduallyMoving>(); bob && bob->hasctr) bob->UpdatePosition();
}

void EngineBattle::HideTutorialArrow() { SetActive(TutorialArrow1, false); }

// --- what the stage script may ask -----------------------------------------------------

void EngineBattle::ReduceSummonCooldown(int buttonIndex, float seconds) {
  if (buttonIndex < 0 || buttonIndex >= static_cast<int>(ArrayPrefabMonsterSummon.size())) {
    Log::Debug("battle: no summon button {}", buttonIndex);
    return;
  }
  // An empty slot inside the range is passed over without a message.
  if (PrefabMonsterSummon* button = ArrayPrefabMonsterSummon[buttonIndex]) button->ReduceCooldown(seconds);
}

void EngineBattle::ShowTutorialArrowOverButton(int buttonIndex) {
  // A smaller deck hides the later buttons: an arrow over an empty slot
  // would point a new player at nothing.
  if (buttonIndex < 0 || buttonIndex >= static_cast<int>(ArrayPrefabMonsterSummon.size()) ||
      !ArrayPrefabMonsterSummon[buttonIndex] || !ArrayPrefabMonsterSummon[buttonIndex]->GetNode()->ActiveInHierarchy()) {
    Log::Debug("battle: no summon button {} for the arrow", buttonIndex);
    return;
  }
  ShowTutorialArrowOver(ArrayPrefabMonsterSummon[buttonIndex]->GetNode());
}

void EngineBattle::ShowBattleTips(const std::string& key) { BattleServices::Popups().ShowBattleTips(key); }

void EngineBattle::ShowElementTutorial() { BattleServices::Popups().ShowElementTutorial(); }

int EngineBattle::GetPlayerLevel() const {
  BossManager* manager = Manager();
  // Without a manager the player counts as level 1, in line with the level 1 castle that
  // StartBases falls back on.
  return manager ? manager->GetPlayerLevel() : 1;
}
