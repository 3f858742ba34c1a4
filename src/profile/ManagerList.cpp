/*
 * Holds one table that says, for each start-up slot, how its manager is made: by a factory that
 * returns an owned object, or by an installer that works on a node. The table fills itself with
 * defaults on first use, the bind functions replace single slots, and the getters read them. A
 * bind must therefore come before the lookup that should see it.
 */
#include "profile/ManagerList.h"

#include "platform/Log.h"
#include "platform/Node.h"
#include "profile/DataDailyManager.h"
#include "ui/LanguageManager.h"
#include "ui/TweenManager.h"

#include <array>

namespace {

constexpr size_t kSlotCount = std::size(kManagerStartOrder);

struct Binding {
  ManagerFactory factory;
  NodeManagerInstaller installer;
};
using BindingTable = std::array<Binding, kSlotCount>;

// The localisation tables live as long as the game manager.
class LanguageManagerHolder : public GameManagerComponent {
 public:
  LanguageManager manager;
};

// The managers that exist below the layers that bind their own.
void BindDefaults(BindingTable& bindings) {
  bindings[static_cast<size_t>(ManagerSlot::Tween)].installer = [](Node& node) { node.GetOrAdd<TweenManager>(); };
  bindings[static_cast<size_t>(ManagerSlot::Localisation)].factory = [] {
    return std::make_unique<LanguageManagerHolder>();
  };
  bindings[static_cast<size_t>(ManagerSlot::Time)].factory = [] { return std::make_unique<TimeManager>(); };
  bindings[static_cast<size_t>(ManagerSlot::DailyReset)].factory = [] { return std::make_unique<DataDailyManager>(); };
}

BindingTable& Bindings() {
  // Built on the first call, so code that binds during static initialisation finds the defaults
  // already in place and its own binding is not overwritten by them.
  static BindingTable bindings = [] {
    BindingTable table;
    BindDefaults(table);
    return table;
  }();
  return bindings;
}

size_t IndexOf(ManagerSlot slot) {
  auto index = static_cast<size_t>(slot);
  // A value outside the table falls back to slot 0, which keeps every array access in bounds.
  return index < kSlotCount ? index : 0;
}

// The table lists every slot once, in the enumeration's order; the index
// of a slot is its position in the start-up order.
constexpr bool TableMatchesSlots() {
  for (size_t i = 0; i < kSlotCount; ++i) {
    if (static_cast<size_t>(kManagerStartOrder[i].slot) != i) return false;
  }
  return true;
}
// IndexOf uses the enumeration value directly as the array position, so two swapped rows would
// pair a slot with another's information; this stops the build instead.
static_assert(TableMatchesSlots(), "kManagerStartOrder must list the slots in their enumeration order");

}  // namespace

void BindManager(ManagerSlot slot, ManagerFactory factory) {
  Binding& binding = Bindings()[IndexOf(slot)];
  binding.factory = std::move(factory);
  // Clearing the other kind leaves a slot with at most one way to be made; a factory bound to
  // Tween, for example, replaces its default installer.
  binding.installer = nullptr;
}

void BindNodeManager(ManagerSlot slot, NodeManagerInstaller installer) {
  Binding& binding = Bindings()[IndexOf(slot)];
  binding.installer = std::move(installer);
  binding.factory = nullptr;
}

const ManagerFactory& GetManagerFactory(ManagerSlot slot) { return Bindings()[IndexOf(slot)].factory; }

const NodeManagerInstaller& GetNodeManagerInstaller(ManagerSlot slot) { return Bindings()[IndexOf(slot)].installer; }

void ResetManagerBindings() {
  BindingTable& bindings = Bindings();
  // Emptied first because BindDefaults sets only one field of a few slots; other bindings would
  // otherwise survive the reset.
  for (Binding& binding : bindings) binding = Binding{};
  BindDefaults(bindings);
}

const ManagerSlotInfo& GetManagerSlotInfo(ManagerSlot slot) { return kManagerStartOrder[IndexOf(slot)]; }

thread_local TimeManager* TimeManager::sharedTimeManager = nullptr;

TimeManager::TimeManager() {
  if (sharedTimeManager == nullptr) sharedTimeManager = this;
}

TimeManager::~TimeManager() {
  // Only the instance that holds the pointer clears it, so destroying a second one leaves the
  // first in charge.
  if (sharedTimeManager == this) sharedTimeManager = nullptr;
}
