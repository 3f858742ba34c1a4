// Saving and loading a large profile: 100 monsters each wearing 4 items,
// 300 inventory items, a 100-stage record and 300 keys. A save is the whole
// write path (JSON text, temporary file, sync, backup link, rename, directory
// sync); a load is read, parse and take-over with the kinds' resets.
#include "platform/AtomicFile.h"
#include "profile/PlayerDatabase.h"
#include "profile/ProfileFile.h"
#include "rules/Item.h"
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Builds the same content on every call, with no random numbers, so that runs can be compared.
PlayerDatabase BuildLargeProfile() {
  static const char* kMonsters[] = {"FireDragon", "Bee", "QueenBee", "FlowerPot", "Angel", "Bomb", "Blaze"};
  static const char* kItems[] = {"Broadsword", "Dagger", "GoldenBow", "HasteGlove", "Bracer", "Emerald"};
  PlayerDatabase db;
  for (int i = 0; i < 300; ++i) db.SetSaveObject("ProgressKey" + std::to_string(i), i * 37, enumCategory::PlayerProgress);
  std::string stages = "[";
  for (int i = 0; i < 100; ++i) {
    // Forty stages to a dungeon: i = 0 gives Stage1_1, 39 gives Stage1_40, 40 gives Stage2_1 and
    // 99 gives Stage3_20. The comma goes before every entry but the first, and the closing bracket
    // is added when the text is stored.
    stages += std::string(i ? "," : "") + R"({"StageName":"Stage)" + std::to_string(i / 40 + 1) + "_" +
              std::to_string(i % 40 + 1) + R"(","Star":)" + std::to_string(i % 4) + R"(,"IsUnlocked":true,"IsCleared":true})";
  }
  db.SetSaveObject("StageManagerData", stages + "]", enumCategory::PlayerProgress);
  db.SetSaveObject("BattleDeck", R"([{"ArrayMonsterName":["Fire Dragon","Bee","Angel","Bomb"],"IsActive":true}])",
                   enumCategory::PlayerProgress);
  for (int i = 0; i < 100; ++i) {
    auto monster = CreateMonster(kMonsters[i % 7]);
    monster->level = 1 + i % 30;
    for (int slot = 0; slot < 4; ++slot) {
      // Four neighbouring indices modulo 5 always differ, so no monster wears the same kind twice:
      // i = 3 takes 3, 4, 0 and 1. The sixth name appears only in the inventory.
      auto item = CreateItem(kItems[(i + slot) % 5]);
      item->ItemSlot = slot;
      monster->EquippedItem.push_back(std::move(item));
    }
    db.ArrayMonster.push_back(std::move(monster));
  }
  for (int i = 0; i < 300; ++i) db.ArrayInventory.push_back(CreateItem(kItems[i % 6]));
  return db;
}

// The process id keeps runs going on at the same time apart. The directory is made again on each
// call, which matters because the benchmarks delete it when they finish. The closing slash lets
// callers append a file name directly.
std::string BenchDirectory() {
  auto dir = std::filesystem::temp_directory_path() / ("pebblekin-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir.string() + "/";
}

void BM_ProfileSave(benchmark::State& state) {
  PlayerDatabase db = BuildLargeProfile();
  std::string path = BenchDirectory() + "Hollowmere_0";
  for (auto _ : state) {
    bool ok = SaveLoad::SaveGame(db, path);
    benchmark::DoNotOptimize(ok);
  }
  // Serialized once more after the loop, so finding the size costs no measured time.
  state.counters["bytes"] = static_cast<double>(SaveLoad::Serialize(db).size());
  // Removes the whole directory, and with it whatever else the save left beside the profile.
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

// The text alone, without a file; set beside BM_ProfileSave it separates the cost of the text from
// that of the disk.
void BM_ProfileSerialize(benchmark::State& state) {
  PlayerDatabase db = BuildLargeProfile();
  for (auto _ : state) benchmark::DoNotOptimize(SaveLoad::Serialize(db));
}

void BM_ProfileLoad(benchmark::State& state) {
  PlayerDatabase db = BuildLargeProfile();
  std::string path = BenchDirectory() + "Hollowmere_0";
  // A single untimed save provides the file that every iteration reads.
  SaveLoad::SaveGame(db, path);
  for (auto _ : state) {
    // Both databases are new in each pass, so nothing carries over from the last one; destroying
    // them is part of the measured time.
    PlayerDatabase read;
    SaveLoad::LoadGame(path, read);
    PlayerDatabase live;
    live.LoadPlayerDatabase(std::move(read));
    benchmark::DoNotOptimize(live.ArrayMonster.size());
  }
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

}  // namespace

// The benchmark runs five times and only the summary figures, such as mean and deviation, are
// printed.
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProfileSerialize)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
