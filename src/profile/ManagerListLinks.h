#pragma once
// What the game manager asks of managers and scenes that live in layers above
// it. Each of them fills its link in BossManager::links when it is created
// or starts, and clears it when it goes; while a link is empty the game
// manager skips that call (with a debug line) and goes on.
#include "rules/Enums.h"

#include <string>

// The stage list's stars (the campaign's StageManager).
class IStageProgress {
 public:
  virtual ~IStageProgress() = default;
  // Stars of every stage in the list.
  virtual int GetStarTotal() const = 0;
  // Stars of the stages of one dungeon (1 to 3).
  virtual int GetStarTotal(int dungeonRank) const = 0;
};

// Daily-quest progress (QuestManager).
class IQuestProgress {
 public:
  virtual ~IQuestProgress() = default;
  virtual void AddProgress(enumQuestObjective objective, int amount) = 0;
};

// Named analytics events (AnalyticManager).
class IAnalyticsEvents {
 public:
  virtual ~IAnalyticsEvents() = default;
  virtual void SendAnalyticsEvent(const std::string& name) = 0;
};

// The full-energy reminder (NotificationManager).
class IEnergyNotification {
 public:
  virtual ~IEnergyNotification() = default;
  virtual void CreateNotificationEnergy() = 0;
};

// The music channel (SoundManager).
class IMusicVolume {
 public:
  virtual ~IMusicVolume() = default;
  virtual void SetMusicVolume(float volume) = 0;
};

// The main menu, while its scene is loaded (EngineMainMenu).
class IMainMenuLink {
 public:
  virtual ~IMainMenuLink() = default;
  // Refreshes the red badges of the menu's buttons.
  virtual void CheckNotifMainMenu() = 0;
  // Shows the level-up popup.
  virtual void ShowLevelUpPopup() = 0;
};

// The fade over the screen that covers a scene change (the tween engine).
class ISceneFade {
 public:
  virtual ~ISceneFade() = default;
  // Plays the fade-in on the game manager's display object over `seconds`.
  virtual void FadeIn(float seconds) = 0;
};

struct ManagerLinks {
  IStageProgress* stageProgress = nullptr;
  IQuestProgress* questProgress = nullptr;
  IAnalyticsEvents* analytics = nullptr;
  IEnergyNotification* notifications = nullptr;
  IMusicVolume* music = nullptr;
  IMainMenuLink* mainMenu = nullptr;
  ISceneFade* sceneFade = nullptr;
};
