#pragma once
// The health bar over one combatant, in the world overlay (CanvasWorld).
// It stays invisible until the combatant's hit points first change, then
// shows the share of hit points left (clamped to 0..1), follows the
// combatant every frame after the units moved, and fades out over 0.3 s
// when the combatant dies, after which it goes back to the overlay's pool.
//
// The bar sits at (x, offsetY + y + 0.5 z) of the combatant's local
// position, so units further back in the lane have their bars higher.
#include "platform/Component.h"
#include "platform/Math.h"

class Damageable;
class Node;

class BarMonsterHP : public Behaviour {
 public:
  static constexpr Color EnemyColor = Color::FromBytes(214, 56, 56);
  static constexpr Color AllyColor = Color::FromBytes(42, 217, 43);

  Damageable* ThisObject = nullptr;  // the combatant
  Node* bg = nullptr;                // background
  Node* barhp = nullptr;             // the fill, scaled in x
  float width = 0;                   // in overlay pixels
  float offsetY = 0;

  // Finds "bg" and "barhp" among the children when the template did not
  // wire them.
  void Bind();
  // Starts the bar for a combatant; overlayOffsetY is the overlay's own
  // vertical shift.
  void Ctr(Damageable& what, float overlayOffsetY);
  // Called after every change of the combatant's hit points.
  void RefreshUI();
  // Hides the bar without releasing it (the winners at the end of a battle).
  void Hide();
  // Back to the pool: inactive, and no longer the combatant's bar.
  void Release();

  bool IsShown() const;
  bool IsFading() const { return fading; }

  void LateUpdate(float dt) override;

 private:
  void Follow();
  bool fading = false;
  bool bound = false;
};
