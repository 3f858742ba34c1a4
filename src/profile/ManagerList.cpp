#include "profile/ManagerList.h"

#include "platform/Log.h"
#include "profile/DataDailyManager.h"

#include <array>

namespace {

constexpr size_t kSlotCount = std::size(kManagerStartOrder);

using BindingTable = std::array<ManagerFactory, kSlotCount>;

// Only this folder's managers: the others are bound by their own layers.
void BindThisFolder(BindingTable& bindings) {
  bindings[static_cast<size_t>(ManagerSlot::Time)] = [] { return std::make_unique<TimeManager>(); };
  bindings[static_cast<size_t>(ManagerSlot::DailyReset)] = [] { return std::make_unique<DataDailyManager>(); };
}

BindingTable& Bindings() {
  static BindingTable bindings = [] {
    BindingTable table;
    BindThisFolder(table);
    return table;
  }();
  return bindings;
}

size_t IndexOf(ManagerSlot slot) {
  auto index = static_cast<size_t>(slot);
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
static_assert(TableMatchesSlots(), "kManagerStartOrder must list the slots in their enumeration order");

}  // namespace

void BindManager(ManagerSlot slot, ManagerFactory factory) { Bindings()[IndexOf(slot)] = std::move(factory); }

const ManagerFactory& GetManagerFactory(ManagerSlot slot) { return Bindings()[IndexOf(slot)]; }

void ResetManagerBindings() {
  BindingTable& bindings = Bindings();
  for (auto& factory : bindings) factory = nullptr;
  BindThisFolder(bindings);
}

const ManagerSlotInfo& GetManagerSlotInfo(ManagerSlot slot) { return kManagerStartOrder[IndexOf(slot)]; }

TimeManager* TimeManager::sharedTimeManager = nullptr;

TimeManager::TimeManager() {
  if (sharedTimeManager == nullptr) sharedTimeManager = this;
}

TimeManager::~TimeManager() {
  if (sharedTimeManager == this) sharedTimeManager = nullptr;
}
