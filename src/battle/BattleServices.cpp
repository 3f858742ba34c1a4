/*
 * Hands the battle its outward services: each accessor reads its pointer from the calling thread's
 * own table and falls back to a do-nothing object when that is null.
 */
#include "battle/BattleServices.h"

namespace {
template <typename T>
T& OrDefault(T* installed) {
  // One fallback per interface type, shared by every thread, unlike the table of pointers; it must
  // stay stateless.
  static T fallback;
  return installed ? *installed : fallback;
}
}  // namespace

const char* DamageSourceName(DamageSource source) {
  switch (source) {
    case DamageSource::Attack: return "attack";
    case DamageSource::Projectile: return "projectile";
    case DamageSource::Base: return "base";
    case DamageSource::Burn: return "burn";
    case DamageSource::Poison: return "poison";
    case DamageSource::Ability: return "ability";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "attack";
}

BattleServices& BattleServices::Current() {
  // Services installed on one thread are not seen on another, which starts with all pointers null.
  static thread_local BattleServices services;
  return services;
}
ISoundService& BattleServices::Sound() { return OrDefault(Current().sound); }
IParticleService& BattleServices::Particles() { return OrDefault(Current().particles); }
IQuestService& BattleServices::Quests() { return OrDefault(Current().quests); }
IAnalyticsService& BattleServices::Analytics() { return OrDefault(Current().analytics); }
IAdsService& BattleServices::Ads() { return OrDefault(Current().ads); }
IBattleOverlay& BattleServices::Overlay() { return OrDefault(Current().overlay); }
IBattlePopups& BattleServices::Popups() { return OrDefault(Current().popups); }
IBattleTrace& BattleServices::Trace() { return OrDefault(Current().trace); }
