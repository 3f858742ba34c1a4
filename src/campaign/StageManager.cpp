/*
 * Keeps the player's campaign progress as a list of stage objects, arrstage, and moves it to and
 * from one JSON text in the profile. Start loads the text and has to run before the list is used;
 * CreateCanPlay adds playable stages in memory, and SaveStageManager writes the list back and asks
 * for a save. A manager works either on a profile handed to it or on the game manager's, and that
 * choice also decides who saves. Entries of unknown class wait in kept_ and are written back with
 * the rest.
 */
#include "campaign/StageManager.h"

#include "campaign/Stage.h"
#include "campaign/StageRegistry.h"
#include "platform/Log.h"
#include "profile/BossManager.h"
#include "profile/PlayerDatabase.h"
#include "profile/ProfileJson.h"
#include "rules/Tuning.h"
#include "ui/LanguageManager.h"

#include <algorithm>

thread_local StageManager* StageManager::sharedStageManager = nullptr;

namespace {

constexpr const char* kStageListKey = "StageManagerData";
constexpr const char* kDungeonRankKey = "DungeonRank";
constexpr const char* kDungeonFamilyKey = "DungeonSelected";
constexpr int kMaxStars = 3;
constexpr int kWonState = 2;

void WriteStage(JsonWriter& out, const _Stage& stage) {
  out.BeginObject();
  out.Key("ThisDungeonName");
  out.String(stage.ThisDungeonName);
  out.Key("ThisDungeonRank");
  out.Int(stage.ThisDungeonRank);
  out.Key("ThisStageNumber");
  out.Int(stage.ThisStageNumber);
  out.Key("ThisSaveState");
  out.Int(stage.ThisSaveState);
  out.Key("ThisStar");
  out.Int(stage.ThisStar);
  out.Key("FirstTimeRewardCoin");
  out.Int(stage.FirstTimeRewardCoin);
  out.Key("FirstTimeRewardEXP");
  out.Int(stage.FirstTimeRewardEXP);
  out.Key("DailyRewardCoin");
  out.Int(stage.DailyRewardCoin);
  out.Key("DailyRewardEXP");
  out.Int(stage.DailyRewardEXP);
  out.Key("EnergyReq");
  out.Int(stage.EnergyReq);
  // LoadStageList creates the object from this name; an entry without it would be kept as text and
  // not become a stage.
  out.Key("$type");
  out.String(stage.GetClassName());
  out.EndObject();
}

// Sets the members present in the text over the class's own values.
void ReadStage(const OrderedJson& object, _Stage& stage) {
  auto readInt = [&](const char* member, int& field) {
    auto found = object.find(member);
    if (found != object.end()) ProfileJson::ReadInt(*found, field, member);
  };
  if (auto found = object.find("ThisDungeonName"); found != object.end()) {
    ProfileJson::ReadString(*found, stage.ThisDungeonName, "ThisDungeonName");
  }
  readInt("ThisDungeonRank", stage.ThisDungeonRank);
  readInt("ThisStageNumber", stage.ThisStageNumber);
  readInt("ThisSaveState", stage.ThisSaveState);
  readInt("ThisStar", stage.ThisStar);
  readInt("FirstTimeRewardCoin", stage.FirstTimeRewardCoin);
  readInt("FirstTimeRewardEXP", stage.FirstTimeRewardEXP);
  readInt("DailyRewardCoin", stage.DailyRewardCoin);
  readInt("DailyRewardEXP", stage.DailyRewardEXP);
  readInt("EnergyReq", stage.EnergyReq);
  // A state of 3 would count as playable but not as won, since HasWinBefore tests for exactly 2;
  // clamping makes it 2.
  if (stage.ThisSaveState < 0 || stage.ThisSaveState > kWonState) {
    Log::Warn("stage {}: save state {} out of range", stage.GetClassName(), stage.ThisSaveState);
    stage.ThisSaveState = std::clamp(stage.ThisSaveState, 0, kWonState);
  }
  if (stage.ThisStar < 0 || stage.ThisStar > kMaxStars) {
    Log::Warn("stage {}: {} stars out of range", stage.GetClassName(), stage.ThisStar);
    stage.ThisStar = std::clamp(stage.ThisStar, 0, kMaxStars);
  }
}

}  // namespace

StageManager::StageManager() { sharedStageManager = this; }

// The profile is borrowed and must outlive the manager. saveGame may be empty; RequestSave then
// does nothing.
StageManager::StageManager(PlayerDatabase& profile, std::function<void()> saveGame)
    : profile_(&profile), saveGame_(std::move(saveGame)) {
  sharedStageManager = this;
}

StageManager::~StageManager() {
  // A newer manager may have taken over the shared pointer or the link, so each is cleared only
  // while it still points here.
  if (sharedStageManager == this) sharedStageManager = nullptr;
  if (linked_ && BossManager::sharedBossManager && BossManager::sharedBossManager->links.stageProgress == this) {
    BossManager::sharedBossManager->links.stageProgress = nullptr;
  }
}

PlayerDatabase* StageManager::Profile() const {
  if (profile_) return profile_;
  if (BossManager::sharedBossManager) return &BossManager::sharedBossManager->playerDatabase;
  Log::Debug("stage progress without a profile");
  return nullptr;
}

void StageManager::RequestSave() const {
  if (saveGame_) {
    saveGame_();
  } else if (!profile_ && BossManager::sharedBossManager) {
    BossManager::sharedBossManager->SaveGame();
  }
}

void StageManager::Start() {
  PlayerDatabase* profile = Profile();
  std::string text = profile ? profile->GetStringSaveObject(kStageListKey) : std::string();
  if (text.empty()) {
    arrstage.clear();
    kept_.clear();
  } else {
    LoadStageList(text);
  }
  // The battle falls back to the first stage of the list, so it is never
  // left empty.
  if (arrstage.empty()) CreateCanPlay(1);

  // The game manager is linked just when its own profile is used; linked_ tells the destructor to
  // undo this.
  if (!profile_ && BossManager::sharedBossManager) {
    BossManager::sharedBossManager->links.stageProgress = this;
    linked_ = true;
  }
}

int StageManager::GetDungeonRank() const {
  PlayerDatabase* profile = Profile();
  int rank = profile ? profile->GetIntSaveObject(kDungeonRankKey) : 0;
  if (rank == 0) return 1;
  if (rank < 1 || rank > Tuning::MaxDungeonRank) {
    Log::Debug("saved dungeon {} is no dungeon; dungeon 1 it is", rank);
    return 1;
  }
  return rank;
}

// Stores the number unchecked; GetDungeonRank replaces values out of range when it reads them.
void StageManager::SetDungeonRank(int what) {
  if (PlayerDatabase* profile = Profile()) profile->SetSaveObject(kDungeonRankKey, what, enumCategory::PlayerProgress);
  SaveStageManager();
}

std::string StageManager::DungeonFamily() const {
  PlayerDatabase* profile = Profile();
  std::string family = profile ? profile->GetStringSaveObject(kDungeonFamilyKey) : std::string();
  return family.empty() ? "Stage" : family;
}

std::string StageManager::GetDungeonSelected() const {
  std::string family = DungeonFamily();
  if (family != "Stage") return LanguageManager::GetString(family);
  // GetDungeonRank returns at least 1, so the index starts at 0.
  return LanguageManager::GetString(Tuning::StageName[GetDungeonRank() - 1]);
}

std::vector<_Stage*> StageManager::GetAllStage() const { return GetAllStage(GetDungeonRank()); }

// The pointers belong to arrstage: adding stages leaves them valid, but another Start clears the
// list and ends them.
std::vector<_Stage*> StageManager::GetAllStage(int _dungeonRank) const {
  std::vector<_Stage*> stages;
  for (const auto& stage : arrstage) {
    if (stage->ThisDungeonRank == _dungeonRank) stages.push_back(stage.get());
  }
  return stages;
}

_Stage* StageManager::Find(const std::string& family, int rank, int number) const {
  for (const auto& stage : arrstage) {
    if (stage->ThisDungeonName == family && stage->ThisDungeonRank == rank && stage->ThisStageNumber == number) {
      return stage.get();
    }
  }
  return nullptr;
}

// Adds a stage of the selected dungeon as playable. Neither writes the profile nor changes the
// selected dungeon; call SaveStageManager to keep the result.
void StageManager::CreateCanPlay(int _stageNumber) {
  if (_stageNumber < 1) {
    Log::Debug("no stage {} to unlock", _stageNumber);
    return;
  }
  std::string family = DungeonFamily();
  int rank = GetDungeonRank();
  // A stage already in the list keeps its stars and state, and no second record is made.
  if (Find(family, rank, _stageNumber)) return;

  std::string name = StageClassName(family, rank, _stageNumber);
  if (std::unique_ptr<_Stage> stage = Misc::CreateObjectFromString<_Stage>(name)) {
    stage->SetCanPlay();
    arrstage.push_back(std::move(stage));
    return;
  }
  // One past the dungeon's last stage: the next dungeon opens.
  std::string nextName = StageClassName(family, rank + 1, 1);
  // A number without a class counts as the dungeon's end: if dungeon 1 ended at stage 30, asking
  // for 31 would open stage 1 of dungeon 2.
  std::unique_ptr<_Stage> next = Misc::CreateObjectFromString<_Stage>(nextName);
  if (!next) {
    Log::Error("No Object = {} {}", name, nextName);
    return;
  }
  if (Find(family, rank + 1, 1)) return;
  next->SetCanPlay();
  arrstage.push_back(std::move(next));
}

int StageManager::GetNumberStageCleared() const {
  return static_cast<int>(
      std::count_if(arrstage.begin(), arrstage.end(), [](const auto& stage) { return stage->HasWinBefore(); }));
}

void StageManager::SaveStageManager() {
  if (PlayerDatabase* profile = Profile()) {
    // The text has to reach the profile before the save is requested, or the save would miss it.
    profile->SetSaveObject(kStageListKey, SerializeStageList(), enumCategory::PlayerProgress);
  }
  RequestSave();
}

int StageManager::GetStarTotal() const {
  int stars = 0;
  for (const auto& stage : arrstage) stars += stage->GetStar();
  return stars;
}

int StageManager::GetStarTotal(int dungeonRank) const {
  int stars = 0;
  for (const auto& stage : arrstage) {
    if (stage->ThisDungeonRank == dungeonRank) stars += stage->GetStar();
  }
  return stars;
}

// Merges stages and kept entries by position. If A, an unknown entry and B were loaded, the kept
// one has position 1: position 0 writes A, position 1 the kept text, position 2 B. Stages unlocked
// since then follow B.
std::string StageManager::SerializeStageList() const {
  JsonWriter out;
  out.BeginArray();
  std::size_t nextStage = 0;
  std::size_t nextKept = 0;
  for (std::size_t position = 0; nextStage < arrstage.size() || nextKept < kept_.size(); ++position) {
    // Loading fills kept_ in rising position order, so checking its next entry is enough; once the
    // stages run out, the rest of it follows.
    if (nextKept < kept_.size() && (kept_[nextKept].position <= position || nextStage >= arrstage.size())) {
      out.Raw(kept_[nextKept++].json);
    } else {
      WriteStage(out, *arrstage[nextStage++]);
    }
  }
  out.EndArray();
  return out.TakeText();
}

void StageManager::LoadStageList(std::string_view text) {
  arrstage.clear();
  kept_.clear();
  constexpr int kDeepestList = 64;
  // Measured on the raw text before parsing: 64 levels pass, 65 do not.
  if (ProfileJson::NestingDepth(text) > kDeepestList) {
    Log::Warn("saved stage list nests too deep; it is not read");
    return;
  }
  // With exceptions switched off, malformed text yields a discarded value, which is no array and
  // so takes the same way out as a non-list.
  OrderedJson list = OrderedJson::parse(text, nullptr, false);
  if (!list.is_array()) {
    Log::Warn("saved stage list is not a list; it is not read");
    return;
  }
  for (std::size_t position = 0; position < list.size(); ++position) {
    const OrderedJson& entry = list[position];
    if (!entry.is_object()) {
      ProfileJson::LogRefused("stage entry", entry);
      continue;
    }
    std::string className;
    if (auto found = entry.find("$type"); found != entry.end()) {
      ProfileJson::ReadString(*found, className, "stage class");
    }
    std::unique_ptr<_Stage> stage = className.empty() ? nullptr : CreateStage(className);
    if (!stage) {
      Log::Warn("stage class '{}' unknown; the entry is kept as it was", className);
      kept_.push_back({position, entry.dump()});
      continue;
    }
    ReadStage(entry, *stage);
    arrstage.push_back(std::move(stage));
  }
}

void BindStageManager() {
  // Registers the default-constructed manager, the kind that works on the game manager's profile.
  BindManager(ManagerSlot::Stage,
              [] { return std::unique_ptr<GameManagerComponent>(std::make_unique<StageManager>()); });
}
