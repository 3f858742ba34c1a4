/*
 * Stands in for the real play services in tests: each request is added to a public counter or
 * list, and nothing else happens. A test hands it to the code under test and then reads those
 * fields, where the lists keep call order and repeats.
 */
#pragma once
// Play services that only record what the game asked of them.
#include "platform/services/PlayServices.h"

#include <string>
#include <vector>

class FakePlayServices : public PlayServices {
 public:
  // What isPlayerHasLogin answers. A test sets it directly, as the two login calls are only
  // counted and do not change it.
  bool signedIn = true;
  int authenticateCalls = 0;
  int loginCalls = 0;
  std::vector<std::string> unlocked;
  std::vector<std::string> incremented;
  std::vector<std::pair<std::string, long long>> submitted;
  int achievementBoardShown = 0;
  std::vector<std::string> leaderboardsShown;  // "" for the all-boards screen
  std::vector<std::string> openedSaves;
  int cloudChooserShown = 0;

  void AuthenticateGPGS() override { ++authenticateCalls; }
  void LoginSocialPlatform() override { ++loginCalls; }
  bool isPlayerHasLogin() const override { return signedIn; }
  void achievementUnlock(const std::string& identifier) override { unlocked.push_back(identifier); }
  void achievementIncrement(const std::string& identifier) override { incremented.push_back(identifier); }
  void leaderboardSubmit(const std::string& identifier, long long score) override {
    submitted.emplace_back(identifier, score);
  }
  void ShowAchievementBoard() override { ++achievementBoardShown; }
  // Adds an empty string, so this call keeps its place among the named boards.
  void ShowLeaderboard() override { leaderboardsShown.emplace_back(); }
  void ShowLeaderboard(const std::string& identifier) override { leaderboardsShown.push_back(identifier); }
  void OpenSavedGame(const std::string& name) override { openedSaves.push_back(name); }
  void ShowCloudSaveUI() override { ++cloudChooserShown; }
};
