#pragma once
// Many headless battles at once, one per thread. Every thread has its own
// engine, scheduler, random source, game manager and battle (the game's
// shared instances are per thread), so a battle's outcome depends only on
// its own options, never on which thread ran it or what ran before.
#include "battle/BattleHarness.h"

#include <cstddef>
#include <functional>
#include <ostream>
#include <vector>

namespace sim {

// The settings every simulated battle starts from on the thread it runs
// on: a preference store in memory only (the player's own file is neither
// read nor written) holding English as the language, so battles and their
// traces read the same on every machine.
void PrepareBattleThread();

// The game's process-wide tables that fill themselves on first use (kinds,
// stages, abilities, unit makers, manager bindings), filled before any
// battle thread starts so the threads only read them.
void PrepareBattleProcess();

// Called from the calling thread with the number of finished battles.
using BatchProgress = std::function<void(size_t done, size_t total)>;

struct BatchBattle {
  BattleOptions options;
  // Where the battle's trace goes (JSON lines), if anywhere.
  std::ostream* trace = nullptr;
};

// Runs every battle on `jobs` threads (at least one; never more than there
// are battles), never on the calling thread. Results come back in the order
// of `battles`.
std::vector<BattleResult> RunBattleBatch(const std::vector<BatchBattle>& battles, int jobs,
                                         const BatchProgress& progress = {});

// One battle on the calling thread (already prepared), its trace written
// to `trace` when given.
BattleResult RunOneBattle(const BattleOptions& options, std::ostream* trace);

}  // namespace sim
