#pragma once
// The dragon boss: flies in from high up on the right, lands, and from then
// on breathes fire over a fixed strip of the lane in front of it. It never
// walks and never attacks otherwise; the breath is its only damage.
//
//   landing        5.3 s after it appears (the flight takes 6 s)
//   first breath   CooldownFireBreath (15 s) after landing
//   a breath       DurationFireBreath (7 s): FireBreathDamage (15) every
//                  0.5 s to every living player-side combatant whose local x
//                  lies in [FireBreathPosition.x - FireBreathRange,
//                  FireBreathPosition.x] (-4.1 .. 2.5)
//   next breath    CooldownFireBreath + CooldownFireBreath_Increment x
//                  breaths so far, counted from the end of the last one
//   tip            "Stage 9 Tips" 4 s after the first breath began
// All positions are local to the unit holder (the lane).
#include "battle/PrefabMonsterBattle.h"

class Node;

class PrefabMonsterDragonBoss : public PrefabMonsterBattle {
 public:
  Vec3 spawnPosition{24, 10, 0};
  Vec3 finalPosition{4, 0, 0};
  Vec3 FireBreathPosition{2.5f, -4.64f, 5.5f};
  float FireBreathRange = 6.6f;
  bool isLanded = false;
  float DelayFireBreath = 0;        // time left of the current breath
  float DelayFireBreathDamage = 0;  // the breath's damage tick clock
  int CountFireBreath = 0;          // breaths so far
  float CooldownFireBreathDamage = 0.5f;
  int FireBreathDamage = 15;
  float CooldownFireBreath = 15;
  float CooldownFireBreath_Increment = 8.5f;
  float DurationFireBreath = 7;
  Node* ParticleFireBreath = nullptr;  // the breath effect, kept for the battle
  bool hasShowTips = false;

  void Ctr(std::unique_ptr<_Monster> what, int side) override;
  void ChangeAnimation(enumAnimationMode whatMode) override;
  void OnDead() override;
  void Update(float dt) override;

  // Scheduled steps.
  void Landing();
  void ShowTips();

 private:
  void StartFireBreath();
  void EndFireBreath();
  // One damage tick over the strip.
  void BurnStrip();
  void SetFlag(std::string_view name, bool value);
};
