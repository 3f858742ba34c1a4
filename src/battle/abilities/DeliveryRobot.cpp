// The delivery robot: as it enters it picks up the nearest ally still on
// its own half of the lane and carries it to the middle at 10 units per
// second; with no ally about it drives there alone. The moves run beside
// the units' own behaviour, which resumes after the robot's pause.
#include "battle/EngineBattle.h"
#include "battle/PrefabMonsterBattle.h"
#include "battle/abilities/AbilityKit.h"
#include "battle/abilities/AbilityList.h"
#include "platform/Node.h"
#include "rules/Monster.h"
#include "ui/ExtensionMethod.h"

#include <cmath>
#include <limits>

namespace abilities {

namespace {

constexpr float kDriveSpeed = 10;      // units per second
constexpr float kPickUpReach = 1.5f;   // the robot stops this far to the ally's right
constexpr float kSetOffDelay = 0.3f;
constexpr float kRobotPause = 1.1f;

float SecondsToDrive(float distance) { return std::fabs(distance) / kDriveSpeed; }

// The ally nearest to the robot along the lane among the living units of
// its side still on their own half (entering ones count); the first of
// equally near ones.
Damageable* AllyToCarry(const EngineBattle& engine, const Damageable& robot) {
  const float robotX = robot.GetNode()->Position().x;
  Damageable* choice = nullptr;
  float best = std::numeric_limits<float>::max();
  for (Damageable* ally : engine.ArrayDamageable) {
    if (ally == &robot || !IsLivingUnit(ally) || ally->ThisSide != robot.ThisSide || !ally->GetNode()) continue;
    const float x = ally->GetNode()->Position().x;
    const bool onOwnHalf = robot.ThisSide == 0 ? x <= 0 : x >= 0;
    if (!onOwnHalf) continue;
    const float distance = std::fabs(x - robotX);
    if (distance < best) {
      best = distance;
      choice = ally;
    }
  }
  return choice;
}

// The robot this record drives, while it is still the same unit and alive.
Damageable* Robot(const _Monster& self) {
  Damageable* robot = self.thismonster;
  if (!robot || robot->ThisMonster.get() != &self || !robot->IsAlive() || !robot->GetNode()) return nullptr;
  return robot;
}

// Drives a node to the middle of the lane along its own depth line.
void DriveToMiddle(Node* node, ExtensionMethod::Callback arrived) {
  Vec3 at = node->Position();
  ExtensionMethod::MoveToWorldPosition(node, Vec3{0, at.y, at.z}, SecondsToDrive(at.x), std::move(arrived));
}

void Arrived(const _Monster& self) {
  if (PrefabMonsterBattle* robot = AsUnit(Robot(self))) {
    robot->ChangeAnimation(PrefabMonsterBattle::enumAnimationMode::Idle);
  }
}

// At the ally: both go to the middle side by side.
void CarryToMiddle(_Monster& self) {
  Damageable* robot = Robot(self);
  if (!robot) return;
  _Monster* record = &self;
  DriveToMiddle(robot->GetNode(), [record] { Arrived(*record); });
  Damageable* ally = self.draggedMonster;
  if (ally && ally->IsAlive() && ally->GetNode()) DriveToMiddle(ally->GetNode(), {});
}

}  // namespace

void DeliveryRobotCarry(_Monster& self, Damageable* unit, std::string_view) {
  if (!unit || !unit->IsAlive() || !unit->GetNode()) return;
  EngineBattle* engine = Battle("Delivery Robot Ability");
  if (!engine) return;
  Damageable* ally = AllyToCarry(*engine, *unit);

  self.thismonster = unit;
  self.draggedMonster = ally;
  unit->DelayAttack = kRobotPause;
  PlaySound("DeliveryRobotAbility");
  PlayEffect("ParticleDeliveryRobot", unit->GetCenterPosition());

  Node* node = unit->GetNode();
  const Vec3 at = node->Position();
  _Monster* record = &self;
  if (ally) {
    const Vec3 allyAt = ally->GetNode()->Position();
    const Vec3 pickUp{allyAt.x + kPickUpReach, allyAt.y, allyAt.z};
    ExtensionMethod::MoveToWorldPosition(node, pickUp, SecondsToDrive(std::fabs(at.x) - std::fabs(pickUp.x)),
                                         kSetOffDelay, [record] { CarryToMiddle(*record); });
  } else {
    ExtensionMethod::MoveToWorldPosition(node, Vec3{0, at.y, at.z}, SecondsToDrive(at.x), kSetOffDelay,
                                         [record] { Arrived(*record); });
  }
}

}  // namespace abilities
