#pragma once
// Everything the battle reports outward goes through these interfaces:
// sounds, particle effects, daily quests, analytics and social events, the
// advertisement broker, the overlays over the lane (numbers and health bars),
// the result popups, and the battle trace the simulator writes. Each has a
// do-nothing default, so a battle runs headless with none installed; the
// game installs the real managers and tests install recording fakes.
//
// Set them through BattleServices::Current() (a plain struct of pointers);
// null members mean "the default".
#include "platform/Math.h"
#include "rules/Enums.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Node;
class Damageable;
class PrefabMonsterBattle;

class ISoundService {
 public:
  virtual ~ISoundService() = default;
  virtual void playAudio(std::string_view /*name*/, float /*volume*/ = 1, float /*minPitch*/ = 1,
                         float /*maxPitch*/ = 1) {}
  virtual void PlayAudioDelayed(std::string_view /*name*/, float /*seconds*/) {}
  virtual void playMusic(std::string_view /*path*/) {}
};

// Particle effects by name. Create returns the effect's node (pooled) or
// nothing; callers must accept nothing.
class IParticleService {
 public:
  virtual ~IParticleService() = default;
  virtual Node* Create(std::string_view /*name*/, Vec3 /*worldPosition*/) { return nullptr; }
  // A new unpooled effect the caller parents and keeps (an effect that
  // follows its owner).
  virtual Node* CreateFresh(std::string_view /*name*/) { return nullptr; }
  virtual void CreateDelayed(std::string_view /*name*/, Vec3 /*worldPosition*/, float /*seconds*/) {}
};

class IQuestService {
 public:
  virtual ~IQuestService() = default;
  virtual void IncrementQuestProgress(enumQuestObjective /*objective*/, int /*number*/, std::string_view /*options*/) {}
};

class IAnalyticsService {
 public:
  virtual ~IAnalyticsService() = default;
  using Parameters = std::vector<std::pair<std::string, std::string>>;
  virtual void CustomEvent(std::string_view /*name*/, const Parameters& /*parameters*/) {}
  // The social platform's app event of a finished stage.
  virtual void SocialStageEvent(std::string_view /*name*/, std::string_view /*stage*/, int /*timeLeft*/) {}
  virtual void AttributionEvent(std::string_view /*name*/) {}
};

class IAdsService {
 public:
  virtual ~IAdsService() = default;
  // Shows an interstitial; calls onDone when it has finished, or at once
  // when none can be shown.
  virtual void ShowInterstitialAds(std::string_view /*placement*/, std::function<void()> onDone) {
    if (onDone) onDone();
  }
  virtual bool IsRewardedAdsAvailable() const { return false; }
  virtual void ShowRewardedAds(std::string_view /*placement*/) {}
};

// Kinds of floating number over the lane.
enum class EnumTextType : int { Damage = 0, Heal = 1, Mana = 2, Miss = 3, DamageWeakness = 4, Poison = 5 };

class BarMonsterHP;

// The world-space overlay: numbers and health bars.
class IBattleOverlay {
 public:
  virtual ~IBattleOverlay() = default;
  virtual void SpawnDamageNumber(std::string_view /*what*/, float /*x*/, float /*y*/, float /*z*/,
                                 EnumTextType /*type*/) {}
  // A bar for this combatant, or nothing.
  virtual BarMonsterHP* CreateMonsterHP(Damageable& /*what*/) { return nullptr; }
  virtual void RefreshBar(BarMonsterHP* /*bar*/) {}
  virtual void HideBar(BarMonsterHP* /*bar*/) {}
  virtual void ToggleCanvasWorld(bool /*state*/, std::string_view /*caller*/) {}
};

// The popups the battle opens.
class IBattlePopups {
 public:
  virtual ~IBattlePopups() = default;
  virtual void ShowWin() {}
  virtual void ShowLose() {}
  // The battle's pause button.
  virtual void ShowPause() {}
  virtual void ShowBattleTips(std::string_view /*key*/) {}
  virtual void ShowElementTutorial() {}
  // Scene change through the loading overlay.
  virtual void LoadScene(std::string_view /*sceneName*/) {}
};

// Where a damage figure came from (the trace's "source").
enum class DamageSource : int { Attack, Projectile, Base, Burn, Poison, Ability };
const char* DamageSourceName(DamageSource source);

// The record of a battle, event by event (the simulator's --trace).
class IBattleTrace {
 public:
  virtual ~IBattleTrace() = default;
  virtual void OnSummon(const PrefabMonsterBattle& /*unit*/) {}
  virtual void OnSpawn(const PrefabMonsterBattle& /*unit*/) {}
  struct Hit {
    DamageSource source = DamageSource::Attack;
    const Damageable* attacker = nullptr;  // may be null (a tick's source)
    const Damageable* defender = nullptr;
    int damage = 0;  // applied after defences; 0 for a miss
    int raw = 0;     // before defences
    std::string_view tags;
    bool miss = false;
    int hpBefore = 0;
    int hpAfter = 0;
  };
  virtual void OnHit(const Hit& /*hit*/) {}
  virtual void OnHeal(const Damageable& /*target*/, int /*amount*/) {}
  virtual void OnBuff(const Damageable& /*target*/, std::string_view /*kind*/, float /*amount*/) {}
  virtual void OnDeath(const Damageable& /*unit*/) {}
  virtual void OnDrop(const Damageable& /*unit*/, std::string_view /*kind*/) {}
  virtual void OnMana(int /*value*/) {}
  virtual void OnDanger() {}
  virtual void OnGameOver(int /*winnerSide*/, int /*castleHP*/) {}
};

struct BattleServices {
  ISoundService* sound = nullptr;
  IParticleService* particles = nullptr;
  IQuestService* quests = nullptr;
  IAnalyticsService* analytics = nullptr;
  IAdsService* ads = nullptr;
  IBattleOverlay* overlay = nullptr;
  IBattlePopups* popups = nullptr;
  IBattleTrace* trace = nullptr;

  // The installed services (defaults for null members).
  static BattleServices& Current();
  static ISoundService& Sound();
  static IParticleService& Particles();
  static IQuestService& Quests();
  static IAnalyticsService& Analytics();
  static IAdsService& Ads();
  static IBattleOverlay& Overlay();
  static IBattlePopups& Popups();
  static IBattleTrace& Trace();
};
