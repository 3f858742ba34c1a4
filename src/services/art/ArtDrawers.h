#pragma once
// Every drawing the sprite table can ask for, one function per picture
// kind. Each draws into a canvas whose design box is 100 units wide (and as
// tall as the image's aspect gives); SpriteArt picks the pixel size.
#include "rules/Enums.h"
#include "services/art/Raster.h"

#include <cstdint>
#include <string_view>

// Icons (IconArt.cpp).
void DrawElementBadge(RasterCanvas& canvas, enumElement element);
void DrawCoinIcon(RasterCanvas& canvas);
void DrawGemIcon(RasterCanvas& canvas);
void DrawEnergyIcon(RasterCanvas& canvas);
void DrawManaIcon(RasterCanvas& canvas);
void DrawStarIcon(RasterCanvas& canvas, bool earned);
void DrawLockIcon(RasterCanvas& canvas);
void DrawChestIcon(RasterCanvas& canvas);
void DrawEmptySlotIcon(RasterCanvas& canvas);
enum class MenuIcon { Castle, Monster, Battle, Inventory, Shop };
void DrawMenuIcon(RasterCanvas& canvas, MenuIcon icon);
// False when `itemClass` is not an item kind the art knows.
bool DrawItemIcon(RasterCanvas& canvas, std::string_view itemClass, uint32_t seed);
bool DrawEventIcon(RasterCanvas& canvas, std::string_view iconName);
void DrawAppIcon(RasterCanvas& canvas);

// Interface pieces (UiArt.cpp).
enum class FrameTone { Brown, Green, Blue, Purple, Orange, Red };
void DrawItemFrame(RasterCanvas& canvas, FrameTone tone);
void DrawUnitCard(RasterCanvas& canvas, FrameTone tone);  // 100 x 125 units
void DrawStageButton(RasterCanvas& canvas, int state);    // 0 locked, 1 playable, 2 won
void DrawMenuTab(RasterCanvas& canvas, bool selected);    // 100 x 80 units
void DrawButton(RasterCanvas& canvas, Colour colour);     // 100 x 37.5 units
void DrawPanel(RasterCanvas& canvas, bool dark);          // 100 x 100 units
void DrawCloseButton(RasterCanvas& canvas);
void DrawBarFrame(RasterCanvas& canvas);                  // 100 x 12.5 units
void DrawBarFill(RasterCanvas& canvas, Colour colour);    // 100 x 12.5 units
void DrawTutorialArrow(RasterCanvas& canvas);             // points down at what to press

// Battle scenery (SceneArt.cpp).
enum class BaseKind { PlayerCastle, EnemyCastle, EnemyMine, EnemyGoldMine };
void DrawBase(RasterCanvas& canvas, BaseKind kind, uint32_t seed);       // 100 x 125 units
enum class Dungeon { Forest, Mine, Volcano };
void DrawBackground(RasterCanvas& canvas, Dungeon dungeon, uint32_t seed);  // 100 x 50 units
void DrawProjectile(RasterCanvas& canvas, enumElement element, int style);
void DrawManaDrop(RasterCanvas& canvas, int amount);
void DrawUnitShadow(RasterCanvas& canvas);                                  // 100 x 25 units
enum class ParticleShape { Glow, Spark, Smoke, Star, Ring, Flame, Snow, Leaf, Heart, Coin };
void DrawParticle(RasterCanvas& canvas, ParticleShape shape, uint32_t seed);
