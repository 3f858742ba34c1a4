#pragma once
// Every drawing the sprite table can ask for, one function per picture
// kind. Each draws into a canvas whose design box is 100 units wide (and as
// tall as the image's aspect gives); SpriteArt picks the pixel size.
#include "rules/Enums.h"
#include "services/art/Raster.h"

#include <cstdint>
#include <string_view>

// Icons (IconArt.cpp).
void DrawElementBadge(Canvas& canvas, enumElement element);
void DrawCoinIcon(Canvas& canvas);
void DrawGemIcon(Canvas& canvas);
void DrawEnergyIcon(Canvas& canvas);
void DrawManaIcon(Canvas& canvas);
void DrawStarIcon(Canvas& canvas, bool earned);
void DrawLockIcon(Canvas& canvas);
void DrawChestIcon(Canvas& canvas);
void DrawEmptySlotIcon(Canvas& canvas);
enum class MenuIcon { Castle, Monster, Battle, Inventory, Shop };
void DrawMenuIcon(Canvas& canvas, MenuIcon icon);
// False when `itemClass` is not an item kind the art knows.
bool DrawItemIcon(Canvas& canvas, std::string_view itemClass, uint32_t seed);
bool DrawEventIcon(Canvas& canvas, std::string_view iconName);
void DrawAppIcon(Canvas& canvas);

// Interface pieces (UiArt.cpp).
enum class FrameTone { Brown, Green, Blue, Purple, Orange, Red };
void DrawItemFrame(Canvas& canvas, FrameTone tone);
void DrawUnitCard(Canvas& canvas, FrameTone tone);  // 100 x 125 units
void DrawStageButton(Canvas& canvas, int state);    // 0 locked, 1 playable, 2 won
void DrawMenuTab(Canvas& canvas, bool selected);    // 100 x 80 units
void DrawButton(Canvas& canvas, Colour colour);     // 100 x 37.5 units
void DrawPanel(Canvas& canvas, bool dark);          // 100 x 100 units
void DrawCloseButton(Canvas& canvas);
void DrawBarFrame(Canvas& canvas);                  // 100 x 12.5 units
void DrawBarFill(Canvas& canvas, Colour colour);    // 100 x 12.5 units
void DrawTutorialArrow(Canvas& canvas);             // points down at what to press

// Battle scenery (SceneArt.cpp).
enum class BaseKind { PlayerCastle, EnemyCastle, EnemyMine, EnemyGoldMine };
void DrawBase(Canvas& canvas, BaseKind kind, uint32_t seed);       // 100 x 125 units
enum class Dungeon { Forest, Mine, Volcano };
void DrawBackground(Canvas& canvas, Dungeon dungeon, uint32_t seed);  // 100 x 50 units
void DrawProjectile(Canvas& canvas, enumElement element, int style);
void DrawManaDrop(Canvas& canvas, int amount);
void DrawUnitShadow(Canvas& canvas);                                  // 100 x 25 units
enum class ParticleShape { Glow, Spark, Smoke, Star, Ring, Flame, Snow, Leaf, Heart, Coin };
void DrawParticle(Canvas& canvas, ParticleShape shape, uint32_t seed);
