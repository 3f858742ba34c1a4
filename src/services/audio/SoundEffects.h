#pragma once
// Short sound effects, synthesised from their name. A table maps the names
// the game plays to a kind of sound (a click, a coin, a roar...); attack
// and impact sounds of monsters are recognised by their endings and take
// their timbre from the monster's name. The exact pitch comes from a hash
// of the name, within a pentatonic scale, so every name sounds its own and
// all of them sit together in tune.
#include "services/audio/AudioClip.h"

#include <string>
#include <string_view>
#include <vector>

enum class SfxKind {
  Click, Back, Confirm, Coin, CoinShower, Purchase, Gem, Reward, LevelUp, Evolve, Win, Lose, Star, Equip, Unequip, Quit,
  Summon, Buzz, Sting, Pickup, Roar, Explosion, Breath, Buff, Zap, Beeps, Swish, Thud, Bite, Shoot, FireShot,
  WindShot, IceShot, Pop, Spooky, Impact, Cannon, Blip,
};

// Which kind of sound a name makes (Blip for names nobody told us about).
SfxKind SfxKindOf(std::string_view name);

// The clip for a sound name ("SfxClick", "FireDragonAttack"...), mono.
AudioClip SynthesizeEffect(std::string_view name);

// The sound names the game's code plays, attack and impact sounds included.
const std::vector<std::string>& KnownEffectNames();
