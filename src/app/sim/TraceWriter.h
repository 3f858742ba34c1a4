#pragma once
// The record of one battle as JSON lines, one event per line, each with
// "t" (battle seconds since the scene was created, to the millisecond) and
// "event":
//   summon, spawn  uid, name, level, side, items (class names), x, z
//   hit            source, attacker, defender, damage, raw, tags, miss,
//                  hpBefore, hpAfter; a combatant is {uid, name, level,
//                  side, elements, base} and a missing attacker is null
//   heal           uid, amount
//   buff           kind, amount, uid
//   death          uid
//   drop           kind, uid
//   mana           value
//   danger         (nothing more)
//   gameover       winner, castleHP
// Bases are named after their node ("PlayerCastle") with the castle's level
// for the player's castle and 0 for the enemy's.
#include "battle/BattleServices.h"

#include <ostream>
#include <string_view>

class BattleHarness;

namespace sim {

class TraceWriter : public IBattleTrace {
 public:
  // The battle's clock and the player's castle level come from the harness.
  TraceWriter(std::ostream& out, const BattleHarness& battle);

  // Events after this are left out.
  void Close() { closed_ = true; }
  int Lines() const { return lines_; }

  void OnSummon(const PrefabMonsterBattle& unit) override;
  void OnSpawn(const PrefabMonsterBattle& unit) override;
  void OnHit(const Hit& hit) override;
  void OnHeal(const Damageable& target, int amount) override;
  void OnBuff(const Damageable& target, std::string_view kind, float amount) override;
  void OnDeath(const Damageable& unit) override;
  void OnDrop(const Damageable& unit, std::string_view kind) override;
  void OnMana(int value) override;
  void OnDanger() override;
  void OnGameOver(int winnerSide, int castleHP) override;

 private:
  class Line;

  int CastleLevel() const;

  std::ostream& out_;
  const BattleHarness& battle_;
  bool closed_ = false;
  int lines_ = 0;
};

}  // namespace sim
