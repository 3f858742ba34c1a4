/*
 * Small stateless helpers through which the boss units reach the battle engine, the tween manager
 * and the sound and popup services.
 */
#include "battle/bosses/BossCommon.h"

#include "battle/BattleServices.h"
#include "battle/EngineBattle.h"
#include "platform/Node.h"
#include "ui/ExtensionMethod.h"
#include "ui/TweenManager.h"

#include <utility>

namespace boss_detail {

bool BattlePlaying() {
  const EngineBattle* engine = EngineBattle::SharedEngineBattle;
  return engine && engine->IsPlaying;
}

void MoveLocal(Node* node, Vec3 target, float duration, std::function<void()> done) {
  if (!node) return;
  if (TweenManager::SharedTweenManager) {
    ExtensionMethod::MoveTo(node, target, duration, std::move(done));
    return;
  }
  node->SetLocalPosition(target);
  // Here done runs inside this call, so a caller has to finish its own setup before calling
  // MoveLocal.
  if (done) done();
}

void TurnToward(Node* node, Vec3 direction, float blend) {
  if (!node) return;
  direction.y = 0;
  // The length is tested after y is dropped, so a purely vertical direction leaves the rotation
  // alone too.
  if (direction.SqrLength() < 1e-12f) return;
  node->SetRotation(Quat::Slerp(node->Rotation(), Quat::LookRotation(direction), blend));
}

void PlayBossEntrance(std::string_view roar) {
  BattleServices::Sound().playAudio(roar);
  BattleServices::Sound().playMusic("Music/MusicBoss_1");
}

void ShowBossTip(std::string_view key) { BattleServices::Popups().ShowBattleTips(key); }

}  // namespace boss_detail
