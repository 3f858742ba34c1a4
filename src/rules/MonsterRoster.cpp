/*
 * Builds the table of monster kinds once, on first use, and answers lookups, creation by name and
 * hook calls from it. Rows are sorted, numbered and linked to their parents in that order, because
 * the name map, the parent links and the creators in the registry all hold pointers into the row
 * vector. Hooks live in a separate list that shares the row index, so the roster itself stays
 * constant while behaviour is attached or cleared.
 */
#include "rules/MonsterRoster.h"

#include "platform/Log.h"
#include "rules/monsters/MonsterKind.h"
#include "rules/monsters/RosterTable.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

struct RosterData {
  std::vector<MonsterKindRow> rows;
  // Points into rows, so rows must not be sorted, grown or copied once this is filled; moving the
  // whole struct keeps the vector's buffer and the pointers.
  std::map<std::string, const MonsterKindRow*, std::less<>> byClass;
};

RosterData BuildRoster() {
  RosterData data;
  data.rows = BuildMonsterRosterRows();
  // Must come before the loop below, which records each row's position and address.
  std::sort(data.rows.begin(), data.rows.end(),
            [](const MonsterKindRow& a, const MonsterKindRow& b) { return std::string_view(a.className) < b.className; });
  for (size_t i = 0; i < data.rows.size(); ++i) {
    MonsterKindRow& row = data.rows[i];
    row.index = static_cast<int>(i);
    // On a duplicate name the map keeps the row met first; the other stays in rows with its own
    // index, but no name lookup finds it.
    if (!data.byClass.emplace(row.className, &row).second) Log::Warn("monster kind '{}' is listed twice", row.className);
  }
  // A second pass, since a parent may sort after its child and the map has to be complete before
  // names are resolved.
  for (MonsterKindRow& row : data.rows) {
    if (*row.parentClass == '\0') continue;
    auto found = data.byClass.find(std::string_view(row.parentClass));
    if (found == data.byClass.end()) {
      Log::Warn("monster kind '{}' derives from unknown kind '{}'", row.className, row.parentClass);
      continue;
    }
    row.parent = found->second;
  }
  return data;
}

const RosterData& Roster() {
  static const RosterData data = BuildRoster();
  return data;
}

// Hooks by row index; the battle fills them in.
struct KindHooks {
  AbilityTriggerHook abilityTrigger;
  ParticleOnSpawnHook particleOnSpawn;
};

std::vector<KindHooks>& Hooks() {
  // Sized once and never grown, so a pointer to a stored hook stays valid, though setting or
  // clearing that hook changes what it points to.
  static std::vector<KindHooks> hooks(Roster().rows.size());
  return hooks;
}

// The hooks of a row of the roster; nothing for a row from elsewhere (a
// test's own kind).
KindHooks* HooksOf(const MonsterKindRow* row) {
  const auto& rows = Roster().rows;
  // std::less orders even pointers from unrelated arrays, which the built-in < does not guarantee.
  std::less<const MonsterKindRow*> before;
  if (rows.empty() || before(row, rows.data()) || !before(row, rows.data() + rows.size())) return nullptr;
  return &Hooks()[row->index];
}

void RegisterKinds(ClassRegistry<_Monster>& registry) {
  for (const MonsterKindRow& row : Roster().rows) {
    // The creator keeps this pointer, which is good for as long as the static roster lives.
    const MonsterKindRow* kind = &row;
    registry.Register(row.className, [kind] { return std::make_unique<MonsterKind>(*kind); });
  }
}

}  // namespace

std::span<const MonsterKindRow> MonsterRoster() { return Roster().rows; }

const MonsterKindRow* FindMonsterKind(std::string_view className) {
  const auto& byClass = Roster().byClass;
  auto found = byClass.find(RemoveWhitespaceText(className));
  return found == byClass.end() ? nullptr : found->second;
}

ClassRegistry<_Monster>& MonsterRegistry() {
  static ClassRegistry<_Monster> registry = [] {
    ClassRegistry<_Monster> filled("monster");
    RegisterKinds(filled);
    return filled;
  }();
  return registry;
}

std::unique_ptr<_Monster> CreateMonster(std::string_view name) { return MonsterRegistry().Create(name); }

bool SetAbilityTriggerHook(std::string_view className, AbilityTriggerHook hook) {
  const MonsterKindRow* kind = FindMonsterKind(className);
  if (kind == nullptr) {
    Log::Debug("no monster kind '{}' to give an ability hook", className);
    return false;
  }
  Hooks()[kind->index].abilityTrigger = std::move(hook);
  return true;
}

bool SetParticleOnSpawnHook(std::string_view className, ParticleOnSpawnHook hook) {
  const MonsterKindRow* kind = FindMonsterKind(className);
  if (kind == nullptr) {
    Log::Debug("no monster kind '{}' to give a spawn effect hook", className);
    return false;
  }
  Hooks()[kind->index].particleOnSpawn = std::move(hook);
  return true;
}

void ClearMonsterHooks() {
  for (KindHooks& hooks : Hooks()) hooks = KindHooks{};
}

const AbilityTriggerHook* FindAbilityTriggerHook(const MonsterKindRow& kind) {
  // Starts at the kind itself, so its own hook wins over an ancestor's; an empty hook is passed
  // over like a missing one.
  for (const MonsterKindRow* row = &kind; row != nullptr; row = row->parent) {
    KindHooks* hooks = HooksOf(row);
    if (hooks != nullptr && hooks->abilityTrigger) return &hooks->abilityTrigger;
  }
  return nullptr;
}

const ParticleOnSpawnHook* FindParticleOnSpawnHook(const MonsterKindRow& kind) {
  for (const MonsterKindRow* row = &kind; row != nullptr; row = row->parent) {
    KindHooks* hooks = HooksOf(row);
    if (hooks != nullptr && hooks->particleOnSpawn) return &hooks->particleOnSpawn;
  }
  return nullptr;
}
