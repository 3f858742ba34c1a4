// pebblekin-sim run and sweep: repeatable output, the event trace, the
// sweep's files, argument errors and fighting with a saved profile.
#include "SimRun.h"
#include "platform/AtomicFile.h"
#include "profile/PlayerDatabase.h"
#include "profile/ProfileFile.h"
#include "profile/SaveGame.h"
#include "rules/Item.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. A failed read is
// therefore recorded and the test goes on with whatever text holds.
std::string Slurp(const std::string& path) {
  std::string text;
  EXPECT_EQ(AtomicFile::Read(path, text, 1 << 26), AtomicFile::ReadStatus::Ok) << path;
  return text;
}

// A final line break adds no empty entry, so "a\nb\n" gives two lines. The row counts below depend
// on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Six monsters with items that poison, dodge, regenerate, heal allies on
// death, gain attack and survive a lethal blow, so a battle shows most of
// what the trace records.
const std::string kDeck =
    "Fire Dragon:6[Deadly Plant+Evasive Boots],Frostcone:6[Regeneration Ring],Ghost:6[Healing Orb],"
    "Scorpio:6[Warrior Sword],Bee:6[Aegis Shield],Fangs:6[Critical Mallet]";

// Plays one battle twice with the same arguments except for the trace path, then compares standard
// output and trace byte for byte. Standard output must therefore not mention where the trace was
// written.
TEST(BattleCommandTest, TheSameBattleTwiceGivesTheSameBytes) {
  TempDir dir;
  const std::string first = dir.Path() + "first.jsonl";
  const std::string second = dir.Path() + "second.jsonl";
  SimRun a = Sim({"run", "--stage", "2-24", "--deck", kDeck, "--seed", "7", "--trace", first});
  SimRun b = Sim({"run", "--stage", "2-24", "--deck", kDeck, "--seed", "7", "--trace", second});
  ASSERT_EQ(a.code, 0) << a.err;
  ASSERT_EQ(b.code, 0) << b.err;
  EXPECT_EQ(a.out, b.out);
  const std::string trace = Slurp(first);
  // Guards the comparison below: two empty or cut-off traces would also be equal.
  EXPECT_GT(Lines(trace).size(), 100u);
  EXPECT_EQ(trace, Slurp(second));

  // Another seed is another battle.
  const std::string other = dir.Path() + "other.jsonl";
  ASSERT_EQ(Sim({"run", "--stage", "2-24", "--deck", kDeck, "--seed", "8", "--trace", other}).code, 0);
  // Without this check, a simulator that ignored its seed would still pass the repeat checks
  // above.
  EXPECT_NE(Slurp(other), trace);

  SimRun json1 = Sim({"run", "--stage", "1-7", "--seed", "3", "--json"});
  SimRun json2 = Sim({"run", "--stage", "1-7", "--seed", "3", "--json"});
  ASSERT_EQ(json1.code, 0) << json1.err;
  EXPECT_EQ(json1.out, json2.out);
  Json outcome = Json::parse(json1.out);
  for (const char* key : {"stage", "seed", "result", "stars", "time", "castleHP", "spawned", "kills", "frames"}) {
    EXPECT_TRUE(outcome.contains(key)) << key << " in " << json1.out;
  }
  EXPECT_EQ(outcome["stage"], "1-7");
  EXPECT_EQ(outcome["seed"], 3);
}

// Runs the same sweep with one job and with four. Battles that finish in a different order on
// several threads must still be written in the same order, since standard output and both files
// are compared whole.
TEST(BattleCommandTest, SweepGivesTheSameFilesOnOneThreadAndOnFour) {
  TempDir dir;
  std::map<int, SimRun> runs;
  for (int jobs : {1, 4}) {
    // The job count becomes the file name, giving 1.json and 1.csv beside 4.json and 4.csv, so the
    // second sweep cannot overwrite the first one's files.
    const std::string prefix = dir.Path() + std::to_string(jobs);
    runs[jobs] = Sim({"sweep", "--stages", "1-4:1-8", "--seeds", "1..3", "--jobs", std::to_string(jobs), "--json",
                      prefix + ".json", "--csv", prefix + ".csv"});
    ASSERT_EQ(runs[jobs].code, 0) << runs[jobs].err;
    // The wall time goes to stderr, never into what must repeat.
    EXPECT_NE(runs[jobs].err.find("battles per second"), std::string::npos) << runs[jobs].err;
  }
  EXPECT_EQ(runs[1].out, runs[4].out);
  const std::string json = Slurp(dir.Path() + "1.json");
  const std::string csv = Slurp(dir.Path() + "1.csv");
  EXPECT_EQ(json, Slurp(dir.Path() + "4.json"));
  EXPECT_EQ(csv, Slurp(dir.Path() + "4.csv"));

  // Five stages x three seeds, stage by stage in campaign order.
  Json sweep = Json::parse(json);
  // These are ASSERTs because the loops below index 15 battles and 5 stages; with fewer entries
  // they would read past the end.
  ASSERT_EQ(sweep["battles"].size(), 15u);
  ASSERT_EQ(sweep["stages"].size(), 5u);
  const std::vector<std::string> stages = {"1-4", "1-5", "1-6", "1-7", "1-8"};
  for (size_t i = 0; i < 15; ++i) {
    const Json& battle = sweep["battles"][i];
    // Three seeds in a row share a stage: battle 7 has 7 / 3 = 2, which is "1-6", and seed 7 % 3 +
    // 1 = 2.
    EXPECT_EQ(battle["stage"], stages[i / 3]);
    EXPECT_EQ(battle["seed"], i % 3 + 1);
    EXPECT_TRUE(battle["result"] == "win" || battle["result"] == "lose" || battle["result"] == "timeout") << battle;
  }
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(sweep["stages"][i]["stage"], stages[i]);
  EXPECT_EQ(Lines(csv).size(), 16u);  // a header and one line per battle

  // A swept battle is the battle `run` plays with the same stage and seed.
  SimRun one = Sim({"run", "--stage", "1-6", "--seed", "2", "--json"});
  ASSERT_EQ(one.code, 0) << one.err;
  Json alone = Json::parse(one.out);
  // Index 7 is stage "1-6" with seed 2, the pair just run alone. Changing the stage or seed range
  // of the sweep moves it.
  const Json& swept = sweep["battles"][7];
  // Walks the swept battle's members only, so `run` may print more than a sweep records. A member
  // that `run` lacks reads as null and shows up as a difference.
  for (const auto& [key, value] : swept.items()) EXPECT_EQ(alone[key], value) << key;
}

// Each case holds one bad argument. The command must exit with 2, print nothing on standard output
// and write a single line on standard error that quotes the offending part.
TEST(BattleCommandTest, WrongArgumentsAreNamedOnOneLineWithStatusTwo) {
  struct Case {
    // Needs at least three entries, because the failure message reads the first three.
    std::vector<std::string> args;
    // The quotes belong to the search text, so '0' is found only as a quoted value and not as a
    // digit elsewhere in the message. For a deck it is the faulty piece alone, such as 'Glorp' out
    // of "Breeze:4,Glorp".
    std::string named;
  };
  const std::vector<Case> cases = {
      {{"run", "--stage", "4-1"}, "'4-1'"},
      {{"run", "--stage", "1-41"}, "'1-41'"},
      {{"sweep", "--stages", "1-1:9-9"}, "'9-9'"},
      {{"sweep", "--stages", "2-1:1-5"}, "'2-1:1-5'"},
      {{"run", "--deck", "Fire Dargon:5"}, "'Fire Dargon'"},
      {{"sweep", "--deck", "Breeze:4,Glorp"}, "'Glorp'"},
      {{"run", "--deck", "Breeze:0"}, "'0'"},
      {{"run", "--deck", "Breeze:high"}, "'high'"},
      {{"run", "--deck", "Breeze:4[Wooden Spoon]"}, "'Wooden Spoon'"},
      {{"run", "--castle", "11"}, "'11'"},
      {{"run", "--player-level", "0"}, "'0'"},
      {{"run", "--policy", "clever"}, "'clever'"},
      {{"run", "--seed", "x1"}, "'x1'"},
      {{"sweep", "--seeds", "10..1"}, "'10..1'"},
      {{"sweep", "--seeds", "1..b"}, "'1..b'"},
      {{"run", "--max-seconds", "-5"}, "'-5'"},
  };
  for (const Case& c : cases) {
    SimRun run = Sim(c.args);
    const std::string shown = c.args[0] + " " + c.args[1] + " " + c.args[2];
    EXPECT_EQ(run.code, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << shown << ": " << run.err;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << shown << ": " << run.err;
  }
}

// The members every event of a kind carries, after "t" and "event".
const std::map<std::string, std::vector<std::string>>& FieldsByKind() {
  // Built once and returned by reference, so the find and end calls in CheckTrace work on the same
  // map and their iterators can be compared.
  static const std::map<std::string, std::vector<std::string>> fields = {
      {"summon", {"uid", "name", "level", "side", "items", "x", "z"}},
      {"spawn", {"uid", "name", "level", "side", "items", "x", "z"}},
      {"hit", {"source", "attacker", "defender", "damage", "raw", "tags", "miss", "hpBefore", "hpAfter"}},
      {"heal", {"uid", "amount"}},
      {"buff", {"kind", "amount", "uid"}},
      {"death", {"uid"}},
      {"drop", {"kind", "uid"}},
      {"mana", {"value"}},
      {"danger", {}},
      {"gameover", {"winner", "castleHP"}},
  };
  return fields;
}

// Checks the description of one fighter inside a hit event. A failed ASSERT leaves only this
// helper, and the caller carries on with the rest of the line.
void ExpectCombatant(const Json& who, const std::string& line) {
  ASSERT_TRUE(who.is_object()) << line;
  EXPECT_TRUE(who["uid"].is_number_integer()) << line;
  // The type is tested first because get<std::string> throws on a value that is not a string.
  EXPECT_TRUE(who["name"].is_string() && !who["name"].get<std::string>().empty()) << line;
  EXPECT_TRUE(who["level"].is_number_integer()) << line;
  EXPECT_TRUE(who["side"] == 0 || who["side"] == 1) << line;
  EXPECT_TRUE(who["elements"].is_array()) << line;
  EXPECT_TRUE(who["base"].is_boolean()) << line;
}

// What one battle's trace must agree with: its own events with each other
// and with the outcome `run --json` prints.
struct TraceSeen {
  // Filled across all the stages checked, so no single battle has to show every kind of event.
  std::set<std::string> kinds;
  std::set<std::string> sources;
  // Set by the first missed hit and never cleared.
  bool miss = false;
};

// Plays one stage, reads its trace line by line while keeping tallies, and compares those with the
// printed outcome at the end. A failed ASSERT ends this stage only; the calling loop goes on to
// the next. What was seen is added to the caller's record.
void CheckTrace(const std::string& stage, TraceSeen& seen) {
  TempDir dir;
  const std::string path = dir.Path() + "trace.jsonl";
  SimRun run = Sim({"run", "--stage", stage, "--deck", kDeck, "--json", "--trace", path});
  ASSERT_EQ(run.code, 0) << run.err;
  Json outcome = Json::parse(run.out);

  double lastT = 0;
  int spawned[2] = {0, 0};
  int summons = 0, dangers = 0, gameovers = 0;
  std::set<int> killed;  // uids whose last hit left them at 0
  // Uids that had a death event. Kept apart from killed and compared after the loop, so the order
  // of a lethal hit and its death event does not matter.
  std::set<int> dead;
  for (const std::string& line : Lines(Slurp(path))) {
    Json event = Json::parse(line);  // throws (and fails the test) on a bad line
    ASSERT_TRUE(event.is_object()) << line;
    auto it = event.begin();
    // Member order can be checked because Json is ordered_json, which keeps the order of the text;
    // plain nlohmann::json would sort the keys.
    ASSERT_EQ(it.key(), "t") << line;
    ASSERT_EQ((++it).key(), "event") << line;
    const double t = event["t"];
    // Events may share a time but may not go back. The small allowance in the next check absorbs
    // rounding against the outcome's time.
    EXPECT_GE(t, lastT) << line;
    EXPECT_LE(t, outcome["time"].get<double>() + 1e-9) << line;
    lastT = t;

    const std::string kind = event["event"];
    auto fields = FieldsByKind().find(kind);
    ASSERT_NE(fields, FieldsByKind().end()) << line;
    // The 2 stands for "t" and "event". An exact count together with the contains checks rules out
    // extra members: a death has one field of its own, so three in all.
    EXPECT_EQ(event.size(), fields->second.size() + 2) << line;
    for (const std::string& field : fields->second) EXPECT_TRUE(event.contains(field)) << field << " in " << line;
    seen.kinds.insert(kind);

    if (kind == "spawn" || kind == "summon") {
      EXPECT_TRUE(event["items"].is_array()) << line;
      EXPECT_GE(event["level"].get<int>(), 1) << line;
      // The side is the index: 0 counts for the player and 1 for the enemy, as compared with the
      // outcome after the loop. Summons have their own tally and are not added here.
      if (kind == "spawn") ++spawned[event["side"].get<int>()];
      if (kind == "summon") {
        EXPECT_EQ(event["side"], 0) << line;
        ++summons;
      }
    } else if (kind == "hit") {
      const std::string source = event["source"];
      seen.sources.insert(source);
      ExpectCombatant(event["defender"], line);
      // Only a tick of a burn or a poison comes from nobody in particular.
      if (event["attacker"].is_null()) {
        EXPECT_TRUE(source == "burn" || source == "poison") << line;
      } else {
        ExpectCombatant(event["attacker"], line);
        // Holds both ways: a hit with source "base" must come from a base, and a base may not deal
        // damage under another source.
        EXPECT_EQ(source == "base", event["attacker"]["base"].get<bool>()) << line;
        if (source == "base") {
          EXPECT_NE(event["attacker"]["side"], event["defender"]["side"]) << line;
        }
      }
      const int before = event["hpBefore"], after = event["hpAfter"], damage = event["damage"];
      if (event["miss"].get<bool>()) {
        seen.miss = true;
        EXPECT_EQ(damage, 0) << line;
        EXPECT_EQ(after, before) << line;
      } else {
        // With 30 before and 45 damage, 0 and 1 are both accepted after the hit. With 30 before
        // and 10 damage only 20 is.
        EXPECT_GE(damage, 0) << line;
        // A lethal blow a shield survives leaves 1.
        EXPECT_TRUE(after == std::max(0, before - damage) || (after == 1 && before - damage <= 0)) << line;
      }
      if (after == 0) killed.insert(event["defender"]["uid"].get<int>());
    } else if (kind == "death") {
      // The insert reports false for a uid already in the set, which is how a second death of the
      // same fighter is caught.
      EXPECT_TRUE(dead.insert(event["uid"].get<int>()).second) << "a second death: " << line;
    } else if (kind == "mana") {
      EXPECT_GE(event["value"].get<int>(), 0) << line;
    } else if (kind == "danger") {
      ++dangers;
    } else if (kind == "gameover") {
      ++gameovers;
      EXPECT_EQ(event["castleHP"], outcome["castleHP"]) << line;
      // The winner is a side number, so a win maps to 0. A battle that timed out should not get
      // this far, since the count after the loop allows it no gameover event.
      EXPECT_EQ(event["winner"], outcome["result"] == "win" ? 0 : 1) << line;
    }
  }
  EXPECT_LE(dangers, 1) << stage;
  EXPECT_EQ(gameovers, outcome["result"] == "timeout" ? 0 : 1) << stage;
  EXPECT_EQ(spawned[0], outcome["spawned"]["player"]) << stage;
  EXPECT_EQ(spawned[1], outcome["spawned"]["enemy"]) << stage;
  EXPECT_EQ(summons, outcome["summons"]) << stage;
  // Everything a hit brought to zero died once.
  for (int uid : killed) EXPECT_TRUE(dead.count(uid)) << stage << ": uid " << uid << " never died";
}

TEST(BattleCommandTest, TraceLinesCarryTheirFieldsAndAgreeWithTheOutcome) {
  TraceSeen seen;
  // Abilities' damage (2-24), danger time (2-25), heals (3-25).
  for (const char* stage : {"2-24", "2-25", "3-25"}) {
    // Adds the stage name to any failure reported from inside CheckTrace, whose messages often
    // show just the trace line.
    SCOPED_TRACE(stage);
    CheckTrace(stage, seen);
  }
  std::set<std::string> allKinds;
  for (const auto& [kind, fields] : FieldsByKind()) allKinds.insert(kind);
  // Equality means that each listed kind occurred in at least one of the three battles. A kind
  // added to FieldsByKind needs a stage here that produces it.
  EXPECT_EQ(seen.kinds, allKinds);
  // Works both ways too: a new damage source fails here until it is listed, and a listed one must
  // still turn up.
  EXPECT_EQ(seen.sources, (std::set<std::string>{"attack", "projectile", "base", "burn", "poison", "ability"}));
  EXPECT_TRUE(seen.miss);
}

// Saves a small profile, fights with it, and then describes the same fight by command-line
// options. Equal output shows that deck, levels, item, castle and player level all came from the
// profile.
TEST(BattleCommandTest, DataDirFightsWithTheProfilesDeckLevelsAndItems) {
  TempDir dir;
  {
    constexpr auto kProgress = enumCategory::PlayerProgress;
    PlayerDatabase db;
    db.SetSaveObject("PlayerLevel", 3, kProgress);
    db.SetSaveObject("PlayerBaseLevel", 4, kProgress);
    db.SetSaveObject("BattleDeck", R"([{"ArrayMonsterName":["Ghost","Breeze"],"IsActive":true}])", kProgress);
    // Level and item are set before the monster is moved into the database, because the local
    // pointer no longer owns it afterwards.
    auto ghost = CreateMonster("Ghost");
    ghost->level = 7;
    auto sword = CreateItem("Broadsword");
    sword->ItemSlot = 0;
    ghost->EquippedItem.push_back(std::move(sword));
    db.ArrayMonster.push_back(std::move(ghost));
    auto breeze = CreateMonster("Breeze");
    breeze->level = 3;
    db.ArrayMonster.push_back(std::move(breeze));
    db.ArrayMonster.push_back(CreateMonster("Fire Dragon"));  // owned, not in the deck
    ASSERT_TRUE(SaveLoad::SaveGame(db, dir.Path() + ProfileSaver::FileName(0)));
  }
  // Taken before the run, so the comparison near the end can show any change to the saved file.
  const std::string profileBefore = Slurp(dir.Path() + ProfileSaver::FileName(0));

  const std::string path = dir.Path() + "trace.jsonl";
  SimRun fromProfile = Sim({"run", "--stage", "1-9", "--data-dir", dir.Path(), "--json", "--trace", path});
  ASSERT_EQ(fromProfile.code, 0) << fromProfile.err;
  // A set, because a monster may be summoned more than once in a battle.
  std::set<std::string> summoned;
  for (const std::string& line : Lines(Slurp(path))) {
    Json event = Json::parse(line);
    if (event["event"] != "summon") continue;
    const std::string name = event["name"];
    summoned.insert(name);
    if (name == "Ghost") {
      EXPECT_EQ(event["level"], 7) << line;
      EXPECT_EQ(event["items"], Json::parse(R"(["Broadsword"])")) << line;
    } else {
      // Any name other than Ghost has to be Breeze, so summoning the owned Fire Dragon, which is
      // outside the deck, fails here.
      EXPECT_EQ(name, "Breeze") << line;
      EXPECT_EQ(event["level"], 3) << line;
    }
  }
  EXPECT_EQ(summoned, (std::set<std::string>{"Breeze", "Ghost"}));
  // The saved PlayerBaseLevel of 4 must give the same castle health as --castle 4.
  EXPECT_EQ(Json::parse(fromProfile.out)["castleMaxHP"],
            Json::parse(Sim({"run", "--stage", "1-9", "--castle", "4", "--json"}).out)["castleMaxHP"]);
  // The profile is read from a copy and left as it was.
  EXPECT_EQ(Slurp(dir.Path() + ProfileSaver::FileName(0)), profileBefore);

  // The same battle written out as a deck.
  SimRun fromDeck = Sim({"run", "--stage", "1-9", "--deck", "Ghost:7[Broadsword],Breeze:3", "--castle", "4",
                         "--player-level", "3", "--json"});
  ASSERT_EQ(fromDeck.code, 0) << fromDeck.err;
  // Neither run names a seed, so this also needs the default seed to be the same each time.
  EXPECT_EQ(fromDeck.out, fromProfile.out);
}

}  // namespace
