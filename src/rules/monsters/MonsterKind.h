#pragma once
// A monster of one roster kind. The kind's row supplies its identity at
// creation and the constants ResetVariable writes; its behaviour in battle
// comes from the hooks attached to the kind (or to an ancestor).
#include "rules/Monster.h"
#include "rules/MonsterRoster.h"

class MonsterKind : public _Monster {
 public:
  // A fresh level-1 monster: the defaults, the identity of every class on
  // the kind's derivation path from the root down, then Ctr.
  explicit MonsterKind(const MonsterKindRow& kind);

  void ResetVariable() override;
  const std::string& ClassName() const override { return className_; }
  std::unique_ptr<_Monster> Clone() const override;

  using _Monster::AbilityTrigger;
  void AbilityTrigger(Damageable* unitBattle, std::string_view info) override;
  void ParticleOnSpawn(Damageable* unitBattle) override;

  const MonsterKindRow& Kind() const { return *kind_; }

 protected:
  MonsterKind(const MonsterKind& other) = default;

 private:
  void ApplyIdentity(const MonsterKindRow& row);

  const MonsterKindRow* kind_;
  std::string className_;
};
