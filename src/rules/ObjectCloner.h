#pragma once
// Deep copies of saved records, made the way the profile file would carry
// them: what is saved comes across, what is not comes back at zero. A
// cloned monster therefore has level, identity and worn items (themselves
// copied) but no statistics until the caller runs ResetVariable; the battle,
// the level-up preview and bought or rewarded monsters all do so.
//
// Only records that can be saved can be cloned; anything else fails to
// compile with "The type must be serializable.".
#include "rules/Item.h"
#include "rules/Monster.h"

#include <memory>
#include <type_traits>

class ObjectCloner {
 public:
  // A copy of the monster with its unsaved statistics at zero; nothing for
  // no source.
  static std::unique_ptr<_Monster> CloneMonster(const _Monster* source);
  // A copy of the item (every field of an item is saved); nothing for no
  // source.
  static std::unique_ptr<_Item> CloneItem(const _Item* source);

  template <typename T>
  static std::unique_ptr<T> Clone(const T* source) {
    if constexpr (std::is_base_of_v<_Monster, T>) {
      return std::unique_ptr<T>(static_cast<T*>(CloneMonster(source).release()));
    } else if constexpr (std::is_base_of_v<_Item, T>) {
      return std::unique_ptr<T>(static_cast<T*>(CloneItem(source).release()));
    } else {
      static_assert(kNotSerializable<T>, "The type must be serializable.");
      return nullptr;
    }
  }

  template <typename T>
  static std::unique_ptr<T> Clone(const std::unique_ptr<T>& source) {
    return Clone(static_cast<const T*>(source.get()));
  }

 private:
  template <typename>
  static constexpr bool kNotSerializable = false;
};
