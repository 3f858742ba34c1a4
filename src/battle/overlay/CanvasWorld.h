#pragma once
// The world overlay of a battle: the floating numbers and the health bars,
// laid over the lane. Its root (UICanvasWorld) sits where the unit holder
// does, so its local x and y are the lane's; numbers and bars are placed
// from the combatants' local positions, shifted by offsetY.
//
// One per battle scene (SharedCanvasWorld). While it exists it is the
// battle's overlay service (BattleServices::Current().overlay) and puts the
// scene's tip banner and element tutorial in front of the installed popups.
//
// Pools: numbers (30 made on the first frame, more whenever all are busy)
// and bars (one per combatant on the field, reused once faded). Nothing in
// either pool is destroyed during the battle.
#include "battle/BattleServices.h"
#include "platform/Component.h"

#include <string_view>
#include <vector>

class BarMonsterHP;
class Camera;
class DamageNumber;
class Node;

class CanvasWorld : public Behaviour, public IBattleOverlay {
 public:
  static thread_local CanvasWorld* SharedCanvasWorld;

  static constexpr const char* kDamageNumberTemplate = "Battle/PrefabUI/DamageNumber";
  static constexpr const char* kBarTemplate = "Battle/PrefabUI/BarMonsterHP";
  static constexpr int kStartingNumbers = 30;
  static constexpr float kOverlayScale = 0.0125f;

  Camera* CameraCanvasWorld = nullptr;  // scene value
  Node* UICanvasWorld = nullptr;        // the overlay root
  std::vector<DamageNumber*> ArrayDamageNumber;
  std::vector<BarMonsterHP*> ArrayBarHP;
  // Vertical shift of numbers and bars. It already holds its value before
  // the first frame, so the bars of the bases (made while the scene is set
  // up) sit like every other bar.
  float offsetY = -1.5f;

  ~CanvasWorld() override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // IBattleOverlay.
  void SpawnDamageNumber(std::string_view what, float x, float y, float z) {
    SpawnDamageNumber(what, x, y, z, EnumTextType::Damage);
  }
  void SpawnDamageNumber(std::string_view what, float x, float y, float z, EnumTextType tipe) override;
  BarMonsterHP* CreateMonsterHP(Damageable& what) override;
  void RefreshBar(BarMonsterHP* bar) override;
  void HideBar(BarMonsterHP* bar) override;
  // Shows or hides numbers and bars together; `caller` is for the log.
  void ToggleCanvasWorld(bool whatstate, std::string_view caller) override;

 private:
  DamageNumber* CreateDamageNumber();
  BarMonsterHP* CreateBar();
  void Install();
  void Uninstall();

  bool installed = false;
};
