/*
 * Runs headless battles on a pool of worker threads and returns their results in the order given.
 * The process-wide tables are filled first; then each worker prepares its own thread and claims
 * battles through a shared atomic index until none is left. A counter guarded by a mutex tells the
 * waiting caller how many are done, and the caller reports the progress itself.
 */
#include "app/sim/BattleBatch.h"

#include "app/sim/StageList.h"
#include "app/sim/TraceWriter.h"
#include "battle/BattleServices.h"
#include "battle/abilities/Abilities.h"
#include "battle/bosses/BossUnits.h"
#include "campaign/StageManager.h"
#include "campaign/StageRegistry.h"
#include "platform/Prefs.h"
#include "profile/ManagerList.h"
#include "rules/Item.h"
#include "rules/MonsterRoster.h"
#include "ui/LanguageManager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace sim {

void PrepareBattleThread() {
  Prefs::Open("");
  Prefs::SetInt(LanguageManager::kPrefsKey, static_cast<int>(EnumLanguage::English));
}

void PrepareBattleProcess() {
  MonsterRegistry();
  ItemRegistry();
  StageRegistry();
  CampaignStages();
  EnsureAbilitiesRegistered();
  RegisterBossUnits();
  // What the harness would bind on its first battle.
  if (!GetManagerFactory(ManagerSlot::Stage) && !GetNodeManagerInstaller(ManagerSlot::Stage)) BindStageManager();
}

BattleResult RunOneBattle(const BattleOptions& options, std::ostream* trace) {
  if (!trace) return RunHeadlessBattle(options);
  BattleHarness harness(options);
  TraceWriter writer(*trace, harness);
  BattleServices& services = BattleServices::Current();
  IBattleTrace* previous = services.trace;
  services.trace = &writer;
  BattleResult result = harness.Run();
  // What the scene does while it is taken down is no longer the battle.
  writer.Close();
  // The writer lives in this stack frame, so the thread's services must stop pointing at it before
  // the function returns.
  services.trace = previous;
  return result;
}

std::vector<BattleResult> RunBattleBatch(const std::vector<BatchBattle>& battles, int jobs,
                                         const BatchProgress& progress) {
  std::vector<BattleResult> results(battles.size());
  if (battles.empty()) return results;
  PrepareBattleProcess();
  // 8 jobs for 3 battles start 3 threads, and 0 or fewer start one. The early return above keeps
  // the upper bound at 1 or more.
  const size_t threads = std::clamp<size_t>(static_cast<size_t>(std::max(jobs, 1)), 1, battles.size());

  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable changed;
  size_t done = 0;  // guarded by mutex

  auto work = [&] {
    PrepareBattleThread();
    // The atomic increment hands out each index once, so workers write to separate result slots
    // without the lock.
    for (size_t index = next++; index < battles.size(); index = next++) {
      results[index] = RunOneBattle(battles[index].options, battles[index].trace);
      std::lock_guard lock(mutex);
      ++done;
      changed.notify_one();
    }
  };

  std::vector<std::thread> pool;
  pool.reserve(threads);
  for (size_t i = 0; i < threads; ++i) pool.emplace_back(work);
  size_t shown = 0;
  {
    std::unique_lock lock(mutex);
    while (done < battles.size()) {
      changed.wait_for(lock, std::chrono::milliseconds(100));
      if (progress && done != shown) {
        shown = done;
        // Released during the callback, so that slow output does not hold up workers that want to
        // count a battle.
        lock.unlock();
        progress(shown, battles.size());
        lock.lock();
      }
    }
  }
  for (std::thread& thread : pool) thread.join();
  // The last battles may finish while the callback runs unlocked; the loop then ends without
  // having shown the total.
  if (progress && shown != battles.size()) progress(battles.size(), battles.size());
  return results;
}

}  // namespace sim
