#include "battle/PrefabItemDrop.h"

#include "battle/BattleServices.h"
#include "battle/EngineBattle.h"
#include "platform/Node.h"
#include "ui/ExtensionMethod.h"
#include "ui/LanguageManager.h"
#include "ui/TweenManager.h"

#include <string>

namespace {
constexpr float kPopInTime = 0.4f;
}  // namespace

void PrefabItemDrop::Ctr() {
  Node* node = GetNode();
  if (!node) return;
  node->SetActive(true);
  node->SetLocalScale(0.0f);
  if (TweenManager::SharedTweenManager) {
    ExtensionMethod::ScaleTo(node, 1.0f, kPopInTime);
  } else {
    // No tween engine running (a bare test scene): show it at full size.
    node->SetLocalScale(1.0f);
  }
}

void PrefabItemDrop::PickUp() {
  Node* node = GetNode();
  if (!node || !node->ActiveInHierarchy()) return;
  if (ItemDropType == 0) {
    std::string text = std::to_string(ItemAmount);
    text += ' ';
    text += LanguageManager::GetString("Mana");
    Vec3 local = node->LocalPosition();
    BattleServices::Overlay().SpawnDamageNumber(text, local.x, local.y, local.z, EnumTextType::Mana);
    // A drop tapped after the battle ended still pays out.
    if (EngineBattle* engine = EngineBattle::SharedEngineBattle) engine->GainMana(static_cast<float>(ItemAmount));
    BattleServices::Particles().Create("ParticlePickMana", node->Position());
    BattleServices::Sound().playAudio("PickupMana");
  }
  node->SetActive(false);  // back to the pool
}

bool PrefabItemDrop::OnPointerDown(const PointerEvent& /*event*/) {
  PickUp();
  return true;
}
