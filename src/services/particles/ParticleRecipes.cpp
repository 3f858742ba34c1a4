/*
 * Builds the effect table once and answers lookups by name. The lane rows are appended first, then
 * the interface rows, then one computed row for each entry of kSpawns, so the order is the same in
 * every run. The finished vector lives in a function static, and lookups hand out pointers into
 * it. Rows use designated initialisers: a field left out keeps the default from ParticleRecipe,
 * and the fields given must follow their order of declaration. The fallback recipe is kept outside
 * the table.
 */
#include "services/particles/ParticleRecipe.h"

#include "services/particles/EffectPalette.h"

#include <algorithm>

namespace {

// Copies the palette's colour type channel by channel, without any rescaling.
Color FromArt(EffectRgba colour) { return {colour.r, colour.g, colour.b, colour.a}; }
// Red, green and blue run from 0 to 255, but alpha is a fraction from 0 to 1: Bytes(206, 200, 220,
// 0.8f) is four fifths opaque.
Color Bytes(int r, int g, int b, float a = 1) { return Color::FromBytes(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), a); }
// The light shade gives particles their colour at birth; ElementBase gives the spawn effects their
// colour at death.
Color Element(enumElement element) { return FromArt(EffectPalette::ElementLight(element)); }
Color ElementBase(enumElement element) { return FromArt(EffectPalette::ElementBase(element)); }

// Recipes store these as bare pointers, which is sound because string literals live as long as the
// program.
constexpr const char* kGlow = "Particle/Glow";
constexpr const char* kSpark = "Particle/Spark";
constexpr const char* kSmoke = "Particle/Smoke";
constexpr const char* kStar = "Particle/Star";
constexpr const char* kRing = "Particle/Ring";
constexpr const char* kFlame = "Particle/Flame";
constexpr const char* kSnow = "Particle/Snow";
constexpr const char* kLeaf = "Particle/Leaf";
constexpr const char* kHeart = "Particle/Heart";
constexpr const char* kCoin = "Particle/Coin";

using K = EmitterKind;
using B = ParticleBlend;

// The effects of the lane: hits, deaths, shots, pick-ups, abilities, buffs.
void AddBattleEffects(std::vector<ParticleRecipe>& rows) {
  // The end colour has alpha 0, so a particle fades out instead of vanishing at full strength.
  // Halfway from hot to ember it is (255, 180, 110) at alpha 0.5.
  const Color hot = Bytes(255, 240, 180), ember = Bytes(255, 120, 40, 0);
  // Shared by the explosions, the dragon's breath and the burn debuff, so a change here recolours
  // all of them.
  const Color fire = Bytes(255, 214, 110), fireEnd = Bytes(214, 56, 24, 0);
  const Color smoke = Bytes(206, 200, 220, 0.8f), smokeEnd = Bytes(150, 144, 170, 0);
  const Color hurt = Bytes(255, 86, 96), heal = Bytes(126, 240, 146);
  const Color dark = Bytes(200, 110, 255), electric = Element(enumElement::Electric);
  const Color mana = FromArt(EffectPalette::Mana());

  // The cone reaches 60 degrees to either side of +x. The blend is left at its additive default,
  // so overlapping sparks brighten each other.
  rows.push_back({.name = "ParticleGetHit", .kind = K::Sparks, .texture = kSpark, .startColour = hot, .endColour = ember,
                  .burst = 7, .duration = 0.05f, .lifetime = 0.28f, .speed = 4.5f, .sizeStart = 0.38f, .sizeEnd = 0.06f,
                  .gravity = 4, .radius = 0.05f, .direction = 0, .spread = 120});
  // Alpha blending lets the dull dust cover the wall behind it, where additive blending could only
  // brighten it. The cone spans 10 to 170 degrees, so the puffs start above the horizontal before
  // gravity pulls them down.
  rows.push_back({.name = "ParticleCastleGetHit", .kind = K::Smoke, .texture = kSmoke, .blend = B::Alpha,
                  .startColour = Bytes(186, 176, 164, 0.85f), .endColour = Bytes(120, 110, 100, 0), .burst = 8,
                  .duration = 0.05f, .lifetime = 0.6f, .speed = 2, .sizeStart = 0.5f, .sizeEnd = 0.9f, .gravity = 1.5f,
                  .radius = 0.3f, .direction = 90, .spread = 160, .spin = 90});
  // Negative gravity makes the puffs rise while they double in size. With no direction or spread
  // given, they leave in a full circle.
  rows.push_back({.name = "ParticleDead", .kind = K::Smoke, .texture = kSmoke, .blend = B::Alpha, .startColour = smoke,
                  .endColour = smokeEnd, .burst = 10, .duration = 0.05f, .lifetime = 0.8f, .speed = 1.2f,
                  .sizeStart = 0.5f, .sizeEnd = 1.0f, .gravity = -0.8f, .radius = 0.25f, .spin = 90, .fadeIn = 0.1f});
  // Both colours have the same red, green and blue, so only the alpha changes, from 0.7 to 0. The
  // name lacks the usual "Particle" prefix, and lookups need it exactly as written.
  rows.push_back({.name = "ProjectileGone", .kind = K::Smoke, .texture = kSmoke, .blend = B::Alpha,
                  .startColour = Bytes(240, 240, 250, 0.7f), .endColour = Bytes(240, 240, 250, 0), .burst = 5,
                  .duration = 0.05f, .lifetime = 0.3f, .speed = 1, .sizeStart = 0.25f, .sizeEnd = 0.45f, .spin = 120});
  // WithAlpha(0) keeps the hue, so the glow fades without shifting colour. The upward pull adds
  // about 0.75 units per second over a life of 0.5 s.
  rows.push_back({.name = "ParticlePickMana", .kind = K::Burst, .texture = kGlow, .startColour = mana,
                  .endColour = mana.WithAlpha(0), .burst = 12, .duration = 0.05f, .lifetime = 0.5f, .speed = 2.2f,
                  .sizeStart = 0.45f, .sizeEnd = 0.1f, .gravity = -1.5f});
  // Combines a burst with a steady rate: 4 at once, then 16 per second for 0.5 s, about 12
  // particles in all.
  rows.push_back({.name = "ParticleGainAttack", .kind = K::RisingGlow, .texture = kSpark, .startColour = hurt,
                  .endColour = hurt.WithAlpha(0), .burst = 4, .rate = 16, .duration = 0.5f, .lifetime = 0.6f,
                  .speed = 1.6f, .sizeStart = 0.3f, .sizeEnd = 0.1f, .radius = 0.35f, .fadeIn = 0.2f});
  // The fade-in is a fraction of the life: 0.15 of 0.7 s is roughly the first 0.1 s.
  rows.push_back({.name = "ParticleLifesteal", .kind = K::RisingGlow, .texture = kHeart, .blend = B::Alpha,
                  .startColour = hurt, .endColour = hurt.WithAlpha(0), .burst = 5, .duration = 0.05f, .lifetime = 0.7f,
                  .speed = 1, .sizeStart = 0.35f, .sizeEnd = 0.2f, .radius = 0.3f, .fadeIn = 0.15f});
  // Follows the lifesteal row in green, with one more heart and a slightly longer, wider rise.
  rows.push_back({.name = "ParticleBuffAngel", .kind = K::RisingGlow, .texture = kHeart, .blend = B::Alpha,
                  .startColour = heal, .endColour = heal.WithAlpha(0), .burst = 6, .duration = 0.05f, .lifetime = 0.8f,
                  .speed = 1.1f, .sizeStart = 0.35f, .sizeEnd = 0.2f, .radius = 0.35f, .fadeIn = 0.15f});
  // The flames shrink from 0.8 to 0.25 while drifting slightly upward, so the blast looks largest
  // at its start.
  rows.push_back({.name = "ParticleBombExplode", .kind = K::Burst, .texture = kFlame, .startColour = fire,
                  .endColour = fireEnd, .burst = 18, .duration = 0.05f, .lifetime = 0.5f, .speed = 4,
                  .sizeStart = 0.8f, .sizeEnd = 0.25f, .gravity = -0.5f, .radius = 0.15f, .spin = 180});
  // A smaller version of the bomb's blast: 14 flames instead of 18, slower and a little smaller.
  rows.push_back({.name = "ParticleScorpioExplode", .kind = K::Burst, .texture = kFlame, .startColour = fire,
                  .endColour = fireEnd, .burst = 14, .duration = 0.05f, .lifetime = 0.5f, .speed = 3.5f,
                  .sizeStart = 0.7f, .sizeEnd = 0.2f, .gravity = -0.5f, .radius = 0.1f, .spin = 180});
  // Played and stopped by the dragon for the whole of a breath, spraying
  // left over the strip it burns.
  rows.push_back({.name = "ParticleFireBreathDragonBoss", .kind = K::Sparks, .texture = kFlame, .startColour = fire,
                  .endColour = fireEnd, .burst = 0, .rate = 50, .duration = 1, .lifetime = 0.8f, .speed = 8,
                  .sizeStart = 0.6f, .sizeEnd = 1.6f, .gravity = -0.6f, .radius = 0.15f, .direction = 180,
                  .spread = 22, .loop = true});
  rows.push_back({.name = "ParticleGrimStalkerAbility", .kind = K::RisingGlow, .texture = kGlow, .startColour = dark,
                  .endColour = dark.WithAlpha(0), .burst = 10, .duration = 0.05f, .lifetime = 0.6f, .speed = 1.5f,
                  .sizeStart = 0.4f, .sizeEnd = 0.1f, .gravity = -0.5f, .radius = 0.3f, .fadeIn = 0.1f});
  // The one-shot counterpart of the looping "ParticleBlitz" below, with the same colour and
  // texture.
  rows.push_back({.name = "ParticleBlitzStart", .kind = K::Burst, .texture = kSpark, .startColour = electric,
                  .endColour = electric.WithAlpha(0), .burst = 12, .duration = 0.05f, .lifetime = 0.5f, .speed = 3,
                  .sizeStart = 0.4f, .sizeEnd = 0.08f, .spin = 240});
  // No gravity and a low speed: the puffs stay near where they appear and double in size as they
  // fade.
  rows.push_back({.name = "ParticleDeliveryRobot", .kind = K::Smoke, .texture = kSmoke, .blend = B::Alpha,
                  .startColour = smoke, .endColour = smokeEnd, .burst = 8, .duration = 0.05f, .lifetime = 0.5f,
                  .speed = 1, .sizeStart = 0.4f, .sizeEnd = 0.8f, .radius = 0.2f, .spin = 90});

  // Buffs and debuffs: made fresh for their unit, shown and hidden by the
  // buff, so they loop until it stops them.
  const Color poison = Element(enumElement::Poison), ice = Element(enumElement::Ice);
  // With a burst of 0 the loop has no visible pulse at each one-second repeat. About 14 x 0.5 = 7
  // flames are alive at any moment.
  rows.push_back({.name = "ParticleBurn", .kind = K::RisingGlow, .texture = kFlame, .startColour = fire,
                  .endColour = fireEnd, .burst = 0, .rate = 14, .duration = 1, .lifetime = 0.5f, .speed = 1.2f,
                  .sizeStart = 0.35f, .sizeEnd = 0.1f, .radius = 0.25f, .fadeIn = 0.15f, .loop = true});
  // Slower to emit than the burn but longer lived, so it also keeps about 10 x 0.7 = 7 particles
  // alive.
  rows.push_back({.name = "ParticlePoison", .kind = K::RisingGlow, .texture = kGlow, .startColour = poison,
                  .endColour = poison.WithAlpha(0), .burst = 0, .rate = 10, .duration = 1, .lifetime = 0.7f,
                  .speed = 0.8f, .sizeStart = 0.25f, .sizeEnd = 0.12f, .radius = 0.3f, .fadeIn = 0.2f, .loop = true});
  // Direction 270 turns the usual upward drift into falling snow. Alpha blending keeps the flakes
  // visible over bright ground.
  rows.push_back({.name = "ParticleSlow", .kind = K::RisingGlow, .texture = kSnow, .blend = B::Alpha,
                  .startColour = ice, .endColour = ice.WithAlpha(0), .burst = 0, .rate = 8, .duration = 1,
                  .lifetime = 0.8f, .speed = 0.6f, .sizeStart = 0.25f, .sizeEnd = 0.18f, .radius = 0.35f,
                  .direction = 270, .spin = 60, .fadeIn = 0.2f, .loop = true});
  // Short lives keep this sparse: 12 per second x 0.3 s leaves between three and four sparks
  // alive.
  rows.push_back({.name = "ParticleBlitz", .kind = K::Sparks, .texture = kSpark, .startColour = electric,
                  .endColour = electric.WithAlpha(0), .burst = 0, .rate = 12, .duration = 1, .lifetime = 0.3f,
                  .speed = 2.5f, .sizeStart = 0.3f, .sizeEnd = 0.05f, .radius = 0.2f, .loop = true});
}

// Effects over the interface: the summon bar, results, menus, flying icons.
void AddInterfaceEffects(std::vector<ParticleRecipe>& rows) {
  // The fire pair repeats the values of AddBattleEffects, whose colours are local to it; change
  // both to keep the flames alike.
  const Color gold = FromArt(EffectPalette::Gold()), fire = Bytes(255, 214, 110), fireEnd = Bytes(214, 56, 24, 0);
  const Color nature = Element(enumElement::Nature), warning = Bytes(255, 72, 60);

  // Sizes stay in world units even with onCanvas set: 0.4 comes out as 0.4 x 60 = 24 canvas units.
  rows.push_back({.name = "ParticleDeimosAbility", .kind = K::RisingGlow, .texture = kFlame, .startColour = fire,
                  .endColour = fireEnd, .burst = 8, .duration = 0.05f, .lifetime = 0.6f, .speed = 1.2f,
                  .sizeStart = 0.4f, .sizeEnd = 0.1f, .gravity = -0.5f, .radius = 0.3f, .onCanvas = true});
  // The petal that flies from a fallen flora to the mana icon: a stream of
  // leaves for as long as its flight takes.
  rows.push_back({.name = "ParticleFlora", .kind = K::Trail, .texture = kLeaf, .blend = B::Alpha, .startColour = nature,
                  .endColour = nature.WithAlpha(0), .burst = 3, .rate = 24, .duration = 2, .lifetime = 0.45f,
                  .speed = 0.4f, .sizeStart = 0.4f, .sizeEnd = 0.15f, .spin = 180, .onCanvas = true});
  // The stars fly out in a full circle at 2.5 x 60 = 150 canvas units per second, and gravity then
  // bends them downward.
  rows.push_back({.name = "ParticleStar", .kind = K::Burst, .texture = kStar, .startColour = gold,
                  .endColour = gold.WithAlpha(0), .burst = 12, .duration = 0.05f, .lifetime = 0.8f, .speed = 2.5f,
                  .sizeStart = 0.45f, .sizeEnd = 0.15f, .gravity = 2, .spin = 180, .onCanvas = true});
  // White leaves the coin texture in its own colours. The cone covers 20 to 160 degrees; a coin
  // thrown straight up at 3.2 stops rising after 3.2 / 4 = 0.8 s and then falls.
  rows.push_back({.name = "ParticleWinAds", .kind = K::Burst, .texture = kCoin, .blend = B::Alpha,
                  .startColour = Color::White(), .endColour = Color::White().WithAlpha(0), .burst = 16,
                  .duration = 0.05f, .lifetime = 1, .speed = 3.2f, .sizeStart = 0.5f, .sizeEnd = 0.4f, .gravity = 4,
                  .direction = 90, .spread = 140, .spin = 180, .onCanvas = true});
  // 14 stars at once and 10 per second for 0.6 s give about 20, born over an area 48 canvas units
  // in radius.
  rows.push_back({.name = "ParticleCastleLevelUP", .kind = K::RisingGlow, .texture = kStar, .startColour = gold,
                  .endColour = gold.WithAlpha(0), .burst = 14, .rate = 10, .duration = 0.6f, .lifetime = 0.9f,
                  .speed = 1.8f, .sizeStart = 0.4f, .sizeEnd = 0.12f, .radius = 0.8f, .spin = 90, .fadeIn = 0.1f,
                  .onCanvas = true});
  // Speed 0 leaves growth as the only motion. After the first ring, a rate of 4 starts another
  // every 0.25 s until the 0.6 s emission ends.
  rows.push_back({.name = "ParticleEvolve", .kind = K::Ring, .texture = kRing, .startColour = gold,
                  .endColour = gold.WithAlpha(0), .burst = 1, .rate = 4, .duration = 0.6f, .lifetime = 0.8f,
                  .speed = 0, .sizeStart = 0.4f, .sizeEnd = 3, .onCanvas = true});
  // Without a direction or spread the sparks leave on all sides, shrinking almost to nothing.
  rows.push_back({.name = "ParticleEquipItem", .kind = K::Sparks, .texture = kSpark, .startColour = gold,
                  .endColour = gold.WithAlpha(0), .burst = 12, .duration = 0.05f, .lifetime = 0.5f, .speed = 2.5f,
                  .sizeStart = 0.35f, .sizeEnd = 0.05f, .radius = 0.1f, .onCanvas = true});
  // The pulses at both ends of the boss warning banner, for as long as it shows.
  rows.push_back({.name = "ParticleWarningBoss", .kind = K::Ring, .texture = kRing, .startColour = warning,
                  .endColour = warning.WithAlpha(0), .burst = 1, .rate = 2.5f, .duration = 1, .lifetime = 0.8f,
                  .speed = 0, .sizeStart = 0.3f, .sizeEnd = 1.4f, .loop = true, .onCanvas = true});
  // Sparkles over something that can be collected (an area chest, a gift tile, a reward button).
  rows.push_back({.name = "ParticleClaim", .kind = K::RisingGlow, .texture = kSpark, .startColour = gold,
                  .endColour = gold.WithAlpha(0), .burst = 0, .rate = 8, .duration = 1, .lifetime = 0.9f,
                  .speed = 0.6f, .sizeStart = 0.3f, .sizeEnd = 0.05f, .radius = 0.6f, .spin = 120, .fadeIn = 0.2f,
                  .loop = true, .onCanvas = true});
  // Keeps about 10 x 0.8 = 8 soft glows alive, spread wider than the sparkles of "ParticleClaim".
  rows.push_back({.name = "ParticleButtonCollect", .kind = K::RisingGlow, .texture = kGlow, .startColour = gold,
                  .endColour = gold.WithAlpha(0), .burst = 0, .rate = 10, .duration = 1, .lifetime = 0.8f,
                  .speed = 0.5f, .sizeStart = 0.3f, .sizeEnd = 0.08f, .radius = 0.8f, .fadeIn = 0.2f, .loop = true,
                  .onCanvas = true});
  // The glowing tail of a flying coin or gem; tinted by the icon's colour.
  rows.push_back({.name = "ParticleCurrencyTrail", .kind = K::Trail, .texture = kGlow, .startColour = Color::White(),
                  .endColour = Color::White().WithAlpha(0), .burst = 0, .rate = 40, .duration = 1, .lifetime = 0.35f,
                  .speed = 0.3f, .sizeStart = 0.35f, .sizeEnd = 0.05f, .loop = true, .onCanvas = true});
}

// Entrance effects carry the colours of the monster they announce; the
// texture follows its first element.
struct SpawnRow {
  const char* effect;
  // The name the palette is asked for, which can differ from the one in the effect:
  // "ParticleGolemSpawn" looks up "EarthGolem".
  const char* monster;
};
constexpr SpawnRow kSpawns[] = {
    {"ParticleAimBotSpawn", "AimBot"},         {"ParticleAngelSpawn", "Angel"},
    {"ParticleBombSpawn", "Bomb"},             {"ParticleBreezeSpawn", "Breeze"},
    {"ParticleBudSpawn", "Bud"},               {"ParticleDeimosSpawn", "Deimos"},
    {"ParticleEarthwormSpawn", "Earthworm"},   {"ParticleFangsSpawn", "Fangs"},
    {"ParticleFireDragonSpawn", "FireDragon"}, {"ParticleFlameboarSpawn", "Flameboar"},
    {"ParticleFloraSpawn", "Flora"},           {"ParticleFlowerPotSpawn", "FlowerPot"},
    {"ParticleGolemSpawn", "EarthGolem"},      {"ParticleGrimStalkerSpawn", "GrimStalker"},
    {"ParticleHardshellSpawn", "Hardshell"},   {"ParticlePhantomSpawn", "Phantom"},
    {"ParticleSnakeletSpawn", "Snakelet"},     {"ParticleStagBeetleSpawn", "StagBeetleBoss"},
    {"ParticleTechRobotSpawn", "TechRobot"},   {"ParticleTreantSpawn", "TreantBoss"},
};

// Starts from a glow burst sized for a boss or an ordinary monster, then lets the element override
// the texture, kind and motion.
ParticleRecipe SpawnRecipe(const SpawnRow& row) {
  bool boss = false;
  // Must come before the recipe is filled in, since the boss flag set here decides count, life,
  // speed, size and radius.
  const enumElement element = EffectPalette::MonsterElement(row.monster, &boss);
  ParticleRecipe recipe{.name = row.effect, .kind = K::Burst, .texture = kGlow, .startColour = Element(element),
                        .endColour = ElementBase(element).WithAlpha(0), .burst = boss ? 22 : 12, .duration = 0.05f,
                        .lifetime = boss ? 0.9f : 0.6f, .speed = boss ? 3.2f : 2, .sizeStart = boss ? 0.9f : 0.45f,
                        .sizeEnd = 0.1f, .gravity = -1, .radius = boss ? 0.8f : 0.3f, .spin = 90};
  // Each case changes only what differs from the glow burst; the other fields keep the values
  // above.
  switch (element) {
    case enumElement::Fire: recipe.texture = kFlame; break;
    // Leaves and snow are drawn with alpha blending so that they read as solid shapes rather than
    // light.
    case enumElement::Nature: recipe.texture = kLeaf; recipe.blend = B::Alpha; break;
    case enumElement::Ice: recipe.texture = kSnow; recipe.blend = B::Alpha; break;
    case enumElement::Holy: recipe.texture = kStar; break;
    case enumElement::Robot:
    // Robot shares this case. The speed is scaled, not replaced, so bosses stay faster: 2 becomes
    // 3 and 3.2 becomes 4.8.
    case enumElement::Electric: recipe.kind = K::Sparks; recipe.texture = kSpark; recipe.speed *= 1.5f; break;
    case enumElement::Earth:
    case enumElement::Dark:
      // A cloud of dust or shadow rather than light.
      recipe.kind = K::Smoke;
      recipe.texture = kSmoke;
      recipe.blend = B::Alpha;
      // Starts from the base shade instead of the light one, so the cloud keeps one hue and only
      // fades.
      recipe.startColour = ElementBase(element).WithAlpha(0.85f);
      // Replaces the shrink to 0.1 with growth: 0.45 ends at 0.81, and a boss's 0.9 at 1.62.
      recipe.sizeEnd = recipe.sizeStart * 1.8f;
      recipe.speed *= 0.6f;
      break;
    case enumElement::Wind:
    // Two rings at once, then more at 4 per second. The emission is lengthened to 0.3 s because
    // 0.05 s at that rate would amount to only a fifth of a ring.
    case enumElement::Flying: recipe.kind = K::Ring; recipe.texture = kRing; recipe.burst = 2; recipe.rate = 4;
      recipe.duration = 0.3f; recipe.sizeEnd = boss ? 4 : 2.2f; break;
    // Other elements, such as Poison, keep the plain glow burst in their own colours.
    default: break;
  }
  return recipe;
}

// Names should stay unique across the three groups, because a lookup returns the first match and
// would hide a later row.
std::vector<ParticleRecipe> BuildTable() {
  std::vector<ParticleRecipe> rows;
  AddBattleEffects(rows);
  AddInterfaceEffects(rows);
  for (const SpawnRow& row : kSpawns) rows.push_back(SpawnRecipe(row));
  return rows;
}

}  // namespace

const std::vector<ParticleRecipe>& ParticleRecipes() {
  // Built on the first call and constant afterwards, so pointers and references to its rows stay
  // valid until the program shuts down.
  static const std::vector<ParticleRecipe> table = BuildTable();
  return table;
}

// Scans the rows in order and compares the text exactly, including case. An unknown name gives
// null, so test the result before using it.
const ParticleRecipe* FindParticleRecipe(std::string_view name) {
  const auto& table = ParticleRecipes();
  auto found = std::find_if(table.begin(), table.end(), [name](const ParticleRecipe& row) { return name == row.name; });
  return found != table.end() ? &*found : nullptr;
}

const ParticleRecipe& FallbackParticleRecipe() {
  // Colours and blend come from the struct's defaults: additive white fading to transparent.
  static const ParticleRecipe fallback{.name = "", .kind = K::Burst, .texture = kSpark, .burst = 8, .duration = 0.05f,
                                       .lifetime = 0.4f, .speed = 2, .sizeStart = 0.35f, .sizeEnd = 0.05f};
  return fallback;
}

// For "ParticleGainAttack" this is 0 + 0.5 + 0.6 x 1.2 = 1.22 s. The loop flag is not looked at,
// so for a looping recipe the result covers a single pass.
float ParticlePlayLength(const ParticleRecipe& recipe) {
  // Particles live up to 20% longer than the recipe says.
  return recipe.startDelay + recipe.duration + recipe.lifetime * 1.2f;
}
