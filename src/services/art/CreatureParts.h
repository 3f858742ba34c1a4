#pragma once
// The pieces every creature drawing is made of: shaded, outlined body parts,
// eyes, mouths, blush, shine and the ground shadow. Creatures are drawn in a
// 100 x 100 design box facing right (the player's side walks to the right;
// the enemy's copy is mirrored by the renderer), their soft shadow centred
// just below y = 92 and their feet resting on it.
#include "services/art/CreatureTable.h"
#include "services/art/Raster.h"

#include <cstdint>

struct CreatureLook {
  Colour body;    // the first element's colour
  Colour accent;  // the second element's colour, or the first one's accent
  Colour trim;    // the first element's accent (wings, crests, markings)
  Colour belly;   // a pale tint of the body
  Colour line;    // outline ink
  float width = 2.4f;  // outline width in design units
  bool excited = false;  // the alternate frame: glowing, happy eyes
  bool boss = false;
  uint32_t seed = 0;

  static CreatureLook For(const CreatureKind& kind, bool excited, uint32_t seed);
};

class CreaturePainter {
 public:
  static constexpr float Ground = 92.0f;

  CreaturePainter(RasterCanvas& canvas, const CreatureLook& look) : canvas_(canvas), look_(look) {}

  RasterCanvas& canvas() { return canvas_; }
  const CreatureLook& look() const { return look_; }

  // A shaded part with the creature's outline.
  void Part(const Shape& shape, Colour fill);
  // An outlined part in a flat colour (claws, teeth, stripes).
  void Flat(const Shape& shape, Colour fill);
  // An unoutlined overlay (markings, belly plates, glows).
  void Detail(const Shape& shape, const Paint& paint);
  // A thin line in the outline ink.
  void Line(const Shape& shape, float width);

  // An eye of height 2r: white, a big pupil looking forward, two shines.
  // `angry` > 0 draws a frowning brow; the excited frame turns it into a
  // happy arc.
  void Eye(Vec2 centre, float r, float angry = 0);
  // A smile of the given width; `open` draws an open mouth with a tongue;
  // `fangs` adds little teeth at the corners.
  void Mouth(Vec2 centre, float width, bool open = false, int fangs = 0);
  void Blush(Vec2 centre, float r);
  void Shine(Vec2 centre, float r);
  void GroundShadow(float centreX, float halfWidth, float lift = 0);
  // The excited frame's glow around the creature and a few sparkles.
  void Aura(Vec2 centre, float radius);

 private:
  RasterCanvas& canvas_;
  const CreatureLook& look_;
};

// Draws the whole creature for `kind` into the 100 x 100 design box.
void DrawCreature(RasterCanvas& canvas, const CreatureKind& kind, bool excited, uint32_t seed);

// One function per body family (see CreatureFamily), in the Creature*.cpp
// files.
void DrawDragon(CreaturePainter& p, int variant);
void DrawGolem(CreaturePainter& p, int variant);
void DrawWorm(CreaturePainter& p, int variant);
void DrawBee(CreaturePainter& p, int variant);
void DrawPlant(CreaturePainter& p, int variant);
void DrawShell(CreaturePainter& p, int variant);
void DrawGhost(CreaturePainter& p, int variant);
void DrawReaper(CreaturePainter& p, int variant);
void DrawRobot(CreaturePainter& p, int variant);
void DrawBomb(CreaturePainter& p, int variant);
void DrawFlame(CreaturePainter& p, int variant);
void DrawCloud(CreaturePainter& p, int variant);
void DrawCone(CreaturePainter& p, int variant);
void DrawBeast(CreaturePainter& p, int variant);
void DrawBat(CreaturePainter& p, int variant);
void DrawSnake(CreaturePainter& p, int variant);
void DrawBug(CreaturePainter& p, int variant);
void DrawAngel(CreaturePainter& p, int variant);
void DrawImp(CreaturePainter& p, int variant);
void DrawEgg(CreaturePainter& p, int variant);
void DrawDummy(CreaturePainter& p, int variant);
void DrawTreant(CreaturePainter& p, int variant);
