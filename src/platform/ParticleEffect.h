#pragma once
// Handle of a particle effect on a node. The particle manager and the
// renderer do the drawing; the game starts, stops and tints it.
#include "platform/Component.h"
#include "platform/ComponentSlots.h"
#include "platform/Math.h"

#include <string>

class ParticleEffect : public Component {
 public:
  static constexpr ComponentSlot kSlot = ComponentSlot::ParticleEffect;

  std::string effect;  // which effect this node shows
  Color startColor = Color::White();
  bool loop = false;

  void Play() { playing_ = true; ++playCount_; }
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  int PlayCount() const { return playCount_; }

 private:
  bool playing_ = false;
  int playCount_ = 0;
};
