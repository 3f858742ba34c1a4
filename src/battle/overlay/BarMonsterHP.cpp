/*
 * Draws a combatant's remaining hit points as a scaled fill and keeps the bar over its body. Ctr
 * ties a pooled bar to a combatant, RefreshUI rescales the fill and starts the fade at zero hit
 * points, and LateUpdate moves the bar and catches deaths or departures that no refresh reported.
 * Release ends the tie and makes the node inactive, which is how CanvasWorld recognises a free
 * bar.
 */
#include "battle/overlay/BarMonsterHP.h"

#include "battle/Damageable.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "ui/ExtensionMethod.h"
#include "ui/TweenManager.h"

#include <algorithm>

namespace {

constexpr float kFadeTime = 0.3f;
constexpr float kPixelsPerUnit = 100;
// A combatant without a collision shape still gets a readable bar.
constexpr float kDefaultWidth = 100;

void SetAlpha(Node* node, float alpha) {
  if (!node) return;
  if (UIImage* image = node->Get<UIImage>()) image->color.a = alpha;
}

void SetWidth(Node* node, float width) {
  if (!node) return;
  if (RectTransform* rect = node->Get<RectTransform>()) rect->sizeDelta.x = width;
}

// Children stretched over the bar keep their place when its width changes.
void Realign(Node* node) {
  if (!node) return;
  if (RectTransform* rect = node->Get<RectTransform>()) rect->SetAnchoredPosition({0, 0});
}

}  // namespace

void BarMonsterHP::Bind() {
  if (bound) return;
  bound = true;
  Node* node = GetNode();
  if (!node) return;
  if (!bg) bg = node->FindChild("bg");
  if (!barhp) barhp = node->FindChild("barhp");
}

void BarMonsterHP::Ctr(Damageable& what, float overlayOffsetY) {
  Bind();
  Node* node = GetNode();
  if (!node) return;
  ThisObject = &what;
  fading = false;
  node->SetActive(true);
  // A reused bar may still carry an old fade, so tweens are cleared before the opacity goes back
  // to full.
  ExtensionMethod::ClearAllTween(bg);
  ExtensionMethod::ClearAllTween(barhp);
  SetAlpha(bg, 1);
  SetAlpha(barhp, 1);

  width = kDefaultWidth;
  offsetY = 0;
  if (Collider* shape = what.GetCollider()) {
    if (shape->shape == Collider::Shape::Box) {
      width = shape->size.x * kPixelsPerUnit;
      // Half the height: a box 2 high with an overlay shift of -1.5 ends at an offsetY of 1 - 1.5
      // = -0.5.
      offsetY = shape->size.y / 2;
    } else {
      width = shape->radius * kPixelsPerUnit;
      offsetY = shape->radius / 2;
    }
  } else {
    Log::Debug("health bar: {} has no collision shape", what.GetNode() ? what.GetNode()->Name() : "a combatant");
  }
  offsetY += overlayOffsetY;
  SetWidth(node, width);
  Realign(bg);
  Realign(barhp);

  // Needed here for the fill's scale, but it also activates both children, so hiding them has to
  // come after it.
  RefreshUI();
  // Invisible until the first change of hit points.
  if (bg) bg->SetActive(false);
  if (barhp) barhp->SetActive(false);
  if (barhp) {
    if (UIImage* fill = barhp->Get<UIImage>()) {
      Color colour = what.ThisSide == 1 ? EnemyColor : AllyColor;
      fill->color = colour.WithAlpha(fill->color.a);
    }
  }
  Follow();
}

void BarMonsterHP::RefreshUI() {
  if (!ThisObject) return;
  if (bg) bg->SetActive(true);
  if (barhp) {
    barhp->SetActive(true);
    // 30 of 120 hit points scale the fill to 0.25. A maximum of zero or less counts as empty
    // instead of being divided by.
    float share = ThisObject->ThisMaxHP > 0
                      ? static_cast<float>(ThisObject->ThisHP) / static_cast<float>(ThisObject->ThisMaxHP)
                      : 0.0f;
    Vec3 scale = barhp->LocalScale();
    barhp->SetLocalScale(Vec3{std::clamp(share, 0.0f, 1.0f), scale.y, scale.z});
  }
  // The fading flag keeps further refreshes of a dead combatant from starting a second fade.
  if (ThisObject->ThisHP > 0 || fading) return;

  fading = true;
  if (!TweenManager::SharedTweenManager) {
    Release();
    return;
  }
  if (bg) ExtensionMethod::FadeTo(bg, 0, kFadeTime);
  if (barhp) {
    ExtensionMethod::FadeTo(barhp, 0, kFadeTime, [this] { Release(); });
  } else {
    Release();
  }
}

void BarMonsterHP::Hide() {
  // Just the children go inactive. The node stays active, so the pool does not hand this bar to
  // another combatant.
  if (bg) bg->SetActive(false);
  if (barhp) barhp->SetActive(false);
}

void BarMonsterHP::Release() {
  ExtensionMethod::ClearAllTween(bg);
  ExtensionMethod::ClearAllTween(barhp);
  if (Node* node = GetNode()) node->SetActive(false);
  // The combatant may already point to another bar, so its link is cleared only while it is still
  // this one.
  if (ThisObject && ThisObject->ThisBarHP == this) ThisObject->ThisBarHP = nullptr;
  ThisObject = nullptr;
  fading = false;
}

bool BarMonsterHP::IsShown() const {
  const Node* node = GetNode();
  return node && node->ActiveSelf() && bg && bg->ActiveSelf();
}

void BarMonsterHP::LateUpdate(float /*dt*/) {
  if (!ThisObject) return;
  const Node* target = ThisObject->GetNode();
  if (!target || !target->ActiveInHierarchy()) {
    // The body left the field before the bar did.
    Release();
    return;
  }
  if (!ThisObject->IsAlive() && !fading) {
    // Killed without a hit (the end of the battle): a bar that was showing
    // fades as after a hit, one never shown simply goes.
    if (IsShown()) {
      RefreshUI();
    } else {
      Release();
      return;
    }
  }
  Follow();
}

void BarMonsterHP::Follow() {
  Node* node = GetNode();
  const Node* target = ThisObject ? ThisObject->GetNode() : nullptr;
  if (!node || !target) return;
  Vec3 at = target->LocalPosition();
  node->SetLocalPosition(Vec3{at.x, offsetY + at.y + 0.5f * at.z, 0});
}
