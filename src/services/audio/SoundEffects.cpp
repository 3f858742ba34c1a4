/*
 * Turns a sound name into a short mono clip built from tones and noise. The name is matched to a
 * kind, first through an exact table, then through its ending and the monster named inside it. The
 * kind selects a length and a recipe, while a hash of the name selects pitch, pace and noise seed,
 * so nothing but the name shapes the result. A recipe writes into one bus, which has to be sized
 * before the recipe runs and have its edges faded after it, before the bus is rendered to a clip.
 */
#include "services/audio/SoundEffects.h"

#include "services/TextHash.h"
#include "services/audio/Synth.h"

#include <algorithm>
#include <cstdint>

using namespace synth;

namespace {

// In kNamedSounds the name must equal the whole sound name, case included; in kAttackTimbres it is
// a fragment searched for inside the sound name.
struct NamedKind {
  const char* name;
  SfxKind kind;
};

// The sounds the game plays by name.
constexpr NamedKind kNamedSounds[] = {
    {"SfxClick", SfxKind::Click},          {"SfxBack", SfxKind::Back},
    {"SfxStartGame", SfxKind::Confirm},    {"SubmitCode", SfxKind::Confirm},
    {"FeatureUnlocked", SfxKind::Reward},  {"GetCoin", SfxKind::Coin},
    {"SfxBuyCoin", SfxKind::CoinShower},   {"BuyItem", SfxKind::Purchase},
    {"GetGem", SfxKind::Gem},              {"SfxGetReward", SfxKind::Reward},
    {"MapOpenChest", SfxKind::Reward},     {"QuestComplete", SfxKind::Reward},
    {"SfxLevelUP", SfxKind::LevelUp},      {"PlayerLevelUP", SfxKind::LevelUp},
    {"EvolveMonster", SfxKind::Evolve},    {"BattleWin", SfxKind::Win},
    {"SfxBattleLose", SfxKind::Lose},      {"Star1", SfxKind::Star},
    {"Star2", SfxKind::Star},              {"SfxEquipItem", SfxKind::Equip},
    {"SfxUnequip", SfxKind::Unequip},      {"QuitGame", SfxKind::Quit},
    {"SummonSFX", SfxKind::Summon},        {"sfxBeeSummon", SfxKind::Buzz},
    {"PickupMana", SfxKind::Pickup},       {"DragonRoar", SfxKind::Roar},
    {"StagBeetleRoar", SfxKind::Roar},     {"TreantRoar", SfxKind::Roar},
    {"BombExplode", SfxKind::Explosion},   {"DragonFireBreath", SfxKind::Breath},
    {"AngelBuff", SfxKind::Buff},          {"AimBotAbility", SfxKind::Zap},
    {"BlitzAbility", SfxKind::Zap},        {"DeliveryRobotAbility", SfxKind::Beeps},
    {"BaseAttack", SfxKind::Cannon},       {"BaseAttackImpact", SfxKind::Impact},
};

// Monster attack sounds: the monster's name picks the timbre.
constexpr NamedKind kAttackTimbres[] = {
    {"Golem", SfxKind::Thud},     {"Hardshell", SfxKind::Thud},   {"StagBeetle", SfxKind::Thud},
    {"Minotos", SfxKind::Thud},   {"Tamago", SfxKind::Thud},      {"Bomb", SfxKind::Thud},
    {"AimBot", SfxKind::Zap},     {"Robot", SfxKind::Beeps},      {"Bee", SfxKind::Sting},
    {"Fangs", SfxKind::Bite},     {"Snakelet", SfxKind::Bite},    {"Spison", SfxKind::Bite},
    {"Flameboar", SfxKind::Bite}, {"FireDragon", SfxKind::FireShot}, {"IceDragon", SfxKind::IceShot},
    {"Blaze", SfxKind::FireShot}, {"Firefly", SfxKind::FireShot}, {"Deimos", SfxKind::FireShot},
    {"Scorpio", SfxKind::Shoot},  {"Breeze", SfxKind::WindShot},  {"Frostcone", SfxKind::IceShot},
    {"Blitz", SfxKind::IceShot},  {"Bud", SfxKind::Pop},          {"FlowerPot", SfxKind::Pop},
    {"Flora", SfxKind::Pop},      {"Ghost", SfxKind::Spooky},     {"Phantom", SfxKind::Spooky},
    {"GrimStalker", SfxKind::Swish}, {"Angel", SfxKind::Shoot},
};

// Read by KnownEffectNames alone. SfxKindOf works from the endings, so an attack left out here
// still gets its sound but is not reported as known.
constexpr const char* kAttackSounds[] = {
    "AimBotAttack", "AngelAttack", "BeeAttack", "BlazeAttack", "BlitzAttack", "BombAttack", "BreezeAttack",
    "BudAttack", "DeimosAttack", "DeliveryRobotAttack", "EarthGolemAttack", "FangsAttack", "FireDragonAttack",
    "FireflyAttack", "FlameboarAttack", "FloraAttack", "FlowerPotAttack", "FrostconeAttack", "GhostAttack",
    "GrimStalkerAttack", "HardshellAttack", "IceDragonAttack", "MinotosAttack", "PhantomAttack", "QueenBeeAttack",
    "ScorpioAttack", "SnakeletAttack", "SpisonAttack", "StagBeetleAttack", "TamagoAttack", "TechRobotAttack",
    "AngelAttackImpact", "BlazeAttackImpact", "BreezeAttackImpact", "BudAttackImpact", "FireflyAttackImpact",
    "FlowerPotAttackImpact", "FrostconeAttackImpact", "PhantomAttackImpact", "ScorpioAttackImpact",
};

// The size test has to come first: for a text shorter than the tail the unsigned subtraction would
// wrap and substr would throw out_of_range.
bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The name's own note: a step of the C major pentatonic scale over three
// octaves above `base`.
float NoteOf(uint32_t hash, float base) {
  // The result runs from base - 7 to base + 26. With base 72, a remainder of 0 gives 65, 3 gives
  // 72 itself and 14 gives 98. The modulus must equal the number of steps, or the index could run
  // past the table.
  constexpr int steps[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24, 26, 28, 31, 33};
  return base - 7 + static_cast<float>(steps[hash % 15]);
}

// Quick helpers for the recipes below.
Tone Note(float start, float held, float midi, Wave wave, float gain, Envelope env = {0.004f, 0.08f, 0.5f, 0.12f}) {
  Tone t;
  t.start = start;
  t.held = held;
  t.hz = NoteHz(midi);
  t.wave = wave;
  t.gain = gain;
  t.envelope = env;
  return t;
}

// Builds a Note at the starting pitch, then sets endHz to make the pitch glide. Both ends are MIDI
// notes, so recipes can write them as offsets from the same base note.
Tone Sweep(float start, float held, float fromMidi, float toMidi, Wave wave, float gain, Envelope env = {0.004f, 0.05f, 0.8f, 0.08f}) {
  Tone t = Note(start, held, fromMidi, wave, gain, env);
  t.endHz = NoteHz(toMidi);
  return t;
}

NoiseHit Hiss(float start, float held, float cutoff, float endCutoff, float gain, uint32_t seed,
              Envelope env = {0.002f, 0.05f, 0.6f, 0.1f}) {
  NoiseHit n;
  n.start = start;
  n.held = held;
  n.cutoff = cutoff;
  n.endCutoff = endCutoff;
  n.gain = gain;
  n.seed = seed;
  n.envelope = env;
  return n;
}

// Plays the steps, in semitones above root, one after another. Starts lie gap seconds apart and a
// note is held for nine tenths of that: with a gap of 0.05, notes begin at 0, 0.05 and 0.10 and
// are held for 0.045.
void Arpeggio(Bus& bus, float start, float root, std::initializer_list<int> steps, float gap, Wave wave, float gain) {
  float t = start;
  for (int step : steps) {
    Render(bus, Note(t, gap * 0.9f, root + static_cast<float>(step), wave, gain, {0.003f, 0.12f, 0.35f, 0.25f}));
    t += gap;
  }
}

// Gives the bus length in seconds. It is fixed before Compose runs, so it has to cover the
// recipe's last note at the slowest pace. For Reward that note starts at 0.42 * 1.15 = 0.483 and
// is held for 0.35, to 0.833, which fits in 1.3.
float LengthOf(SfxKind kind) {
  switch (kind) {
    case SfxKind::Click: return 0.09f;
    case SfxKind::Back: return 0.16f;
    case SfxKind::Blip: case SfxKind::Pop: case SfxKind::Impact: return 0.25f;
    case SfxKind::Swish: case SfxKind::Bite: case SfxKind::Shoot: case SfxKind::Thud: case SfxKind::Sting: return 0.35f;
    case SfxKind::Win: case SfxKind::Lose: return 2.2f;
    case SfxKind::Roar: case SfxKind::Breath: return 1.5f;
    case SfxKind::LevelUp: case SfxKind::Evolve: case SfxKind::Reward: return 1.3f;
    case SfxKind::Explosion: return 1.1f;
    default: return 0.7f;
  }
}

// Tones are placed relative to note or low, so the intervals inside a recipe stay fixed while the
// hash shifts the whole sound up or down. Coin, CoinShower, Win and Lose set their own pitches
// instead.
void Compose(Bus& bus, SfxKind kind, uint32_t h) {
  const float note = NoteOf(h, 72);   // around C5
  // The same hash selects the same step, so low lies exactly 36 semitones under note.
  const float low = NoteOf(h, 36);    // around C2
  // Setting the lowest bit keeps the seed from being zero, even for a hash of 0.
  const uint32_t seed = h | 1u;
  // Tunes played by several names also differ in pace.
  const float pace = 0.85f + 0.1f * static_cast<float>((h >> 12) % 4);
  // There is no default: a kind added to SfxKind without a case here would leave the bus
  // untouched, while LengthOf would still give it 0.7 seconds.
  switch (kind) {
    case SfxKind::Click:
      Render(bus, Note(0, 0.012f, note + 12, Wave::Sine, 0.8f, {0.001f, 0.02f, 0.2f, 0.03f}));
      Render(bus, Hiss(0, 0.004f, 6000, 6000, 0.25f, seed, {0.0005f, 0.004f, 0.0f, 0.004f}));
      break;
    case SfxKind::Back:
      Render(bus, Note(0, 0.03f, note + 7, Wave::Triangle, 0.7f, {0.002f, 0.03f, 0.4f, 0.04f}));
      Render(bus, Note(0.055f, 0.03f, note, Wave::Triangle, 0.7f, {0.002f, 0.03f, 0.4f, 0.06f}));
      break;
    case SfxKind::Confirm:
      // The pace comes from bits 12 and 13 of the hash and is 0.85, 0.95, 1.05 or 1.15, so the gap
      // here lies between about 0.06 and 0.08 seconds.
      Arpeggio(bus, 0, note, {0, 4, 7, 12}, 0.07f * pace, Wave::Pluck, 0.6f);
      break;
    case SfxKind::Coin: {
      // The classic two-note ding, a fourth apart, from one of five pitches.
      constexpr float pitches[] = {81, 83, 84, 86, 88};
      // Coins bypass the pentatonic step: h % 5 = 2 gives 84, followed by 89.
      const float first = pitches[h % 5];
      Render(bus, Note(0, 0.06f, first, Wave::Square, 0.45f, {0.002f, 0.03f, 0.7f, 0.05f}));
      Render(bus, Note(0.07f, 0.3f, first + 5, Wave::Square, 0.45f, {0.002f, 0.1f, 0.5f, 0.25f}));
      break;
    }
    case SfxKind::CoinShower:
      // Many coins tumbling in: quick dings climbing, with a shimmer.
      for (int i = 0; i < 6; ++i) {
        const float at = i * 0.06f * pace;
        // The remainder keeps pitches within 81 to 87, so the climb wraps once instead of running
        // ever higher. With h % 3 = 0 the six coins start at 81, 83, 85, 87, 82 and 84.
        const float pitch = 81.0f + static_cast<float>((i * 2 + h % 3) % 7);
        Render(bus, Note(at, 0.04f, pitch, Wave::Square, 0.3f, {0.002f, 0.03f, 0.6f, 0.05f}));
        Render(bus, Note(at + 0.04f, 0.08f, pitch + 5, Wave::Square, 0.3f, {0.002f, 0.05f, 0.4f, 0.1f}));
      }
      Render(bus, Hiss(0, 0.35f, 9000, 12000, 0.06f, seed, {0.05f, 0.1f, 0.5f, 0.2f}));
      break;
    case SfxKind::Purchase:
      // A register drawer: a clack, then a bright bell.
      Render(bus, Hiss(0, 0.02f, 3000, 1500, 0.5f, seed, {0.001f, 0.02f, 0.3f, 0.04f}));
      Render(bus, Note(0.02f, 0.03f, note - 12, Wave::Triangle, 0.4f, {0.001f, 0.02f, 0.3f, 0.04f}));
      // The bell waits until the clack and the low knock are no longer held. Its second tone lies
      // a fifth above the first at half the gain, which colours the bell rather than sounding as a
      // separate note.
      Render(bus, Note(0.09f, 0.35f, note + 12, Wave::Bell, 0.5f, {0.002f, 0.2f, 0.4f, 0.25f}));
      Render(bus, Note(0.09f, 0.35f, note + 19, Wave::Bell, 0.25f, {0.002f, 0.2f, 0.4f, 0.25f}));
      break;
    case SfxKind::Gem:
      Arpeggio(bus, 0, note + 12, {0, 7, 12, 16, 19}, 0.05f * pace, Wave::Bell, 0.45f);
      Render(bus, Hiss(0, 0.3f, 9000, 12000, 0.08f, seed, {0.05f, 0.1f, 0.5f, 0.3f}));
      break;
    case SfxKind::Reward:
      Arpeggio(bus, 0, note, {0, 4, 7, 12, 16}, 0.08f * pace, Wave::Bell, 0.5f);
      // The start is scaled by pace like the arpeggio. The fifth arpeggio note begins at 0.32 *
      // pace, so this closing note follows it by 0.10 * pace at any speed.
      Render(bus, Note(0.42f * pace, 0.35f, note + 24, Wave::Bell, 0.35f, {0.003f, 0.3f, 0.3f, 0.4f}));
      break;
    case SfxKind::LevelUp:
      Arpeggio(bus, 0, note - 5, {0, 4, 7, 12}, 0.09f * pace, Wave::Square, 0.32f);
      // The arpeggio starts on note - 5 and tops out at note + 7, which is the root of this chord.
      // Its four gaps end at 0.36 * pace, just before the chord enters.
      for (int step : {0, 4, 7}) Render(bus, Note(0.4f * pace, 0.45f, note + 7 + static_cast<float>(step), Wave::Saw, 0.22f, {0.01f, 0.2f, 0.6f, 0.35f}));
      break;
    case SfxKind::Evolve: {
      Tone rise = Sweep(0, 0.8f, note - 12, note + 12, Wave::Triangle, 0.4f, {0.05f, 0.1f, 0.9f, 0.3f});
      rise.vibrato = 0.4f;
      Render(bus, rise);
      // Enters 0.05 seconds before the glide's hold ends, on the pitch the glide is heading for,
      // so the two parts join without a hole.
      Arpeggio(bus, 0.75f, note + 12, {0, 4, 7, 12}, 0.06f, Wave::Bell, 0.4f);
      break;
    }
    case SfxKind::Win: {
      const float root = 67;  // G
      const int melody[] = {0, 4, 7, 12, 7, 12, 16};
      const float times[] = {0, 0.15f, 0.3f, 0.45f, 0.75f, 0.9f, 1.05f};
      // The melody and times arrays run in parallel and must keep equal lengths. The last note, at
      // 1.05, is held longer and coincides with the chord and hiss below; moving it means moving
      // those too.
      for (int i = 0; i < 7; ++i) Render(bus, Note(times[i], i == 6 ? 0.6f : 0.12f, root + static_cast<float>(melody[i]), Wave::Square, 0.3f));
      for (int step : {0, 4, 7}) Render(bus, Note(1.05f, 0.6f, root - 12 + static_cast<float>(step), Wave::Saw, 0.18f, {0.01f, 0.2f, 0.7f, 0.5f}));
      Render(bus, Hiss(1.05f, 0.05f, 5000, 2000, 0.2f, seed));
      break;
    }
    case SfxKind::Lose: {
      const float root = 64;  // E
      const int melody[] = {7, 6, 5, 3, 0};
      for (int i = 0; i < 5; ++i) {
        Tone t = Note(i * 0.28f, i == 4 ? 0.7f : 0.22f, root + static_cast<float>(melody[i]), Wave::Triangle, 0.45f);
        if (i == 4) t.vibrato = 0.3f;
        Render(bus, t);
      }
      // The 1.12 is the start of the fifth melody note, 4 * 0.28, so this bass octave lands with
      // it. Changing the spacing in the loop requires changing it here.
      Render(bus, Note(1.12f, 0.7f, root - 12, Wave::Sine, 0.35f, {0.01f, 0.3f, 0.6f, 0.4f}));
      break;
    }
    case SfxKind::Star:
      // SynthesizeEffect adjusts the hash for stars. Remainder 6 makes note 79 and remainder 8
      // makes it 84, so a name ending in 2 rings a fourth higher.
      Render(bus, Note(0, 0.2f, note + 12, Wave::Bell, 0.55f, {0.002f, 0.2f, 0.3f, 0.35f}));
      Render(bus, Note(0.04f, 0.2f, note + 19, Wave::Bell, 0.3f, {0.002f, 0.2f, 0.3f, 0.35f}));
      break;
    case SfxKind::Equip:
      Render(bus, Note(0, 0.03f, note + 12, Wave::Bell, 0.5f, {0.001f, 0.1f, 0.2f, 0.2f}));
      Render(bus, Note(0.06f, 0.05f, note + 19, Wave::Bell, 0.45f, {0.001f, 0.1f, 0.2f, 0.25f}));
      Render(bus, Hiss(0, 0.02f, 7000, 3000, 0.2f, seed));
      break;
    case SfxKind::Unequip:
      // Mirrors Equip: the second note drops a fifth where Equip climbs one.
      Render(bus, Note(0, 0.03f, note + 12, Wave::Bell, 0.5f, {0.001f, 0.1f, 0.2f, 0.2f}));
      Render(bus, Note(0.06f, 0.05f, note + 5, Wave::Bell, 0.45f, {0.001f, 0.1f, 0.2f, 0.25f}));
      break;
    case SfxKind::Quit:
      Render(bus, Sweep(0, 0.45f, note + 7, note - 12, Wave::Triangle, 0.5f));
      break;
    case SfxKind::Summon: {
      Tone rise = Sweep(0, 0.35f, note - 12, note + 7, Wave::Triangle, 0.45f);
      rise.vibrato = 0.5f;
      Render(bus, rise);
      // Begins on note + 7, the end pitch of the rise, shortly before the rise stops being held.
      Arpeggio(bus, 0.3f, note + 7, {0, 5, 12}, 0.05f, Wave::Bell, 0.3f);
      Render(bus, Hiss(0, 0.35f, 800, 6000, 0.15f, seed, {0.1f, 0.1f, 0.7f, 0.2f}));
      break;
    }
    case SfxKind::Buzz: {
      Tone buzz = Note(0, 0.45f, note - 12, Wave::Saw, 0.4f, {0.02f, 0.05f, 0.8f, 0.15f});
      buzz.vibrato = 1.2f;
      buzz.cutoff = 2500;
      Render(bus, buzz);
      break;
    }
    case SfxKind::Sting: {
      Tone buzz = Note(0, 0.1f, note - 5, Wave::Saw, 0.4f, {0.005f, 0.03f, 0.8f, 0.05f});
      buzz.vibrato = 1.5f;
      buzz.cutoff = 3000;
      Render(bus, buzz);
      Render(bus, Sweep(0.1f, 0.05f, note + 12, note + 19, Wave::Triangle, 0.35f));
      break;
    }
    case SfxKind::Pickup:
      Arpeggio(bus, 0, note, {0, 7, 12, 19}, 0.045f, Wave::Sine, 0.5f);
      // Four arpeggio notes spaced 0.045 apart make 0.18, so this note falls where a fifth one
      // would.
      Render(bus, Note(0.18f, 0.2f, note + 24, Wave::Bell, 0.3f, {0.002f, 0.15f, 0.3f, 0.25f}));
      break;
    case SfxKind::Roar: {
      Tone growl = Sweep(0, 0.9f, low + 12, low, Wave::Saw, 0.6f, {0.06f, 0.2f, 0.8f, 0.4f});
      growl.vibrato = 2.0f;
      growl.cutoff = 900;
      Render(bus, growl);
      Render(bus, Hiss(0, 0.9f, 1200, 400, 0.5f, seed, {0.08f, 0.2f, 0.7f, 0.4f}));
      break;
    }
    case SfxKind::Explosion:
      Render(bus, Sweep(0, 0.25f, low + 7, low - 12, Wave::Sine, 1.0f, {0.002f, 0.2f, 0.4f, 0.3f}));
      Render(bus, Hiss(0, 0.4f, 5000, 300, 0.9f, seed, {0.001f, 0.2f, 0.5f, 0.5f}));
      break;
    case SfxKind::Breath:
      Render(bus, Hiss(0, 1.1f, 1500, 4000, 0.8f, seed, {0.08f, 0.2f, 0.8f, 0.3f}));
      Render(bus, Sweep(0, 1.1f, low + 5, low, Wave::Saw, 0.25f, {0.1f, 0.2f, 0.8f, 0.3f}));
      break;
    case SfxKind::Buff:
      // The step sets both pitch and delay, giving a strummed chord: starts at 0, 0.08, 0.14 and
      // 0.24 seconds.
      for (int step : {0, 4, 7, 12}) {
        Tone t = Note(step * 0.02f, 0.4f, note + static_cast<float>(step), Wave::Bell, 0.3f, {0.05f, 0.2f, 0.5f, 0.25f});
        t.vibrato = 0.2f;
        Render(bus, t);
      }
      break;
    case SfxKind::Zap:
      Render(bus, Sweep(0, 0.18f, note + 19, note - 5, Wave::Square, 0.45f, {0.001f, 0.05f, 0.8f, 0.08f}));
      Render(bus, Hiss(0, 0.05f, 8000, 3000, 0.2f, seed));
      break;
    case SfxKind::Beeps:
      for (int i = 0; i < 3; ++i) {
        // Three different stretches of the hash choose offsets of 0, 5 or 10 semitones. For h =
        // 100 the remainders are 1, 0 and 1, giving note + 5, note, note + 5.
        const float step = static_cast<float>(((h >> (i * 3)) % 3) * 5);
        Render(bus, Note(i * 0.09f * pace, 0.05f, note + step, Wave::Square, 0.35f, {0.002f, 0.02f, 0.8f, 0.02f}));
      }
      break;
    case SfxKind::Swish:
      Render(bus, Hiss(0, 0.12f, 1500, 7000, 0.7f, seed, {0.03f, 0.05f, 0.7f, 0.1f}));
      break;
    case SfxKind::Thud:
      Render(bus, Sweep(0, 0.08f, low + 12, low, Wave::Sine, 1.0f, {0.001f, 0.1f, 0.3f, 0.15f}));
      Render(bus, Hiss(0, 0.04f, 1500, 400, 0.5f, seed));
      break;
    case SfxKind::Bite:
      Render(bus, Hiss(0, 0.03f, 5000, 2000, 0.6f, seed, {0.001f, 0.02f, 0.5f, 0.04f}));
      // The second snap takes another seed so that its noise differs from the first.
      Render(bus, Hiss(0.08f, 0.03f, 4000, 1500, 0.6f, seed + 1, {0.001f, 0.02f, 0.5f, 0.05f}));
      Render(bus, Note(0.08f, 0.03f, note - 12, Wave::Triangle, 0.3f));
      break;
    case SfxKind::Shoot:
      Render(bus, Sweep(0, 0.12f, note + 7, note - 5, Wave::Triangle, 0.5f));
      Render(bus, Hiss(0, 0.05f, 6000, 2000, 0.3f, seed));
      break;
    case SfxKind::FireShot:
      Render(bus, Hiss(0, 0.2f, 800, 3000, 0.8f, seed, {0.02f, 0.05f, 0.7f, 0.12f}));
      Render(bus, Sweep(0, 0.15f, low + 19, low + 12, Wave::Saw, 0.25f));
      break;
    case SfxKind::WindShot: {
      NoiseHit gust = Hiss(0, 0.25f, 600, 2500, 0.8f, seed, {0.06f, 0.05f, 0.8f, 0.15f});
      Render(bus, gust);
      break;
    }
    case SfxKind::IceShot:
      Render(bus, Note(0, 0.05f, note + 12, Wave::Bell, 0.45f, {0.001f, 0.1f, 0.3f, 0.2f}));
      Render(bus, Note(0.03f, 0.05f, note + 16, Wave::Bell, 0.35f, {0.001f, 0.1f, 0.3f, 0.2f}));
      Render(bus, Hiss(0, 0.06f, 9000, 5000, 0.2f, seed));
      break;
    case SfxKind::Pop:
      Render(bus, Sweep(0, 0.04f, note - 5, note + 7, Wave::Sine, 0.8f, {0.001f, 0.03f, 0.4f, 0.06f}));
      break;
    case SfxKind::Spooky: {
      Tone wail = Sweep(0, 0.35f, note, note - 7, Wave::Sine, 0.5f, {0.05f, 0.1f, 0.8f, 0.2f});
      wail.vibrato = 0.8f;
      Render(bus, wail);
      break;
    }
    case SfxKind::Impact:
      Render(bus, Sweep(0, 0.04f, note - 12, note - 24, Wave::Sine, 0.8f, {0.001f, 0.05f, 0.3f, 0.1f}));
      Render(bus, Hiss(0, 0.03f, 3000, 800, 0.5f, seed, {0.001f, 0.03f, 0.4f, 0.08f}));
      break;
    case SfxKind::Cannon:
      Render(bus, Sweep(0, 0.12f, low + 5, low - 7, Wave::Sine, 1.0f, {0.001f, 0.15f, 0.4f, 0.25f}));
      Render(bus, Hiss(0, 0.15f, 2500, 300, 0.6f, seed, {0.001f, 0.1f, 0.4f, 0.3f}));
      break;
    case SfxKind::Blip:
      Render(bus, Note(0, 0.05f, note, Wave::Triangle, 0.6f, {0.002f, 0.05f, 0.5f, 0.12f}));
      // Shifting the hash picks the second note from other bits, so two unknown names that share a
      // first note can still differ in the second.
      Render(bus, Note(0.06f, 0.04f, NoteOf(h >> 8, 72), Wave::Triangle, 0.45f, {0.002f, 0.05f, 0.5f, 0.1f}));
      break;
  }
}

}  // namespace

// The exact table goes first because some names also fit the endings: BaseAttack is a Cannon
// there, but would otherwise end up as Swish.
SfxKind SfxKindOf(std::string_view name) {
  for (const NamedKind& named : kNamedSounds) {
    if (name == named.name) return named.kind;
  }
  if (EndsWith(name, "AttackImpact")) return SfxKind::Impact;
  if (EndsWith(name, "Attack")) {
    // The first fragment found wins, so order matters. StagBeetle also contains Bee and must stay
    // ahead of it, or StagBeetleAttack would become Sting instead of Thud.
    for (const NamedKind& timbre : kAttackTimbres) {
      if (name.find(timbre.name) != std::string_view::npos) return timbre.kind;
    }
    return SfxKind::Swish;
  }
  return SfxKind::Blip;
}

AudioClip SynthesizeEffect(std::string_view name) {
  const SfxKind kind = SfxKindOf(name);
  uint32_t h = HashText(name);
  // The second star rings higher than the first, whatever the hashes say.
  if (kind == SfxKind::Star) h = h / 15 * 15 + (EndsWith(name, "2") ? 8 : 6);
  Bus bus(static_cast<size_t>(LengthOf(kind) * kRate), false);
  Compose(bus, kind, h);
  // Has to follow Compose, since it shapes what is already in the bus. A clip that starts or stops
  // away from zero gives an audible click.
  bus.FadeEdges(0.003f, 0.012f);
  return bus.Render(false, kind == SfxKind::Click ? 0.6f : 0.8f);
}

// The list is built once, on the first call, and later calls return the same vector. Names come
// without a folder prefix.
const std::vector<std::string>& KnownEffectNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const NamedKind& named : kNamedSounds) all.emplace_back(named.name);
    for (const char* attack : kAttackSounds) all.emplace_back(attack);
    return all;
  }();
  return names;
}
