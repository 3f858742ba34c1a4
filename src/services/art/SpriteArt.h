#pragma once
// Every sprite the game names, drawn on first use and cached. Paths:
//   "MonsterIcon/<prefab>"          128 x 128 portrait (summon buttons, lists)
//   "MonsterIcon/<prefab>2"         the same creature excited (deimos' flash)
//   "Battle/Unit/<prefab>"          192 x 192 battle art (bosses 288 x 288),
//                                   facing right, feet about 95% down (on the
//                                   soft shadow); flyers hover higher
//   "Battle/<Element>_Element"      96 x 96 element badge
//   "Battle/Projectile/<name>"      64 x 64 shot flying right ("BaseProjectile1",
//                                   "<base monster>Projectile")
//   "Battle/Base/<name>"            256 x 320 base ("PlayerCastle", "EnemyCastle",
//                                   "EnemyMine", "EnemyGoldMine"), ground 94% down
//   "Battle/Background/<name>"      1024 x 512 lane scene ("BackgroundForest",
//                                   "BackgroundStage2", "BackgroundStage3")
//   "Battle/Drop/<name>"            64 x 64 mana pick-up ("Drop15Mana"...)
//   "Battle/Shadow", "Battle/BarHP_frame|player|enemy"
//   "Equipment/<item class>"        128 x 128 item picture
//   "UI/..."                        icons, frames, cards, stage buttons, tabs,
//                                   buttons, panels and bars (see KnownPaths)
//   "EventIcon/<name>", "Icon/512x512_icon", "Particle/<shape>" (white, for tinting)
// The same path always gives the same pixels: each drawing's randomness is
// seeded from a hash of its path, never from the game's random source.
#include "services/TextHash.h"
#include "services/art/Raster.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SpriteArt {
 public:
  // The picture at `path`, drawn once and kept. An unknown path gets a
  // magenta checkerboard (and one log line per path) so it shows on screen.
  const Image& GetSpriteImage(std::string_view path);

  // Whether `path` has a drawing of its own.
  static bool Has(std::string_view path);
  // Every path with a drawing, in a fixed order.
  static std::vector<std::string> KnownPaths();
  // Draws `path` afresh without the cache (the placeholder when unknown).
  static Image Render(std::string_view path);
  static Image Placeholder();

  size_t CachedCount() const { return cache_.size(); }
  void Clear() { cache_.clear(); }

 private:
  std::map<std::string, std::unique_ptr<Image>, std::less<>> cache_;
};
