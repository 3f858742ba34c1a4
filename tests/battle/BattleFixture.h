#pragma once
// A whole battle scene for engine-level tests: recording stand-ins for the
// services the battle reports to (popups, advertisements, analytics,
// quests, sound, the trace), installed for the test's lifetime, and a
// BattleHarness without a player that builds the scene on a fresh profile.
#include "battle/BattleHarness.h"
#include "battle/BattleServices.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabMonsterBattle.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace battle_test {

struct RecordingPopups : IBattlePopups {
  std::vector<std::string> calls;
  void ShowWin() override { calls.push_back("win"); }
  void ShowLose() override { calls.push_back("lose"); }
  void ShowPause() override { calls.push_back("pause"); }
  void ShowBattleTips(std::string_view key) override { calls.push_back("tip " + std::string(key)); }
  void ShowElementTutorial() override { calls.emplace_back("element tutorial"); }
  void LoadScene(std::string_view name) override { calls.push_back("load " + std::string(name)); }
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }
};

struct RecordingAds : IAdsService {
  std::vector<std::string> interstitials;
  void ShowInterstitialAds(std::string_view placement, std::function<void()> onDone) override {
    interstitials.emplace_back(placement);
    if (onDone) onDone();
  }
};

struct RecordingAnalytics : IAnalyticsService {
  struct Event {
    std::string name;
    Parameters parameters;
  };
  std::vector<Event> events;
  std::vector<std::string> social;
  void CustomEvent(std::string_view name, const Parameters& parameters) override {
    events.push_back({std::string(name), parameters});
  }
  void SocialStageEvent(std::string_view name, std::string_view stage, int timeLeft) override {
    social.push_back(std::string(name) + " " + std::string(stage) + " " + std::to_string(timeLeft));
  }
};

struct RecordingQuests : IQuestService {
  struct Step {
    enumQuestObjective objective;
    int number;
    std::string options;
  };
  std::vector<Step> steps;
  void IncrementQuestProgress(enumQuestObjective objective, int number, std::string_view options) override {
    steps.push_back({objective, number, std::string(options)});
  }
  int Total(enumQuestObjective objective) const {
    int n = 0;
    for (const auto& s : steps) n += s.objective == objective ? s.number : 0;
    return n;
  }
};

struct RecordingSound : ISoundService {
  std::vector<std::string> audio;
  std::vector<std::string> music;
  void playAudio(std::string_view name, float, float, float) override { audio.emplace_back(name); }
  void playMusic(std::string_view path) override { music.emplace_back(path); }
};

struct RecordingTrace : IBattleTrace {
  std::vector<int> mana;
  std::vector<const PrefabMonsterBattle*> spawns;
  std::vector<const PrefabMonsterBattle*> summons;
  int dangers = 0;
  std::vector<int> winners;
  void OnMana(int value) override { mana.push_back(value); }
  void OnSpawn(const PrefabMonsterBattle& unit) override { spawns.push_back(&unit); }
  void OnSummon(const PrefabMonsterBattle& unit) override { summons.push_back(&unit); }
  void OnDanger() override { ++dangers; }
  void OnGameOver(int winner, int) override { winners.push_back(winner); }
};

// Puts the recorders in place and the previous services back afterwards.
struct RecordingServices {
  RecordingPopups popups;
  RecordingAds ads;
  RecordingAnalytics analytics;
  RecordingQuests quests;
  RecordingSound sound;
  RecordingTrace trace;
  BattleServices saved;

  RecordingServices() : saved(BattleServices::Current()) {
    BattleServices& current = BattleServices::Current();
    current.popups = &popups;
    current.ads = &ads;
    current.analytics = &analytics;
    current.quests = &quests;
    current.sound = &sound;
    current.trace = &trace;
  }
  ~RecordingServices() { BattleServices::Current() = saved; }
};

class BattleFixture : public ::testing::Test {
 protected:
  // Builds the battle scene of `stage` on a fresh profile with `deck` (the
  // profile's own Fire Dragon when empty); nobody plays. Without the
  // overlays and result popups unless the test asks for them, so the calls
  // the engine makes reach the recorders.
  void StartBattle(const std::string& stage = "1-1", std::vector<DeckEntry> deck = {}, uint64_t seed = 7) {
    BattleOptions options;
    options.stage = stage;
    options.deck = std::move(deck);
    options.seed = seed;
    options.policy = BattlePolicy::None;
    options.overlays = withOverlays;
    options.resultPopups = withResultPopups;
    harness = std::make_unique<BattleHarness>(options);
    ASSERT_TRUE(harness->SetUp()) << harness->Result().error;
  }

  EngineBattle& Battle() { return *harness->Battle(); }
  HeadlessRunner& Runner() { return harness->Runner(); }
  void RunSeconds(float seconds) { harness->Step(static_cast<int>(std::lround(seconds * 30))); }
  // Past the first second: the battle plays.
  void StartPlaying() {
    RunSeconds(1.0f);
    if (!Battle().IsPlaying) harness->Step(1);
    ASSERT_TRUE(Battle().IsPlaying);
  }
  // Frames until cond holds, at most maxSeconds; true when it held.
  bool RunUntil(const std::function<bool()>& cond, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 30) + 1; ++i) {
      if (cond()) return true;
      harness->Step(1);
    }
    return cond();
  }
  double Now() { return harness->GetEngine().time.RunningTime(); }

  bool withOverlays = false;
  bool withResultPopups = false;
  RecordingServices services;  // outlives the harness
  std::unique_ptr<BattleHarness> harness;
};

}  // namespace battle_test
