#pragma once
// The platform's play services: sign-in, achievements, the stars leaderboard
// and the saved-games store that keeps the profile's cloud copy. The game
// reaches them only through this interface; each platform binds it to its
// service, tests use a recording fake. Every operation degrades silently
// when the player is not signed in.
#include <string>

class PlayServices {
 public:
  virtual ~PlayServices() = default;

  virtual void AuthenticateGPGS() = 0;
  virtual void LoginSocialPlatform() = 0;
  virtual bool isPlayerHasLogin() const = 0;

  virtual void achievementUnlock(const std::string& identifier) = 0;
  virtual void achievementIncrement(const std::string& identifier) = 0;
  virtual void leaderboardSubmit(const std::string& identifier, long long score) = 0;
  virtual void ShowAchievementBoard() = 0;
  virtual void ShowLeaderboard() = 0;
  virtual void ShowLeaderboard(const std::string& identifier) = 0;

  // Cloud write: opens (or creates) the saved game of that name and commits
  // the current profile into it, with "PlayTime" as its played time.
  virtual void OpenSavedGame(const std::string& name) = 0;
  // Cloud load: the service's chooser; a picked copy replaces the profile.
  virtual void ShowCloudSaveUI() = 0;
};

// The play services of this run; set and cleared by their owner, may be null.
extern thread_local PlayServices* sharedPlayServices;
