/*
 * Turns a sprite path into pixels. Four Add functions fill one shared table that maps a path to a
 * recipe, a pixel size plus a drawing callback; it is built on the first lookup and not changed
 * afterwards. Render finds the recipe, makes an image of its size, lays a canvas 100 units wide
 * over it and runs the callback with a seed hashed from the path. GetSpriteImage puts a per-object
 * cache in front of Render, while the static functions keep no pictures. Callbacks work in units
 * rather than pixels, so one drawing can serve several image sizes.
 */
#include "services/art/SpriteArt.h"

#include "platform/Log.h"
#include "rules/EnumText.h"
#include "rules/Enums.h"
#include "services/art/ArtDrawers.h"
#include "services/art/CreatureParts.h"
#include "services/art/CreatureTable.h"
#include "services/art/Palette.h"

#include <functional>

namespace {

struct Recipe {
  // Size in pixels. The canvas is 100 units across whatever the width, so its height in units is
  // 100 * height / width: a 128 x 160 card is 125 units tall, a 256 x 32 bar 12.5.
  int width;
  int height;
  std::function<void(RasterCanvas&, uint32_t seed)> draw;
};

using RecipeTable = std::map<std::string, Recipe, std::less<>>;

// How each monster line's shots look; others get an orb of their element.
struct ProjectileLook {
  const char* monster;
  int style;
};
constexpr ProjectileLook kProjectileLooks[] = {
    {"AimBot", 5}, {"Angel", 7}, {"Phantom", 8}, {"Scorpio", 9}, {"FlowerPot", 2}, {"Bud", 2},
};

// A name in kProjectileLooks wins over the element: "AimBot" gets 5 even if its element1 is Fire,
// which by itself would give 1. An element1 outside the four cases falls back to 0.
int ProjectileStyle(const CreatureKind& kind) {
  for (const ProjectileLook& look : kProjectileLooks) {
    // With a string_view on one side, == compares characters and not addresses.
    if (std::string_view(kind.prefabName) == look.monster) return look.style;
  }
  switch (kind.element1) {
    case enumElement::Fire: return 1;
    case enumElement::Nature: return 2;
    case enumElement::Wind: return 3;
    case enumElement::Ice: return 4;
    default: return 0;
  }
}

// Adds two portraits, the battle art and the shot for each creature. Assigning through table[...]
// lets a later entry silently replace an earlier one, so a creature named like another plus "2"
// would share a portrait key with it.
void AddCreatures(RecipeTable& table) {
  for (const CreatureKind& kind : CreatureKinds()) {
    // The callbacks keep this pointer for as long as the table lives, which is until the program
    // ends. CreatureKinds() must therefore hand out storage that neither moves nor goes away.
    const CreatureKind* k = &kind;
    const std::string name = kind.prefabName;
    table["MonsterIcon/" + name] = {128, 128, [k](RasterCanvas& c, uint32_t seed) { DrawCreature(c, *k, false, seed); }};
    table["MonsterIcon/" + name + "2"] = {128, 128, [k](RasterCanvas& c, uint32_t seed) { DrawCreature(c, *k, true, seed); }};
    // Bosses use the same drawing with more pixels: a unit covers 2.88 pixels at 288 and 1.92 at
    // 192, so the proportions stay the same.
    const int size = kind.boss ? 288 : 192;
    table["Battle/Unit/" + name] = {size, size, [k](RasterCanvas& c, uint32_t seed) { DrawCreature(c, *k, false, seed); }};
    // Worked out once here and captured by value, so the name search isn't repeated when the shot
    // is drawn.
    const int style = ProjectileStyle(kind);
    table["Battle/Projectile/" + name + "Projectile"] = {64, 64, [k, style](RasterCanvas& c, uint32_t) { DrawProjectile(c, k->element1, style); }};
  }
  // Belongs to no creature, so its element and style are fixed here; ProjectileStyle does not
  // return 6.
  table["Battle/Projectile/BaseProjectile1"] = {64, 64, [](RasterCanvas& c, uint32_t) { DrawProjectile(c, enumElement::None, 6); }};
}

void AddIcons(RecipeTable& table) {
  for (const auto& [element, name] : EnumTraits<enumElement>::names) {
    // A plain copy, because a C++17 lambda cannot capture a structured binding. The other loops
    // over name and value pairs need the same step.
    const enumElement e = element;
    table[std::string("Battle/") + name + "_Element"] = {96, 96, [e](RasterCanvas& c, uint32_t) { DrawElementBadge(c, e); }};
  }
  for (const char* item : {"AdventurerBoots", "Bracer", "Broadsword", "Buckler", "Dagger", "DiscountRing", "RubyNecklace", "AegisShield",
                           "CriticalMallet", "DeadlyPlant", "EvasiveBoots", "GoldenBow", "HasteGlove", "HealingOrb", "RegenerationRing",
                           "WarriorSword", "Emerald"}) {
    // The name is both the end of the path and the argument that tells DrawItemIcon what to draw,
    // so a new item must be spelled the way that function expects. The callback owns its copy of
    // the string.
    const std::string name = item;
    table["Equipment/" + name] = {128, 128, [name](RasterCanvas& c, uint32_t seed) { DrawItemIcon(c, name, seed); }};
  }
  table["UI/IconGold"] = {96, 96, [](RasterCanvas& c, uint32_t) { DrawCoinIcon(c); }};
  table["UI/IconGem"] = {96, 96, [](RasterCanvas& c, uint32_t) { DrawGemIcon(c); }};
  table["UI/IconEnergy"] = {96, 96, [](RasterCanvas& c, uint32_t) { DrawEnergyIcon(c); }};
  table["UI/IconMana"] = {96, 96, [](RasterCanvas& c, uint32_t) { DrawManaIcon(c); }};
  table["UI/IconLock"] = {96, 96, [](RasterCanvas& c, uint32_t) { DrawLockIcon(c); }};
  table["UI/IconChest"] = {128, 128, [](RasterCanvas& c, uint32_t) { DrawChestIcon(c); }};
  table["UI/ItemEmpty"] = {128, 128, [](RasterCanvas& c, uint32_t) { DrawEmptySlotIcon(c); }};
  table["UI/Star"] = {64, 64, [](RasterCanvas& c, uint32_t) { DrawStarIcon(c, true); }};
  table["UI/StarEmpty"] = {64, 64, [](RasterCanvas& c, uint32_t) { DrawStarIcon(c, false); }};
  const std::pair<const char*, MenuIcon> menuIcons[] = {{"Castle", MenuIcon::Castle}, {"Monster", MenuIcon::Monster},
                                                        {"Battle", MenuIcon::Battle}, {"Inventory", MenuIcon::Inventory},
                                                        {"Shop", MenuIcon::Shop}};
  for (const auto& [name, icon] : menuIcons) {
    const MenuIcon i = icon;
    // These share the "UI/Icon" prefix with the currency, lock and chest icons above, so a menu
    // name such as "Gold" would overwrite one of them.
    table[std::string("UI/Icon") + name] = {128, 128, [i](RasterCanvas& c, uint32_t) { DrawMenuIcon(c, i); }};
  }
  for (const char* name : {"DailyLoginGift", "WeekendGift", "FirstTimeQuest", "NewPlayerPack"}) {
    const std::string icon = name;
    table["EventIcon/" + icon] = {128, 128, [icon](RasterCanvas& c, uint32_t) { DrawEventIcon(c, icon); }};
  }
  table["Icon/512x512_icon"] = {512, 512, [](RasterCanvas& c, uint32_t) { DrawAppIcon(c); }};
}

void AddInterface(RecipeTable& table) {
  const std::pair<const char*, FrameTone> frames[] = {{"brown", FrameTone::Brown}, {"green", FrameTone::Green},
                                                      {"blue", FrameTone::Blue},   {"purple", FrameTone::Purple},
                                                      {"orange", FrameTone::Orange}, {"red", FrameTone::Red}};
  for (const auto& [name, tone] : frames) {
    const FrameTone t = tone;
    table[std::string("UI/ItemFrame_") + name] = {128, 128, [t](RasterCanvas& c, uint32_t) { DrawItemFrame(c, t); }};
    // Taller than the item frame of the same tone: 160 pixels at this width make 125 units, and
    // DrawUnitCard lays out its card and shadow to fit that height.
    table[std::string("UI/unit_bg_") + name] = {128, 160, [t](RasterCanvas& c, uint32_t) { DrawUnitCard(c, t); }};
  }
  // The number is the state DrawStageButton switches on: 0 locked, 1 default, 2 complete.
  table["UI/stage_lock"] = {128, 128, [](RasterCanvas& c, uint32_t) { DrawStageButton(c, 0); }};
  table["UI/stage_default"] = {128, 128, [](RasterCanvas& c, uint32_t) { DrawStageButton(c, 1); }};
  table["UI/stage_complete"] = {128, 128, [](RasterCanvas& c, uint32_t) { DrawStageButton(c, 2); }};
  table["UI/menu_bg"] = {160, 128, [](RasterCanvas& c, uint32_t) { DrawMenuTab(c, false); }};
  table["UI/menu_bg_selected"] = {160, 128, [](RasterCanvas& c, uint32_t) { DrawMenuTab(c, true); }};
  const std::pair<const char*, Colour> buttons[] = {
      {"green", Colour::Bytes(96, 200, 80)},   {"blue", Colour::Bytes(70, 150, 240)},  {"red", Colour::Bytes(236, 80, 80)},
      {"yellow", Colour::Bytes(255, 196, 50)}, {"grey", Colour::Bytes(150, 150, 164)}, {"purple", Colour::Bytes(160, 100, 230)}};
  for (const auto& [name, colour] : buttons) {
    const Colour col = colour;
    // 96 pixels at a width of 256 make 37.5 units, so DrawButton has to stay above that line.
    table[std::string("UI/Button_") + name] = {256, 96, [col](RasterCanvas& c, uint32_t) { DrawButton(c, col); }};
  }
  table["UI/Panel"] = {256, 256, [](RasterCanvas& c, uint32_t) { DrawPanel(c, false); }};
  table["UI/PanelDark"] = {256, 256, [](RasterCanvas& c, uint32_t) { DrawPanel(c, true); }};
  table["UI/TutorialArrow"] = {96, 96, [](RasterCanvas& c, uint32_t) { DrawTutorialArrow(c); }};
  table["UI/ButtonClose"] = {96, 96, [](RasterCanvas& c, uint32_t) { DrawCloseButton(c); }};
  table["UI/BarFrame"] = {256, 32, [](RasterCanvas& c, uint32_t) { DrawBarFrame(c); }};
  const std::pair<const char*, Colour> fills[] = {{"Health", Ink::Health}, {"Mana", Ink::Mana}, {"Energy", Ink::Energy},
                                                  {"Exp", Ink::Gold}};
  for (const auto& [name, colour] : fills) {
    const Colour col = colour;
    table[std::string("UI/BarFill_") + name] = {256, 32, [col](RasterCanvas& c, uint32_t) { DrawBarFill(c, col); }};
  }
}

void AddBattle(RecipeTable& table) {
  const std::pair<const char*, BaseKind> bases[] = {{"PlayerCastle", BaseKind::PlayerCastle}, {"EnemyCastle", BaseKind::EnemyCastle},
                                                    {"EnemyMine", BaseKind::EnemyMine}, {"EnemyGoldMine", BaseKind::EnemyGoldMine}};
  for (const auto& [name, kind] : bases) {
    const BaseKind k = kind;
    table[std::string("Battle/Base/") + name] = {256, 320, [k](RasterCanvas& c, uint32_t seed) { DrawBase(c, k, seed); }};
  }
  const std::pair<const char*, Dungeon> backgrounds[] = {
      {"BackgroundForest", Dungeon::Forest}, {"BackgroundStage2", Dungeon::Mine}, {"BackgroundStage3", Dungeon::Volcano}};
  for (const auto& [name, dungeon] : backgrounds) {
    const Dungeon d = dungeon;
    table[std::string("Battle/Background/") + name] = {1024, 512, [d](RasterCanvas& c, uint32_t seed) { DrawBackground(c, d, seed); }};
  }
  // The amount goes into both the path and the drawing: 15 gives "Battle/Drop/Drop15Mana". Another
  // amount has no entry and ends up as the placeholder.
  for (int amount : {15, 20, 25}) {
    table["Battle/Drop/Drop" + std::to_string(amount) + "Mana"] = {64, 64, [amount](RasterCanvas& c, uint32_t) { DrawManaDrop(c, amount); }};
  }
  table["Battle/Shadow"] = {128, 32, [](RasterCanvas& c, uint32_t) { DrawUnitShadow(c); }};
  // 128 x 16 has the same 8 to 1 shape as the 256 x 32 interface bars, so the same bar drawings
  // fit at half the size.
  table["Battle/BarHP_frame"] = {128, 16, [](RasterCanvas& c, uint32_t) { DrawBarFrame(c); }};
  table["Battle/BarHP_player"] = {128, 16, [](RasterCanvas& c, uint32_t) { DrawBarFill(c, Ink::Energy); }};
  table["Battle/BarHP_enemy"] = {128, 16, [](RasterCanvas& c, uint32_t) { DrawBarFill(c, Ink::Health); }};
  const std::pair<const char*, ParticleShape> particles[] = {
      {"Glow", ParticleShape::Glow}, {"Spark", ParticleShape::Spark}, {"Smoke", ParticleShape::Smoke}, {"Star", ParticleShape::Star},
      {"Ring", ParticleShape::Ring}, {"Flame", ParticleShape::Flame}, {"Snow", ParticleShape::Snow},   {"Leaf", ParticleShape::Leaf},
      {"Heart", ParticleShape::Heart}, {"Coin", ParticleShape::Coin}};
  for (const auto& [name, shape] : particles) {
    const ParticleShape s = shape;
    table[std::string("Particle/") + name] = {64, 64, [s](RasterCanvas& c, uint32_t seed) { DrawParticle(c, s, seed); }};
  }
}

// The table is a function-local static, so it is built on the first call, exactly once even if
// several threads arrive together. It is const from then on, which keeps iterators and references
// into it valid between calls.
const RecipeTable& Recipes() {
  static const RecipeTable table = [] {
    RecipeTable t;
    AddCreatures(t);
    AddIcons(t);
    AddInterface(t);
    AddBattle(t);
    return t;
  }();
  return table;
}

}  // namespace

bool SpriteArt::Has(std::string_view path) { return Recipes().find(path) != Recipes().end(); }

std::vector<std::string> SpriteArt::KnownPaths() {
  std::vector<std::string> paths;
  paths.reserve(Recipes().size());
  // Walking the map gives the paths in ascending string order, whatever order the Add functions
  // ran in.
  for (const auto& entry : Recipes()) paths.push_back(entry.first);
  return paths;
}

Image SpriteArt::Placeholder() {
  // Magenta and black squares: impossible to mistake for real art.
  Image image(64, 64);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Squares are 8 pixels wide, and the parity of column plus row picks the colour: pixel (8,
      // 0) gives 1 + 0, odd, so black; pixel (8, 8) gives 1 + 1, even, so magenta.
      const bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
      image.Set(x, y, magenta ? Rgba{255, 0, 255, 255} : Rgba{0, 0, 0, 255});
    }
  }
  return image;
}

Image SpriteArt::Render(std::string_view path) {
  // The table's std::less<> comparator lets find take the string_view directly, without building a
  // std::string. The whole path must match, including case.
  const auto found = Recipes().find(path);
  if (found == Recipes().end()) return Placeholder();
  const Recipe& recipe = found->second;
  Image image(recipe.width, recipe.height);
  RasterCanvas canvas(image, 100);
  // The seed comes from the full path, so a creature's portrait and its battle art are seeded
  // separately. Renaming a path changes the seed and with it the details of drawings that use it.
  recipe.draw(canvas, HashText(path));
  return image;
}

// The reference stays valid until Clear() or the end of this object, because the cache owns the
// image. The cache has no lock, so calls on one object must not overlap.
const Image& SpriteArt::GetSpriteImage(std::string_view path) {
  const auto cached = cache_.find(path);
  if (cached != cache_.end()) return *cached->second;
  // Reached only on a cache miss. The placeholder is cached under the unknown path too, which is
  // what limits the warning to one per path, until Clear() empties the cache.
  if (!Has(path)) Log::Warn("SpriteArt: no drawing for '{}', showing the placeholder", path);
  auto image = std::make_unique<Image>(Render(path));
  // Taken before the move, which leaves the pointer null. The image itself stays where it is on
  // the heap, so the reference still holds once the cache owns it.
  const Image& result = *image;
  cache_.emplace(std::string(path), std::move(image));
  return result;
}
