#pragma once
// How every particle effect of the game looks and moves: one table, one row
// per effect name ("ParticleGetHit", "ParticleFireDragonSpawn" ...). Each
// row is a recipe for a small CPU emitter (ParticleEmitter.h): what kind of
// spray it is, which white particle texture it tints ("Particle/<shape>",
// drawn by SpriteArt), its colours and size over a particle's life, how
// many, how fast, for how long.
//
// Sizes, speeds, radii and gravity are in lane world units. An effect that
// plays on an interface canvas is scaled by kCanvasUnitsPerWorldUnit, so it
// looks the same size over a popup as over the lane.
#include "platform/Math.h"

#include <string_view>
#include <vector>

// The shape of a spray.
enum class EmitterKind : int {
  Burst,       // everything at once, outward in every direction (or a cone)
  Sparks,      // fast, shrinking streaks in a cone, turned along their flight
  Trail,       // left behind where the emitter goes (world space)
  RisingGlow,  // born over an area, drifting one way (up by default), fading in and out
  Ring,        // standing still and growing: expanding rings
  Smoke,       // slow, turning puffs that grow and fade
};

// How the renderer lays a particle over what is behind it.
enum class ParticleBlend : int { Alpha, Additive };

// Interface units (canvas units of the 1280 x 720 design) per lane world
// unit: the lane camera shows 12 world units over the 720 design rows.
inline constexpr float kCanvasUnitsPerWorldUnit = 60.0f;

struct ParticleRecipe {
  const char* name = "";
  EmitterKind kind = EmitterKind::Burst;
  const char* texture = "Particle/Spark";
  ParticleBlend blend = ParticleBlend::Additive;
  Color startColour = Color::White();           // at birth ...
  Color endColour = Color::White().WithAlpha(0);  // ... and at death, linearly
  int burst = 8;          // particles at the start of each emission
  float rate = 0;         // particles per second during the emission
  float duration = 0.1f;  // seconds of one emission (a loop repeats it)
  float lifetime = 0.5f;  // seconds one particle lives (each varies by 20%)
  float speed = 2;        // world units per second
  float sizeStart = 0.4f;  // across, at birth ...
  float sizeEnd = 0.1f;    // ... and at death
  float gravity = 0;       // world units per second squared, downward (negative rises)
  float radius = 0;        // particles are born this far around the centre
  float direction = 90;    // degrees: 0 = +x, 90 = up
  float spread = 360;      // degrees of the cone around direction
  float spin = 0;          // degrees per second, either way
  float fadeIn = 0;        // fraction of the life spent fading in
  bool loop = false;
  float startDelay = 0;    // seconds before the first emission
  bool onCanvas = false;   // played over the interface (its positions are canvas ones)
};

// Every effect the game plays, in a fixed order.
const std::vector<ParticleRecipe>& ParticleRecipes();
// The row of an effect, or nothing.
const ParticleRecipe* FindParticleRecipe(std::string_view name);
// What an effect nobody described plays: a small white spark burst.
const ParticleRecipe& FallbackParticleRecipe();

// Seconds a one-shot effect takes from Play to its last particle's death
// (the longest any particle can live); looping effects never end.
float ParticlePlayLength(const ParticleRecipe& recipe);
