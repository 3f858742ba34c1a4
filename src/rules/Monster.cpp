/*
 * Works out a monster's effective statistics and manages the items it wears. The getters combine
 * the kind's base values with sums over EquippedItem on every call, so a changed item shows at
 * once; hit points, attack, luck and the ability number also grow with each level above 1.
 * Equipment changes pass an item taken off to the host and ask the host to save. The host pointer
 * may be null, and both paths allow for that.
 */
#include "rules/Monster.h"

#include "platform/Log.h"
#include "platform/Registry.h"
#include "rules/Evolution.h"
#include "rules/Item.h"
#include "ui/LanguageManager.h"

#include <cmath>
#include <limits>

// Each thread has its own pointer, so a host set on one thread is not seen by another, where it
// starts as null.
thread_local MonsterHost* MonsterHost::sharedMonsterHost = nullptr;

namespace {

// Truncation toward zero that stays defined for values no int can hold.
int Truncate(float value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

// The constructor and destructor are defined here, where Item.h is included, because destroying
// owned items needs the complete _Item type.
_Monster::_Monster() = default;
_Monster::~_Monster() = default;

// Written out by hand because the worn items have a single owner and must be cloned. A field added
// to the class has to be added to this list as well, or copies will start with its default value.
// Empty item entries are not carried over.
_Monster::_Monster(const _Monster& other)
    : name(other.name),
      prefabName(other.prefabName),
      cost(other.cost),
      ThisRarity(other.ThisRarity),
      element(other.element),
      ArrayTags(other.ArrayTags),
      level(other.level),
      ability(other.ability),
      hp(other.hp),
      atk(other.atk),
      luck(other.luck),
      growthhp(other.growthhp),
      growthatk(other.growthatk),
      growthluck(other.growthluck),
      aspd(other.aspd),
      move(other.move),
      range(other.range),
      cooldown(other.cooldown),
      abilityNumber(other.abilityNumber),
      abilityGrowth(other.abilityGrowth),
      sfxAttack(other.sfxAttack),
      sfxAttackImpact(other.sfxAttackImpact),
      PrefabScale(other.PrefabScale),
      OffsetAttackImpact(other.OffsetAttackImpact),
      OffsetDelaySpawn(other.OffsetDelaySpawn) {
  EquippedItem.reserve(other.EquippedItem.size());
  for (const auto& item : other.EquippedItem) {
    if (item) EquippedItem.push_back(item->Clone());
  }
}

void _Monster::Ctr() {
  level = 1;
  // Derived from the name once, so the name must be set before this call: "Fire Dragon" gives
  // "FireDragon", which GetIcon puts into its path.
  prefabName = RemoveWhitespaceText(name);
  ResetVariable();
}

std::string _Monster::GetName() const { return LanguageManager::GetString(name); }

std::string _Monster::GetBaseMonsterOriginalName() const { return std::string(GetBaseMonsterName(name)); }

std::string _Monster::GetDesc() const {
  return ReplaceAll(LanguageManager::GetString(ability), "xxx", std::to_string(GetAbilityNumber()));
}

std::string _Monster::GetIcon() const { return "MonsterIcon/" + prefabName; }

// A scale below 0.5, 0 included, is replaced by 1, so 0.5 is the smallest scale that takes effect.
float _Monster::GetPrefabScale() const { return PrefabScale < 0.5f ? 1.0f : PrefabScale; }

void _Monster::CopySavedData(_Monster& what) {
  // Without this return, copying a monster onto itself would end in the clear below and lose its
  // items.
  if (&what == this) return;
  level = what.level;
  // The items change owner instead of being cloned, so `what` is left wearing nothing.
  EquippedItem = std::move(what.EquippedItem);
  what.EquippedItem.clear();
}

// --- effective statistics ---

float _Monster::SumItemStatsFloat(EnumItemStats what) const {
  float sum = 0;
  for (const auto& item : EquippedItem) {
    if (item) sum += item->TemplateGetterFloat(what);
  }
  return sum;
}

int _Monster::SumItemStatsInt(EnumItemStats what) const {
  int sum = 0;
  for (const auto& item : EquippedItem) {
    if (item) sum += item->TemplateGetter(what);
  }
  return sum;
}

int _Monster::GetCost() const { return cost + SumItemStatsInt(EnumItemStats::Cost); }

int _Monster::GetMaxHP() const {
  return Truncate(hp + growthhp * static_cast<float>(level - 1) + SumItemStatsFloat(EnumItemStats::HP));
}

int _Monster::GetAttack() const {
  // Truncated once at the end, so fractions from growth and items add up first: atk 2 with
  // growthatk 0.4 at level 3 and an item of +2 is 4.8, returned as 4. GetMaxHP and GetLuck work
  // the same way.
  return Truncate(atk + growthatk * static_cast<float>(level - 1) + SumItemStatsFloat(EnumItemStats::Attack));
}

int _Monster::GetLuck() const {
  return Truncate(luck + growthluck * static_cast<float>(level - 1) + SumItemStatsFloat(EnumItemStats::Luck));
}

// With aspd 2 and items worth +20 the result is 2 + 2 * -0.1 = 1.8. At +200 it reaches 0, and
// beyond that it turns negative, which a caller that divides by it must expect.
float _Monster::GetAspd() const {
  // An item's Aspd is a percentage: +20 shortens the interval by 10 %.
  return aspd + aspd * (SumItemStatsFloat(EnumItemStats::Aspd) * -0.5f / 100.0f);
}

float _Monster::GetMove() const {
  if (move == 0) return 0;  // immobile kinds stay immobile whatever they wear
  return move + SumItemStatsFloat(EnumItemStats::Move);
}

float _Monster::GetRange() const {
  if (range < 2) return range;  // melee kinds gain nothing from range items
  float bonus = 0;
  for (const auto& item : EquippedItem) {
    // The item's GetRange already joins Range and RangePlus, so both kinds count here.
    if (item) bonus += item->GetRange();
  }
  return range + bonus;
}

float _Monster::GetCooldown() const { return cooldown + SumItemStatsFloat(EnumItemStats::Cooldown); }

int _Monster::GetAbilityNumber() const {
  // The two parts are truncated separately: abilityGrowth 0.5 at level 4 gives 1 and abilityNumber
  // 2.5 gives 2, so the result is 3, although the plain sum would be 4.
  return Truncate(abilityGrowth * static_cast<float>(level - 1)) + Truncate(abilityNumber);
}

int _Monster::GetTotalPower() const {
  const int attack = GetAttack();
  const float interval = GetAspd();
  int attackPower = 0;
  if (attack > 0) {
    // An interval of 0 or less would divide by zero; such a monster gets no
    // attack share rather than an undefined one.
    if (interval > 0) {
      // The quotient is truncated before it is multiplied: attack 5 at interval 2 gives 5 * 2 =
      // 10. With level 1, move 1, 20 hit points, luck 3 and one element, the total is 1 + 10 + 5 +
      // 46 + 10 = 72.
      attackPower = 5 * Truncate(static_cast<float>(attack) / interval);
    } else {
      Log::Debug("{} has attack interval {}; its attack adds nothing to its total power", name, interval);
    }
  }
  return level + attackPower + 5 * Truncate(GetMove()) + 2 * (GetMaxHP() + GetLuck()) +
         10 * static_cast<int>(element.size());
}

// --- tags ---

void _Monster::addTag(EnumTag whattag) {
  // A tag added twice through here is stored once, so a single RemoveTag clears it.
  if (!HasTag(whattag)) ArrayTags.push_back(whattag);
}

bool _Monster::HasTag(EnumTag what) const {
  for (EnumTag tag : ArrayTags) {
    if (tag == what) return true;
  }
  return false;
}

void _Monster::RemoveTag(EnumTag whattag) {
  for (auto it = ArrayTags.begin(); it != ArrayTags.end(); ++it) {
    if (*it == whattag) {
      // erase invalidates the iterator, so the loop must not go on after it.
      ArrayTags.erase(it);
      return;
    }
  }
}

// --- equipment ---

void _Monster::RequestSave() {
  if (MonsterHost* host = MonsterHost::sharedMonsterHost) {
    host->SaveGame();
  } else {
    Log::Debug("monster equipment changed with no profile to save it");
  }
}

std::unique_ptr<_Item> _Monster::AddEquipItem(std::unique_ptr<_Item> whatItem, int slot) {
  if (!whatItem) {
    Log::Debug("{}: no item to wear in slot {}", name, slot);
    return nullptr;
  }
  // The slot is emptied before the new item goes in; the other way round, RemoveItem would find
  // the new item first. With a host the old item goes to the host, and without one the caller
  // receives it.
  std::unique_ptr<_Item> displaced = RemoveItem(slot);
  whatItem->ItemSlot = slot;
  EquippedItem.push_back(std::move(whatItem));
  // Asked for after push_back, so that the new item is part of what is saved.
  RequestSave();
  return displaced;
}

std::unique_ptr<_Item> _Monster::RemoveItem(int slot) {
  std::unique_ptr<_Item> removed;
  // Searched from the back, as in GetItemInSlot, so both pick the same item if two share a slot.
  for (auto it = EquippedItem.rbegin(); it != EquippedItem.rend(); ++it) {
    if (*it && (*it)->ItemSlot == slot) {
      removed = std::move(*it);
      // A reverse iterator's base() points one past its element, so it is advanced once more to
      // make base() name the element itself.
      EquippedItem.erase(std::next(it).base());
      break;
    }
  }
  if (removed) {
    if (MonsterHost* host = MonsterHost::sharedMonsterHost) {
      host->AddItem(std::move(removed));
    } else {
      Log::Debug("{}: item taken off slot {} with no inventory to take it", name, slot);
    }
  }
  // Comes after the host has taken the item, and also runs when the slot was empty.
  RequestSave();
  return removed;
}

_Item* _Monster::GetItemInSlot(int slot) const {
  for (auto it = EquippedItem.rbegin(); it != EquippedItem.rend(); ++it) {
    // The pointer is only lent: the monster still owns the item, so it must not be deleted or kept
    // past the item's removal.
    if (*it && (*it)->ItemSlot == slot) return it->get();
  }
  return nullptr;
}

// --- ability hooks ---

void _Monster::AbilityTrigger(Damageable*, std::string_view) {}

// Does nothing, like AbilityTrigger above; the parameters are unnamed because they are unused.
void _Monster::ParticleOnSpawn(Damageable*) {}
