#include "app/sim/SimCommands.h"

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Storage.h"
#include "profile/BossManager.h"
#include "profile/EventParent.h"
#include "profile/ProfileFile.h"
#include "rules/Item.h"
#include "rules/Monster.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

// profile show|check|resave --data-dir DIR: support commands on a player's
// profile ("Hollowmere_0" in DIR).
//   show    a JSON summary of the profile, read without changing anything
//   check   whether the file reads: exit 0 readable, 1 not (with the reason), 3 no file
//   resave  load through the game's start-up and write back through its save path
namespace {

constexpr int kExitUnreadable = 1;
constexpr int kExitNoProfile = 3;
// A profile is a few kilobytes; anything near this is not one.
constexpr std::size_t kMaxProfileBytes = 64u << 20;

struct ProfileOptions {
  std::string dataDir;
};

// The directory text as the game uses it: ending with its separator.
std::string DirectoryText(std::string dir) {
  if (dir.empty()) dir = ".";
  if (dir.back() != '/') dir += '/';
  return dir;
}

std::string ProfilePath(const std::string& dir) { return dir + ProfileSaver::FileName(0); }

// While a command runs, the game's data directory and preference store are
// the ones of DIR, so nothing touches the per-user directory.
class DataDirScope {
 public:
  explicit DataDirScope(const std::string& dir) {
    Storage::SetPersistentDataPath(dir);
    Prefs::Open(dir + Prefs::kFileName);
  }
  ~DataDirScope() {
    Storage::SetPersistentDataPath("");
    Prefs::Open("");
  }
  DataDirScope(const DataDirScope&) = delete;
  DataDirScope& operator=(const DataDirScope&) = delete;
};

struct ReadResult {
  enum class Status { Ok, Missing, Unreadable } status = Status::Missing;
  std::string reason;
  PlayerDatabase profile;
};

// Reads the profile file and nothing else: no move-aside, no backup, no write.
// The reader's own log lines are kept back: the command reports the reason.
ReadResult ReadProfile(const std::string& path) {
  Log::Capture quiet;
  ReadResult result;
  std::string text;
  switch (AtomicFile::Read(path, text, kMaxProfileBytes)) {
    case AtomicFile::ReadStatus::Missing:
      result.status = ReadResult::Status::Missing;
      return result;
    case AtomicFile::ReadStatus::TooLarge:
      result.status = ReadResult::Status::Unreadable;
      result.reason = "the file is larger than any profile";
      return result;
    case AtomicFile::ReadStatus::Failed:
      result.status = ReadResult::Status::Unreadable;
      result.reason = "the file cannot be read";
      return result;
    case AtomicFile::ReadStatus::Ok:
      break;
  }
  std::string error;
  if (!SaveLoad::Deserialize(text, result.profile, &error)) {
    result.status = ReadResult::Status::Unreadable;
    result.reason = error.empty() ? "not a profile" : error;
    return result;
  }
  result.status = ReadResult::Status::Ok;
  return result;
}

// One line, for a reason printed after a colon.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// Reports a missing or unreadable file; true when the file was read.
bool ReportRead(const ReadResult& read, const std::string& path, const char* command, SimContext& context) {
  if (read.status == ReadResult::Status::Missing) {
    std::string note = AtomicFile::Exists(SaveLoad::BackupPath(path)) ? " (a backup generation exists)" : "";
    context.Fail(std::string("profile ") + command + ": no profile at " + path + note, kExitNoProfile);
    return false;
  }
  if (read.status == ReadResult::Status::Unreadable) {
    context.Fail(std::string("profile ") + command + ": " + path + " is not readable: " + OneLine(read.reason),
                 kExitUnreadable);
    return false;
  }
  return true;
}

nlohmann::ordered_json Summary(BossManager& view) {
  const PlayerDatabase& profile = view.playerDatabase;
  nlohmann::ordered_json summary;
  summary["coins"] = view.GetCoin();
  summary["gems"] = view.GetPlayerGem();
  summary["energy"] = view.GetPlayerEnergy();
  summary["playerLevel"] = view.GetPlayerLevel();
  summary["exp"] = view.GetPlayerExp();
  summary["baseLevel"] = view.GetBaseLevel();

  nlohmann::ordered_json monsters = nlohmann::ordered_json::array();
  for (const auto& monster : profile.ArrayMonster) {
    if (!monster) continue;
    nlohmann::ordered_json entry;
    entry["name"] = monster->name;
    entry["level"] = monster->level;
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const auto& item : monster->EquippedItem) {
      if (item) items.push_back(item->ItemName);
    }
    entry["items"] = std::move(items);
    entry["maxHP"] = monster->GetMaxHP();
    entry["attack"] = monster->GetAttack();
    entry["luck"] = monster->GetLuck();
    monsters.push_back(std::move(entry));
  }
  summary["monsters"] = std::move(monsters);

  nlohmann::ordered_json inventory = nlohmann::ordered_json::array();
  for (const auto& item : profile.ArrayInventory) {
    if (item) inventory.push_back(item->ItemName);
  }
  summary["inventory"] = std::move(inventory);

  nlohmann::ordered_json deck = nlohmann::ordered_json::array();
  if (const DeckBattle* active = view.GetActiveDeckBattle()) {
    for (const std::string& name : active->ArrayMonsterName) deck.push_back(name);
  }
  summary["deck"] = std::move(deck);
  summary["keys"] = profile.ArrayObjectSaved.size();

  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  for (const auto& event : profile.ArrayGameEvent) {
    if (event) events.push_back(event->EventName);
  }
  summary["events"] = std::move(events);
  return summary;
}

void RunShow(const ProfileOptions& options, SimContext& context) {
  const std::string dir = DirectoryText(options.dataDir);
  DataDirScope scope(dir);
  const std::string path = ProfilePath(dir);
  ReadResult read = ReadProfile(path);
  if (!ReportRead(read, path, "show", context)) return;
  // The profile as the game holds it after loading: kinds' constants
  // restored, the castle, library and decks built from it. Not started, so
  // nothing is written.
  BossManager view(dir);
  view.playerDatabase.LoadPlayerDatabase(std::move(read.profile));
  view.BuildDecksCastleLibrary();
  context.out << Summary(view).dump(2) << "\n";
}

void RunCheck(const ProfileOptions& options, SimContext& context) {
  const std::string dir = DirectoryText(options.dataDir);
  const std::string path = ProfilePath(dir);
  ReadResult read = ReadProfile(path);
  if (!ReportRead(read, path, "check", context)) return;
  context.out << path << ": readable (" << read.profile.ArrayObjectSaved.size() << " keys, "
              << read.profile.ArrayMonster.size() << " monsters, " << read.profile.ArrayInventory.size()
              << " items, " << read.profile.ArrayGameEvent.size() << " events)\n";
}

void RunResave(const ProfileOptions& options, SimContext& context) {
  const std::string dir = DirectoryText(options.dataDir);
  DataDirScope scope(dir);
  const std::string path = ProfilePath(dir);
  // The game's start-up would move an unreadable file aside and start over;
  // a support command leaves such a file exactly as it is.
  ReadResult read = ReadProfile(path);
  if (!ReportRead(read, path, "resave", context)) return;

  if (BossManager::sharedBossManager != nullptr) {
    context.Fail("profile resave: a game manager is already running in this process");
    return;
  }
  BossManager game(dir);
  if (!game.Start() || game.loadReport.source != ProfileLoadReport::Source::MainFile) {
    context.Fail("profile resave: the game's start-up did not load " + path, kExitUnreadable);
    return;
  }
  if (!game.DelayedSaveGame()) {
    context.Fail("profile resave: writing " + path + " failed; the previous file is unchanged", kExitUnreadable);
    return;
  }
  context.out << path << ": resaved (" << game.playerDatabase.ArrayObjectSaved.size() << " keys, "
              << game.playerDatabase.ArrayMonster.size() << " monsters)\n";
}

}  // namespace

void AddProfileCommands(CLI::App& app, SimContext& context) {
  CLI::App* profile = app.add_subcommand("profile", "Show, check or rewrite a player's profile");
  profile->require_subcommand(1);

  struct Entry {
    const char* name;
    const char* help;
    void (*run)(const ProfileOptions&, SimContext&);
  };
  const Entry entries[] = {
      {"show", "Print a JSON summary of the profile (read only)", RunShow},
      {"check", "Read the profile without changing it: exit 0 readable, 1 not, 3 no file", RunCheck},
      {"resave", "Load the profile as the game starts and write it back through the game's save", RunResave},
  };
  for (const Entry& entry : entries) {
    auto options = std::make_shared<ProfileOptions>();
    CLI::App* command = profile->add_subcommand(entry.name, entry.help);
    command->add_option("--data-dir", options->dataDir, "Directory holding \"Hollowmere_0\" and the preference file")
        ->required();
    command->callback([options, run = entry.run, &context] { run(*options, context); });
  }
}
