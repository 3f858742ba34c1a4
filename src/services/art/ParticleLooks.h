#pragma once
// How each particle effect the game names looks: which white particle
// texture it sprays ("Particle/<shape>", tinted), in what colour, how many
// at once, for how long, how fast and how big. The particle player reads
// this table; the textures come from SpriteArt.
#include "services/art/Raster.h"

#include <string>
#include <string_view>
#include <vector>

struct ParticleLook {
  std::string texture;  // sprite path of one particle
  Colour tint;
  int count = 8;         // particles per burst
  float lifetime = 0.5f; // seconds each particle lives
  float speed = 2.0f;    // world units per second, outward
  float size = 0.4f;     // world units across
  float gravity = 0.0f;  // world units per second squared, downward (negative rises)
};

// The look of the named effect ("ParticleGetHit", "ParticleFireDragonSpawn"...).
// An effect nobody described gets a plain white spark burst.
ParticleLook ParticleLookFor(std::string_view effect);
// The effect names the game plays.
const std::vector<std::string>& KnownParticleEffects();
