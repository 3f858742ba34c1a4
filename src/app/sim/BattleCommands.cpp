/*
 * Turns the text arguments of two subcommands into battle options, runs the battles and formats
 * the outcomes. ReadBattleArguments checks what both share and may fill a ProfileCopy, which stays
 * in the caller's frame because the battles read its directory. Both commands then go through
 * RunBattleBatch, one of them with a single battle. Bad arguments and unwritable files end a
 * command through SimContext, while a failed battle inside a sweep is counted and only affects the
 * exit code at the end. Results go to context.out, progress and timing to context.err.
 */
#include "app/sim/BattleBatch.h"
#include "app/sim/DeckSpec.h"
#include "app/sim/SimCommands.h"
#include "app/sim/StageList.h"
#include "platform/AtomicFile.h"
#include "profile/PlayerDatabase.h"
#include "profile/ProfileFile.h"
#include "profile/SaveGame.h"
#include "rules/Tuning.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// run and sweep: headless battles for stage design and balance work.
//   run    one battle; prints its outcome (text, or one JSON object with
//          --json) and writes its event trace with --trace FILE
//   sweep  stages x seeds for one deck and policy on parallel threads; a
//          table per stage, the battles as JSON and CSV files
// The same arguments give the same output byte for byte, whatever --jobs
// says; the sweep's wall time and speed go to stderr with its progress bar.
namespace {

using Json = nlohmann::ordered_json;

constexpr int kMaxJobs = 256;
// One day of game time, 86400 seconds; the limit itself is still accepted.
constexpr float kMaxSecondsLimit = 24 * 3600;
// A profile is a few kilobytes; anything near this is not one.
constexpr std::size_t kMaxProfileBytes = 64u << 20;

// What run and sweep share: the player's side and the battle's limits.
struct BattleArguments {
  // Levels and the time limit stay text until ReadBattleArguments: empty can then mean "not
  // given", and a bad value can be quoted as it was typed.
  std::string deck;
  std::string castle;
  std::string playerLevel;
  std::string policy = "greedy";
  std::string maxSeconds = "600";
  std::string dataDir;
};

struct RunArguments : BattleArguments {
  std::string stage = "1-1";
  std::string seed = "1";
  std::string trace;
  bool json = false;
};

struct SweepArguments : BattleArguments {
  std::string stages = "1-1:3-30";
  std::string seeds = "1..10";
  std::string json;
  std::string csv;
  // 0 stands for one job per core, resolved in RunSweep.
  int jobs = 0;
};

// A private copy of the profile a battle reads (the player's own files are
// never touched, not even by the start-up's move-aside of an unreadable
// file), removed at the end.
class ProfileCopy {
 public:
  ProfileCopy() = default;
  // An empty name means no directory was made. The error_code overload keeps a failed removal from
  // throwing out of the destructor.
  ~ProfileCopy() {
    if (directory_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  // Two objects holding the same name would both remove the directory, the first one while the
  // other still needs it.
  ProfileCopy(const ProfileCopy&) = delete;
  ProfileCopy& operator=(const ProfileCopy&) = delete;

  // False with the reason in *error when DIR holds no readable profile.
  bool Make(const std::string& dir, std::string* error) {
    // The source is read and parsed before anything is created, so a missing or broken profile
    // leaves no directory behind.
    std::string source = (std::filesystem::path(dir) / ProfileSaver::FileName(0)).string();
    std::string text;
    switch (AtomicFile::Read(source, text, kMaxProfileBytes)) {
      case AtomicFile::ReadStatus::Missing: *error = "no profile at '" + source + "'"; return false;
      case AtomicFile::ReadStatus::TooLarge: *error = "'" + source + "' is larger than any profile"; return false;
      case AtomicFile::ReadStatus::Failed: *error = "'" + source + "' cannot be read"; return false;
      case AtomicFile::ReadStatus::Ok: break;
    }
    // Filled only to prove that the text parses; the copy below is written from the text itself,
    // so the battle reads the same content.
    PlayerDatabase profile;
    std::string reason;
    if (!SaveLoad::Deserialize(text, profile, &reason)) {
      // The failure is printed as one line, so line breaks inside the parser's reason become
      // spaces.
      for (char& c : reason) c = (c == '\n' || c == '\r') ? ' ' : c;
      *error = "'" + source + "' is not a readable profile: " + (reason.empty() ? "not a profile" : reason);
      return false;
    }
    std::error_code failed;
    std::filesystem::path base = std::filesystem::temp_directory_path(failed);
    if (failed) base = "/tmp";
    std::string pattern = (base / "pebblekin-sim-XXXXXX").string();
    // mkdtemp replaces the six X in the string's own buffer and creates that directory, so pattern
    // holds the real name afterwards.
    if (!mkdtemp(pattern.data())) {
      *error = "no temporary directory for a copy of the profile";
      return false;
    }
    // Set before the write, so that the destructor removes the directory even when the write
    // fails. The slash at the end matters because file names are simply appended.
    directory_ = pattern + "/";
    if (!AtomicFile::Write(directory_ + ProfileSaver::FileName(0), text)) {
      *error = "could not copy the profile to '" + directory_ + "'";
      return false;
    }
    return true;
  }
  const std::string& Directory() const { return directory_; }

 private:
  std::string directory_;
};

// The battle settings the arguments describe; nothing after a one-line
// failure naming the bad value.
std::optional<BattleOptions> ReadBattleArguments(const BattleArguments& arguments, const char* command,
                                                 ProfileCopy& profile, SimContext& context) {
  // Returns nullopt so that each check can report and leave in a single statement.
  auto fail = [&](const std::string& message) {
    context.Fail(std::string(command) + ": " + message);
    return std::nullopt;
  };
  BattleOptions options;
  // An argument that was not given leaves its option untouched, here and in the checks below, so
  // the profile's value or the default stays in force.
  if (!arguments.deck.empty()) {
    std::string error;
    std::optional<std::vector<DeckEntry>> deck = sim::ParseDeckSpec(arguments.deck, &error);
    if (!deck) return fail(error);
    options.deck = std::move(*deck);
  }
  if (!ParseBattlePolicy(arguments.policy, &options.policy)) {
    return fail("unknown policy '" + arguments.policy + "' (greedy, random or none)");
  }
  if (!arguments.castle.empty()) {
    std::optional<int> level = sim::ParseWholeNumber(arguments.castle, 1, Tuning::MaxLevel);
    if (!level) return fail("bad castle level '" + arguments.castle + "' (1 to " + std::to_string(Tuning::MaxLevel) + ")");
    options.castleLevel = *level;
  }
  if (!arguments.playerLevel.empty()) {
    std::optional<int> level = sim::ParseWholeNumber(arguments.playerLevel, 1, Tuning::MaxLevel);
    if (!level) {
      return fail("bad player level '" + arguments.playerLevel + "' (1 to " + std::to_string(Tuning::MaxLevel) + ")");
    }
    options.playerLevel = *level;
  }
  char* end = nullptr;
  float seconds = std::strtof(arguments.maxSeconds.c_str(), &end);
  // The number must use up the whole text: "600s" stops at the s and is refused. Writing !(seconds
  // > 0) also catches NaN, for which every comparison is false, and infinity exceeds the limit.
  if (arguments.maxSeconds.empty() || *end != '\0' || !(seconds > 0) || seconds > kMaxSecondsLimit) {
    return fail("bad battle time limit '" + arguments.maxSeconds + "' (game seconds above 0)");
  }
  options.maxSeconds = seconds;
  // Handled last, so that no directory is made when one of the other shared arguments is bad.
  if (!arguments.dataDir.empty()) {
    std::string error;
    if (!profile.Make(arguments.dataDir, &error)) return fail(error);
    options.dataDirectory = profile.Directory();
  }
  return options;
}

// Three decimals: 12.34567 becomes 12.346. JSON and CSV both use it for the battle time, so the
// two files agree.
double Rounded(double value) { return std::round(value * 1000.0) / 1000.0; }

// snprintf cuts text longer than the buffer instead of writing past it.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Index 0 is the player's side and index 1 the enemy's, as in every per-side pair of a
// BattleResult used here.
Json Sides(const int (&perSide)[2]) { return Json{{"player", perSide[0]}, {"enemy", perSide[1]}}; }

// The ordered JSON type keeps keys in the order they are inserted, so reordering these entries
// changes the output.
Json BattleJson(const std::string& stage, uint64_t seed, const BattleResult& result) {
  return Json{{"stage", stage},
              {"seed", seed},
              {"result", result.result},
              {"stars", result.stars},
              {"time", Rounded(result.battleTime)},
              {"castleHP", result.castleHP},
              {"spawned", Sides(result.spawned)},
              {"kills", Sides(result.kills)}};
}

// Invalid UTF-8 is written as the replacement character; the library's default handler would
// throw. An indent of -1 puts everything on one line.
std::string Dump(const Json& json, int indent = -1) {
  return json.dump(indent, ' ', false, Json::error_handler_t::replace);
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file << text;
  // Closing flushes the buffer, so the check after it also sees a write that fails only at the
  // end, for instance on a full disk.
  file.close();
  return static_cast<bool>(file);
}

// --- run ---------------------------------------------------------------------

void RunBattle(const RunArguments& arguments, SimContext& context) {
  // Declared in this frame so that the copied profile exists until the battle is over; each return
  // below then removes it.
  ProfileCopy profile;
  std::optional<BattleOptions> options = ReadBattleArguments(arguments, "run", profile, context);
  if (!options) return;
  std::optional<sim::StageName> stage = sim::FindStage(arguments.stage);
  if (!stage) return context.Fail("run: unknown stage '" + arguments.stage + "'");
  std::string error;
  std::optional<std::vector<uint64_t>> seed = sim::ParseSeedRange(arguments.seed, &error);
  // The seed parser accepts ranges as well, but a run needs exactly one: "1..3" yields three seeds
  // and is refused.
  if (!seed || seed->size() != 1) return context.Fail("run: bad seed '" + arguments.seed + "'");
  options->stage = stage->className;
  options->seed = seed->front();

  std::unique_ptr<std::ofstream> trace;
  if (!arguments.trace.empty()) {
    // Opened before the battle starts, so an unwritable path is reported without fighting it
    // first.
    trace = std::make_unique<std::ofstream>(arguments.trace, std::ios::binary | std::ios::trunc);
    if (!*trace) return context.Fail("run: cannot write the trace to '" + arguments.trace + "'", 1);
  }
  // Even a single battle goes through the batch: it runs on a worker with its own prepared
  // preferences, and the tables are filled first. The batch gets a raw pointer to the trace
  // stream, which this function keeps open until the call returns.
  std::vector<BattleResult> results = sim::RunBattleBatch({{*options, trace.get()}}, 1);
  const BattleResult& result = results.front();
  if (trace) {
    // Closed before the check, so that a failure while flushing the last events counts too.
    trace->close();
    if (!*trace) return context.Fail("run: the trace in '" + arguments.trace + "' is incomplete", 1);
  }
  if (result.result == "error") return context.Fail("run: " + result.error, 1);

  if (arguments.json) {
    Json json = BattleJson(stage->label, options->seed, result);
    json["castleMaxHP"] = result.castleMaxHP;
    json["enemyBaseHP"] = result.enemyBaseHP;
    json["summons"] = result.summons;
    json["frames"] = result.frames;
    context.out << Dump(json) << "\n";
    return;
  }
  std::ostream& out = context.out;
  out << "stage        " << stage->label << " (" << stage->className << ")\n";
  out << "seed         " << options->seed << "\n";
  out << "policy       " << BattlePolicyName(options->policy) << "\n";
  out << "result       " << result.result << "\n";
  out << "stars        " << result.stars << "\n";
  out << "castle       " << result.castleHP << " / " << result.castleMaxHP << "\n";
  out << "enemy base   " << result.enemyBaseHP << "\n";
  out << "battle time  " << Fixed(result.battleTime, 3) << " s\n";
  out << "spawned      player " << result.spawned[0] << ", enemy " << result.spawned[1] << "\n";
  out << "kills        player " << result.kills[0] << ", enemy " << result.kills[1] << "\n";
  out << "summons      " << result.summons << "\n";
  out << "frames       " << result.frames << "\n";
}

// --- sweep -------------------------------------------------------------------

struct StageSummary {
  // Holds sums and not means, so the same Add serves a single stage and the "all" row, where each
  // battle weighs the same.
  std::string stage;
  int battles = 0;
  int wins = 0;
  int losses = 0;
  int timeouts = 0;
  double stars = 0;
  double time = 0;
  double enemies = 0;

  void Add(const BattleResult& result) {
    ++battles;
    // A result that is none of these three, such as "error", still counts as a battle and so
    // lowers the win rate: 8 wins and 2 errors give 80 percent.
    wins += result.result == "win" ? 1 : 0;
    losses += result.result == "lose" ? 1 : 0;
    timeouts += result.result == "timeout" ? 1 : 0;
    stars += result.stars;
    time += result.battleTime;
    enemies += result.spawned[1];
  }
  // A summary without battles yields 0 instead of a division by zero.
  double Mean(double total) const { return battles > 0 ? total / battles : 0; }
  double WinRate() const { return battles > 0 ? static_cast<double>(wins) / battles : 0; }

  Json ToJson() const {
    return Json{{"stage", stage},
                {"battles", battles},
                {"wins", wins},
                {"losses", losses},
                {"timeouts", timeouts},
                {"winRate", Rounded(WinRate())},
                {"meanStars", Rounded(Mean(stars))},
                {"meanTime", Rounded(Mean(time))},
                {"meanEnemies", Rounded(Mean(enemies))}};
  }
  std::string Row() const {
    char text[160];
    // The column widths match the heading line printed in RunSweep; change both together.
    std::snprintf(text, sizeof text, "%-7s %7d %6s %6s %9s %8s %8d\n", stage.c_str(), battles,
                  Fixed(100 * WinRate(), 1).c_str(), Fixed(Mean(stars), 2).c_str(), Fixed(Mean(time), 1).c_str(),
                  Fixed(Mean(enemies), 1).c_str(), timeouts);
    return text;
  }
};

// One line on stderr, rewritten in place, at most once per percent (a
// thousand battles a second would otherwise flood a log with redraws).
class ProgressBar {
 public:
  explicit ProgressBar(std::ostream& err) : err_(err) {}
  void Show(size_t done, size_t total) {
    constexpr int kWidth = 30;
    const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
    // With 1000 battles, counts 10 to 19 are all 1 percent, so only the first one shown is drawn.
    // The final count is drawn regardless, because it also ends the line.
    if (percent == shownPercent_ && done != total) return;
    shownPercent_ = percent;
    int filled = total > 0 ? static_cast<int>(done * kWidth / total) : kWidth;
    // The carriage return goes back to the start of the line. As done only grows, a new line is
    // never shorter than the old one and covers it fully. 15 of 60 battles fill 15 * 30 / 60 = 7
    // of the 30 places.
    err_ << "\rsweep [" << std::string(filled, '#') << std::string(kWidth - filled, '.') << "] " << done << "/"
         << total << " battles";
    if (done == total) err_ << "\n";
    err_.flush();
  }

 private:
  std::ostream& err_;
  // No real percentage, so the first call draws even at 0 percent.
  int shownPercent_ = -1;
};

void RunSweep(const SweepArguments& arguments, SimContext& context) {
  ProfileCopy profile;
  std::optional<BattleOptions> options = ReadBattleArguments(arguments, "sweep", profile, context);
  if (!options) return;
  std::string error;
  std::optional<std::vector<sim::StageName>> stages = sim::ParseStageRange(arguments.stages, &error);
  if (!stages) return context.Fail("sweep: " + error);
  std::optional<std::vector<uint64_t>> seeds = sim::ParseSeedRange(arguments.seeds, &error);
  if (!seeds) return context.Fail("sweep: " + error);
  // The last of the argument checks; no battle starts until all of them have passed.
  if (arguments.jobs < 0 || arguments.jobs > kMaxJobs) {
    return context.Fail("sweep: bad number of jobs '" + std::to_string(arguments.jobs) + "' (1 to " +
                        std::to_string(kMaxJobs) + ", or 0 for every core)");
  }
  int jobs = arguments.jobs;
  // hardware_concurrency may return 0 when the number of cores is unknown; one job is used then.
  if (jobs == 0) jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

  std::vector<sim::BatchBattle> battles;
  battles.reserve(stages->size() * seeds->size());
  // Stages outside, seeds inside: the loop over the results below computes its index from this
  // order.
  for (const sim::StageName& stage : *stages) {
    for (uint64_t seed : *seeds) {
      // Copies the shared settings, so each battle can carry its own stage and seed; the trace
      // pointer keeps its null default.
      sim::BatchBattle battle{*options};
      battle.options.stage = stage.className;
      battle.options.seed = seed;
      battles.push_back(std::move(battle));
    }
  }

  ProgressBar bar(context.err);
  auto started = std::chrono::steady_clock::now();
  std::vector<BattleResult> results =
      sim::RunBattleBatch(battles, jobs, [&bar](size_t done, size_t total) { bar.Show(done, total); });
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  Json battleRows = Json::array();
  std::ostringstream csv;
  csv << "stage,seed,result,stars,time,castleHP,spawnedPlayer,spawnedEnemy,killsPlayer,killsEnemy,frames\n";
  std::vector<StageSummary> summaries;
  StageSummary all;
  all.stage = "all";
  int errors = 0;
  for (size_t s = 0; s < stages->size(); ++s) {
    StageSummary summary;
    summary.stage = (*stages)[s].label;
    for (size_t k = 0; k < seeds->size(); ++k) {
      // Undoes the nesting used to build the batch: with 10 seeds, stage index 2 and seed index 3
      // are battle 2 * 10 + 3 = 23.
      const BattleResult& result = results[s * seeds->size() + k];
      uint64_t seed = (*seeds)[k];
      if (result.result == "error") {
        // The sweep goes on after a failed battle, which also keeps its row in the files and its
        // place in the totals.
        ++errors;
        context.err << "pebblekin-sim: sweep: " << summary.stage << " seed " << seed << ": " << result.error << "\n";
      }
      summary.Add(result);
      all.Add(result);
      battleRows.push_back(BattleJson(summary.stage, seed, result));
      // Fixed pads what Rounded leaves, so a time of 12.3 is written as 12.300.
      csv << summary.stage << ',' << seed << ',' << result.result << ',' << result.stars << ','
          << Fixed(Rounded(result.battleTime), 3) << ',' << result.castleHP << ',' << result.spawned[0] << ','
          << result.spawned[1] << ',' << result.kills[0] << ',' << result.kills[1] << ',' << result.frames << "\n";
    }
    summaries.push_back(std::move(summary));
  }

  std::ostream& out = context.out;
  out << "stage   battles   win%  stars   time(s)  enemies timeouts\n";
  for (const StageSummary& summary : summaries) out << summary.Row();
  out << all.Row();

  // Mirrors the cap inside RunBattleBatch, so the line names the number of threads that really
  // ran.
  const size_t threads = std::min<size_t>(jobs, battles.size());
  context.err << "sweep: " << battles.size() << " battles in " << Fixed(wall, 2) << " s ("
              << Fixed(wall > 0 ? battles.size() / wall : 0, 1) << " battles per second, " << threads
              << (threads == 1 ? " thread)\n" : " threads)\n");

  // The table is already printed by now, so a file that cannot be written does not cost the
  // results on the standard output.
  if (!arguments.json.empty()) {
    Json stageRows = Json::array();
    for (const StageSummary& summary : summaries) stageRows.push_back(summary.ToJson());
    // The rows are moved into the document; battleRows must not be used after this.
    Json json{{"battles", std::move(battleRows)}, {"stages", std::move(stageRows)}};
    if (!WriteFile(arguments.json, Dump(json, 1) + "\n")) {
      return context.Fail("sweep: cannot write '" + arguments.json + "'", 1);
    }
  }
  if (!arguments.csv.empty() && !WriteFile(arguments.csv, csv.str())) {
    return context.Fail("sweep: cannot write '" + arguments.csv + "'", 1);
  }
  // Set only after the files are written, so a sweep with failed battles still leaves complete
  // output and yet reports failure.
  if (errors > 0) context.exitCode = 1;
}

// Called for both subcommands with the base part of their arguments. The parser keeps references
// to these fields, so the object has to outlive the parsing.
void AddBattleArguments(CLI::App& command, BattleArguments& arguments) {
  command.add_option("--deck", arguments.deck,
                     "Deck in summon-bar order: \"Fire Dragon:5,Breeze:4[Broadsword+Leather Armor]\" "
                     "(Name[:Level][[Item+Item...]], at most 6; default: the profile's deck, or a new "
                     "player's Fire Dragon)");
  command.add_option("--castle", arguments.castle, "The player's castle level, 1 to 10 (default: the profile's)");
  command.add_option("--player-level", arguments.playerLevel, "The player's level, 1 to 10 (default: the profile's)");
  command.add_option("--policy", arguments.policy,
                     "greedy: summon the strongest affordable ready monster; random: any of them; none: "
                     "never summon (default greedy)");
  command.add_option("--max-seconds", arguments.maxSeconds,
                     "Game seconds from the scene's creation after which the battle ends as \"timeout\" "
                     "(default 600)");
  command.add_option("--data-dir", arguments.dataDir,
                     "Fight with the deck, levels, items and castle of the profile \"Hollowmere_0\" in DIR "
                     "(read from a copy; --deck, --castle and --player-level still win)");
}

}  // namespace

void AddBattleCommands(CLI::App& app, SimContext& context) {
  // Shared ownership, because parsing happens after this function has returned: the callback's
  // captured pointer keeps the fields alive that the options write to. The context is captured by
  // reference and must outlive the parser's run.
  auto run = std::make_shared<RunArguments>();
  CLI::App* runCommand = app.add_subcommand(
      "run", "Play one headless battle and print its outcome: result, stars, castle health, battle time, units "
             "spawned per side, kills, frames");
  runCommand->add_option("--stage", run->stage, "Stage as D-N (\"2-14\") or class name (default 1-1)");
  runCommand->add_option("--seed", run->seed, "Seed of the battle's random source (default 1)");
  AddBattleArguments(*runCommand, *run);
  runCommand->add_flag("--json", run->json, "Print the outcome as one JSON object");
  runCommand->add_option("--trace", run->trace,
                         "Write every event of the battle to FILE as JSON lines (summon, spawn, hit, heal, buff, "
                         "death, drop, mana, danger, gameover; \"t\" in battle seconds)");
  runCommand->callback([run, &context] { RunBattle(*run, context); });

  auto sweep = std::make_shared<SweepArguments>();
  CLI::App* sweepCommand = app.add_subcommand(
      "sweep", "Play stages x seeds on parallel threads and print a table per stage (win rate, mean stars, mean "
               "battle time, mean enemies); progress, wall time and battles per second go to stderr");
  sweepCommand->add_option("--stages", sweep->stages,
                           "Stages in campaign order, both ends included: \"1-1:3-30\" (the default, all 100) "
                           "or one stage");
  sweepCommand->add_option("--seeds", sweep->seeds, "Seeds, both ends included: \"1..10\" (default) or one seed");
  AddBattleArguments(*sweepCommand, *sweep);
  sweepCommand->add_option("--jobs", sweep->jobs, "Battles at once, one per thread (default: every core)");
  sweepCommand->add_option("--json", sweep->json,
                           "Write {\"battles\": [...], \"stages\": [...]} to FILE");
  sweepCommand->add_option("--csv", sweep->csv, "Write one line per battle to FILE");
  sweepCommand->callback([sweep, &context] { RunSweep(*sweep, context); });
}
