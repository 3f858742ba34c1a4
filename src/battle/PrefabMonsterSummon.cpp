/*
 * Keeps one summon button in step with mana and cooldown, and spawns its monster when tapped. The
 * cooldown counts up: currentCooldown climbs from 0 to maxCooldown, and a maxCooldown of 0 means
 * ready. RefreshUI folds both conditions into canclick, which ButtonClick relies on instead of
 * checking again, so a change of mana or cooldown has to be followed by a refresh. Deaths of fire
 * allies can lower the cost until the next summon.
 */
#include "battle/PrefabMonsterSummon.h"

#include "battle/BattleServices.h"
#include "battle/EngineBattle.h"
#include "battle/PrefabMonsterBattle.h"
#include "campaign/Stage.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "rules/EnumText.h"
#include "rules/Monster.h"
#include "ui/ExtensionMethod.h"
#include "ui/TweenManager.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>

namespace {

constexpr std::string_view kDeimosAbility = "Deimos Ability";
constexpr std::string_view kTutorialMonster = "Fire Dragon";
// The arrow points at the first monster in the first two stages.
constexpr int kLastTutorialArrowStage = 2;
constexpr float kDeimosFlash = 0.7f;

const Color kReady = Color::FromBytes(255, 255, 255);
const Color kGrey = Color::FromBytes(60, 60, 60);

EngineBattle* Engine() { return EngineBattle::SharedEngineBattle; }

void Tint(UIImage* image, Color color) {
  if (image) image->color = color;
}

bool InArrowTutorial(const EngineBattle& engine) {
  const _Stage* stage = engine.ThisStage;
  return stage && stage->ThisDungeonRank == 1 && stage->ThisStageNumber <= kLastTutorialArrowStage;
}

}  // namespace

void PrefabMonsterSummon::Ctr(const _Monster* whatMonster) {
  if (Node* node = GetNode()) node->SetActive(true);
  IsActive = true;
  ThisMonster = whatMonster;
  if (!ThisMonster) {
    Log::Debug("summon button started without a monster");
    IsActive = false;
    return;
  }
  RefreshSprite();
  RefreshManaCost();
  const auto& elements = ThisMonster->element;
  // An absent element is passed as None, which hides its icon, so a one-element monster shows just
  // the first.
  SetElement(IconElement, elements.empty() ? enumElement::None : elements[0]);
  SetElement(IconElement2, elements.size() > 1 ? elements[1] : enumElement::None);
  // Every button starts the battle on its full cooldown, which starts
  // counting once the battle plays.
  maxCooldown = ThisMonster->GetCooldown();
  currentCooldown = 0;
  DeimosReduceCost = 0;
  RefreshUI();
}

void PrefabMonsterSummon::RefreshUI() {
  EngineBattle* engine = Engine();
  if (!IsActive || !ThisMonster || !engine) return;

  canclick = engine->CurrentMana >= GetMonsterManaCost();
  // A running cooldown (right after a summon it has not advanced yet) keeps
  // the button shut and shows how much is left.
  if (!IsOnCooldown()) {
    if (ImageCooldown && ImageCooldown->GetNode()) ImageCooldown->GetNode()->SetActive(false);
  } else {
    canclick = false;
    if (ImageCooldown && ImageCooldown->GetNode()) {
      ImageCooldown->GetNode()->SetActive(true);
      // The overlay shows the share still to wait: 2 of 8 gone gives 1 - 2/8 = 0.75. maxCooldown
      // is above 0 in this branch, so the division holds.
      ImageCooldown->fillAmount = 1 - currentCooldown / maxCooldown;
    }
  }

  if (canclick) {
    Tint(IconMonster, kReady);
    Tint(IconElement, kReady);
    Tint(IconElement2, kReady);
    if (InArrowTutorial(*engine) && ThisMonster->name == kTutorialMonster && engine->TutorialArrow1 &&
        !engine->TutorialArrow1->ActiveSelf()) {
      engine->ShowTutorialArrowOver(GetNode());
    }
  } else {
    Tint(IconMonster, kGrey);
    Tint(IconElement, kGrey);
    Tint(IconElement2, kGrey);
  }
  if (ThisImage) ThisImage->raycastTarget = canclick;
}

void PrefabMonsterSummon::RefreshSprite() {
  if (IconMonster && ThisMonster) IconMonster->sprite = "MonsterIcon/" + ThisMonster->prefabName;
}

void PrefabMonsterSummon::RefreshManaCost() {
  if (!TextMana) return;
  char digits[12];
  // to_chars writes no terminator, so the text is cut at end; 12 characters hold any 32-bit int.
  auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), GetMonsterManaCost());
  if (error == std::errc()) TextMana->text.assign(digits, end);
}

void PrefabMonsterSummon::SetElement(UIImage* image, enumElement element) {
  if (!image || !image->GetNode()) return;
  if (element == enumElement::None) {
    image->GetNode()->SetActive(false);
    return;
  }
  image->GetNode()->SetActive(true);
  image->sprite = std::string("Battle/") + ToName(element) + "_Element";
}

int PrefabMonsterSummon::GetMonsterManaCost() const {
  if (!ThisMonster) return 0;
  // The reduction can outgrow the cost: 5 less 7 gives 0, so a summon never pays mana back.
  return std::max(0, ThisMonster->GetCost() - DeimosReduceCost);
}

// Advances the cooldown by frame time from Update or by a lump from an ability. Reaching the end
// clears both fields, so surplus is dropped (7.5 of 8 plus 2 leaves 0, not 1.5) and later calls
// return early until the next summon sets maxCooldown.
void PrefabMonsterSummon::ReduceCooldown(float what) {
  EngineBattle* engine = Engine();
  if (!engine || !engine->IsPlaying || maxCooldown <= 0) return;
  currentCooldown += what;
  if (currentCooldown >= maxCooldown) {
    currentCooldown = 0;
    maxCooldown = 0;
  }
  RefreshUI();
}

void PrefabMonsterSummon::Update(float dt) {
  if (maxCooldown > 0) ReduceCooldown(dt);
}

void PrefabMonsterSummon::ButtonClick(std::string_view /*what*/) {
  EngineBattle* engine = Engine();
  if (!engine || !engine->IsPlaying || !canclick || !ThisMonster) return;

  // The mana is taken before DeimosReduceCost is cleared below, otherwise the summon would be
  // charged at full price.
  engine->ReduceMana(GetMonsterManaCost());
  PrefabMonsterBattle* unit = engine->SpawnUnit(*ThisMonster, 0);
  maxCooldown = ThisMonster->GetCooldown();
  currentCooldown = 0;
  DeimosReduceCost = 0;
  // The new cooldown is in place before the bar refreshes, so this button shuts at once even if
  // enough mana remains.
  engine->RefreshAllPrefabSummon();
  RefreshManaCost();
  engine->HideTutorialArrow();
  BattleServices::Sound().playAudio("SummonSFX");
  engine->AddMonsterCount(ThisMonster->name, 1);
  if (unit) BattleServices::Trace().OnSummon(*unit);
}

void PrefabMonsterSummon::AbilityOnAllyDead(PrefabMonsterBattle* what) {
  if (!ThisMonster || ThisMonster->ability != kDeimosAbility || !what) return;
  // A fire ally's death pays toward this summon, unless that ally carried
  // the same gift itself.
  if (!what->HasElement(enumElement::Fire)) return;
  if (what->ThisMonster && what->ThisMonster->ability == kDeimosAbility) return;

  // Reductions add up until the next summon: cost 6 with ability number 1 falls to 3 after three
  // such deaths.
  DeimosReduceCost += ThisMonster->GetAbilityNumber();
  RefreshManaCost();
  if (TextMana && TextMana->GetNode()) {
    Node* cost = TextMana->GetNode();
    BattleServices::Particles().Create("ParticleDeimosAbility", cost->Position());
    if (TweenManager::SharedTweenManager) ExtensionMethod::ScaleRebound(cost, 1.15f, 0.2f);
  }
  if (IconMonster) IconMonster->sprite = "MonsterIcon/" + ThisMonster->prefabName + "2";
  // RefreshSprite rebuilds the icon name without the suffix 2, which ends the flash.
  Invoke("RefreshSprite", kDeimosFlash, [this] { RefreshSprite(); });
}
