/*
 * Checks the pictures that SpriteArt draws for path names: that they exist, differ, repeat exactly
 * and agree with the game's rule tables. Tests that only look at pixels go through one shared
 * cache, while those about caching or logging make their own SpriteArt so that earlier requests
 * cannot affect them. Several tests walk SpriteArt::KnownPaths or the creature and monster tables,
 * so new entries there are covered without a change here. The last test writes contact sheets and
 * runs only when an environment variable is set.
 */
#include "services/art/CreatureTable.h"
#include "services/art/ImageFile.h"
#include "services/art/SpriteArt.h"

#include "platform/Log.h"
#include "rules/ItemKinds.h"
#include "rules/MonsterRoster.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// One shared cache for the tests that only look at pictures: drawing every
// sprite is the slow part.
const Image& Drawn(const std::string& path) {
  static SpriteArt art;
  return art.GetSpriteImage(path);
}

// Share of pixels with alpha of at least 32: 1024 such pixels in a 64 by 64 image give 0.25. The
// image must not be empty, since the pixel count is the divisor.
double VisibleShare(const Image& image) {
  size_t visible = 0;
  for (size_t i = 3; i < image.rgba.size(); i += 4) visible += image.rgba[i] >= 32;
  return static_cast<double>(visible) / (image.rgba.size() / 4);
}

TEST(SpriteArt, EveryKnownPathIsARealPicture) {
  // Every class of path the game asks for, each at least once.
  const std::vector<std::string> classes = {"MonsterIcon/",  "Battle/Unit/", "_Element", "Battle/Projectile/", "Battle/Base/",
                                            "Battle/Background/", "Battle/Drop/", "Equipment/", "UI/", "EventIcon/", "Icon/", "Particle/"};
  // Collects the classes met on the way. The final count fails if a class has no path left in the
  // known list.
  std::set<std::string> seen;
  for (const std::string& path : SpriteArt::KnownPaths()) {
    SCOPED_TRACE(path);
    const Image& image = Drawn(path);
    // Asserted first because the measurements below need pixels.
    ASSERT_FALSE(image.Empty());
    ASSERT_EQ(image.rgba.size(), static_cast<size_t>(image.width) * image.height * 4);
    // Not one flat colour and not (almost) invisible.
    EXPECT_GE(image.DistinctColours(16), 8);
    // Particles and the empty item slot are mostly transparent by nature, so they need only 2%
    // visible where the others need 8%.
    EXPECT_GT(VisibleShare(image), path.find("Particle/") != std::string::npos || path == "UI/ItemEmpty" ? 0.02 : 0.08);
    EXPECT_NE(image.rgba, SpriteArt::Placeholder().rgba);
    for (const std::string& c : classes) {
      // Matched anywhere in the path, because "_Element" does not stand at the front.
      if (path.find(c) != std::string::npos) seen.insert(c);
    }
  }
  EXPECT_EQ(seen.size(), classes.size());
}

TEST(SpriteArt, SamePathSamePixelsEveryTime) {
  SpriteArt first, second;
  for (const char* path : {"MonsterIcon/FireDragon", "Battle/Background/BackgroundStage3", "Equipment/WarriorSword", "UI/IconGold",
                           "Battle/Base/EnemyMine"}) {
    EXPECT_EQ(first.GetSpriteImage(path).rgba, second.GetSpriteImage(path).rgba) << path;
    // The static call draws without either cache, so this compares a cached picture with a new
    // drawing.
    EXPECT_EQ(first.GetSpriteImage(path).rgba, SpriteArt::Render(path).rgba) << path;
  }
  // Cached: the same picture object comes back.
  EXPECT_EQ(&first.GetSpriteImage("UI/IconGold"), &first.GetSpriteImage("UI/IconGold"));
  // Five different paths were asked for, some of them repeatedly, and repeats add nothing.
  EXPECT_EQ(first.CachedCount(), 5u);
}

TEST(SpriteArt, DifferentNamesGiveDifferentPictures) {
  const std::vector<std::string> groups = {"MonsterIcon/", "Battle/Unit/", "_Element", "Equipment/", "Battle/Base/", "Battle/Background/",
                                           "UI/ItemFrame_", "UI/unit_bg_", "UI/stage_", "EventIcon/"};
  for (const std::string& group : groups) {
    std::set<std::string> pictures;  // the pixels as bytes
    size_t members = 0;
    for (const std::string& path : SpriteArt::KnownPaths()) {
      if (path.find(group) == std::string::npos) continue;
      ++members;
      // The set keeps equal pictures once, so its size matches the member count only if no two are
      // alike.
      const std::vector<uint8_t> rgba = Drawn(path).rgba;
      pictures.emplace(rgba.begin(), rgba.end());
    }
    // Without this, a group that matched no path would pass below with 0 equal to 0.
    EXPECT_GE(members, 2u) << group;
    EXPECT_EQ(pictures.size(), members) << group;
  }
}

TEST(SpriteArt, TheSecondIconFrameDiffersFromTheFirst) {
  for (const CreatureKind& kind : CreatureKinds()) {
    // The second frame has the same path with a "2" at the end.
    const std::string icon = std::string("MonsterIcon/") + kind.prefabName;
    EXPECT_NE(Drawn(icon).rgba, Drawn(icon + "2").rgba) << icon;
  }
}

TEST(SpriteArt, BossesStandOnABiggerCanvas) {
  EXPECT_GT(Drawn("Battle/Unit/DragonBoss").width, Drawn("Battle/Unit/FireDragon").width);
  // Only the battle sprite grows; the icons keep one width for bosses and ordinary monsters.
  EXPECT_EQ(Drawn("MonsterIcon/DragonBoss").width, Drawn("MonsterIcon/FireDragon").width);
}

// Height of the lowest solid pixel's bottom edge as a share of the image, 0 at the top and 1 at
// the bottom. In a 192-pixel image with its last solid row at 181 this is 182 / 192, about 0.95.
// Alpha of 200 or less is ignored, so a faint shadow does not count as feet.
double LowestOpaqueRow(const Image& image) {
  int lowest = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Rows are visited from top to bottom, so the last assignment is the lowest one.
      if (image.At(x, y).a > 200) lowest = y;
    }
  }
  return static_cast<double>(lowest + 1) / image.height;
}

TEST(SpriteArt, WalkersStandOnTheGroundLineAndFlyersHover) {
  // Walking units' feet reach the line about 95% down, where the renderer
  // puts the lane; flying ones hover above their shadow.
  for (const CreatureKind& kind : CreatureKinds()) {
    const double lowest = LowestOpaqueRow(Drawn(std::string("Battle/Unit/") + kind.prefabName));
    // Bees, bats and clouds fly in all their variants, but ghosts only in those below 2. A new
    // flying family has to be added here, or it is held to the walkers' limits.
    const bool flies = kind.family == CreatureFamily::Bee || kind.family == CreatureFamily::Bat || kind.family == CreatureFamily::Cloud ||
                       (kind.family == CreatureFamily::Ghost && kind.variant < 2);
    if (flies) {
      EXPECT_LT(lowest, 0.88) << kind.prefabName;
    } else {
      EXPECT_GE(lowest, 0.9) << kind.prefabName;
      EXPECT_LE(lowest, 0.975) << kind.prefabName;
    }
  }
}

TEST(SpriteArt, UnknownPathShowsThePlaceholderAndLogsOnce) {
  Log::Capture capture;
  // The shared cache may already have met this path and logged it, so counting log lines needs a
  // new instance.
  SpriteArt art;
  EXPECT_FALSE(SpriteArt::Has("MonsterIcon/NoSuchMonster"));
  const Image& image = art.GetSpriteImage("MonsterIcon/NoSuchMonster");
  EXPECT_EQ(image.rgba, SpriteArt::Placeholder().rgba);
  EXPECT_EQ(image.At(0, 0), (Rgba{255, 0, 255, 255}));
  // The placeholder alternates magenta and black, and pixel 8 of the top row already lies in a
  // black part.
  EXPECT_EQ(image.At(8, 0), (Rgba{0, 0, 0, 255}));
  // A second request for the same path, which must not add another log line.
  art.GetSpriteImage("MonsterIcon/NoSuchMonster");
  int mentions = 0;
  for (const std::string& line : capture.Lines()) mentions += line.find("MonsterIcon/NoSuchMonster") != std::string::npos;
  EXPECT_EQ(mentions, 1);
  // Near misses are unknown too: the path is matched exactly.
  for (const char* path : {"", "MonsterIcon/", "monstericon/FireDragon", "MonsterIcon/FireDragon3", "Battle/Fire_element"}) {
    // The cases are an empty path, a folder alone, a wrong capital in the folder, a third frame
    // and a small "e" in "_element".
    EXPECT_FALSE(SpriteArt::Has(path)) << path;
  }
}

TEST(SpriteArt, EveryMonsterKindAndItemKindOfTheRulesHasItsArt) {
  for (const MonsterKindRow& kind : MonsterRoster()) {
    const std::string name = kind.className;
    SCOPED_TRACE(name);
    EXPECT_TRUE(SpriteArt::Has("MonsterIcon/" + name));
    EXPECT_TRUE(SpriteArt::Has("MonsterIcon/" + name + "2"));
    EXPECT_TRUE(SpriteArt::Has("Battle/Unit/" + name));
    // The art's elements (its colours) are the kind's.
    const CreatureKind* art = FindCreatureKind(name);
    ASSERT_NE(art, nullptr);
    auto monster = CreateMonster(name);
    ASSERT_NE(monster, nullptr);
    // Calling front() on an empty list is undefined, so the test stops here first.
    ASSERT_FALSE(monster->element.empty());
    EXPECT_EQ(art->element1, monster->element.front());
    // A monster with a single element must have None as its art's second one.
    const enumElement second = monster->element.size() > 1 ? monster->element[1] : enumElement::None;
    EXPECT_EQ(art->element2, second);
  }
  // Each roster kind was found above, so equal sizes also rule out art for a creature the rules do
  // not have.
  EXPECT_EQ(CreatureKinds().size(), MonsterRoster().size());
  for (const ItemKindRow& item : ItemKindTable()) {
    EXPECT_TRUE(SpriteArt::Has(std::string("Equipment/") + item.className)) << item.className;
  }
}

TEST(SpriteArt, RangedLinesHaveTheirProjectiles) {
  // Shots are named after the first form of the shooter's line.
  for (const char* name : {"BaseProjectile1", "AimBotProjectile", "AngelProjectile", "BlazeProjectile", "BudProjectile",
                           "BreezeProjectile", "FireflyProjectile", "FlowerPotProjectile", "FrostconeProjectile", "PhantomProjectile",
                           "ScorpioProjectile"}) {
    EXPECT_TRUE(SpriteArt::Has(std::string("Battle/Projectile/") + name)) << name;
  }
}

// Not a check: writes contact sheets of every sprite for a person to look
// at. Run with PEBBLE_ART_SHEET=/some/folder.
TEST(SpriteArtSheet, WritesContactSheetsWhenAsked) {
  const char* folder = std::getenv("PEBBLE_ART_SHEET");
  // An unset variable skips the test, so a normal run writes no files.
  if (folder == nullptr) GTEST_SKIP() << "set PEBBLE_ART_SHEET to a folder to get the contact sheets";
  SpriteArt art;
  const std::pair<const char*, int> sheets[] = {{"MonsterIcon/", 128}, {"Battle/Unit/", 192}, {"Equipment/", 128},
                                                {"UI/", 128},          {"Battle/", 256},      {"EventIcon/", 128}};
  for (const auto& [prefix, cell] : sheets) {
    // These pointers are used after later requests have added to the cache, so the cache must not
    // move pictures it already holds.
    std::vector<const Image*> images;
    for (const std::string& path : SpriteArt::KnownPaths()) {
      // "Battle/" is also the start of every unit path, and units have a sheet of their own.
      if (StartsWith(path, prefix) && (std::string(prefix) != "Battle/" || !StartsWith(path, "Battle/Unit/"))) {
        images.push_back(&art.GetSpriteImage(path));
      }
    }
    std::string file = prefix;
    // Slashes would be read as folders, so "Battle/Unit/" becomes "Battle_Unit_sheet.png".
    for (char& ch : file) ch = ch == '/' ? '_' : ch;
    EXPECT_TRUE(WritePng(ContactSheet(images, cell, 10), std::filesystem::path(folder) / (file + "sheet.png")));
  }
}

}  // namespace
