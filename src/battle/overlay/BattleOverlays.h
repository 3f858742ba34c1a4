#pragma once
// The overlay nodes of the battle scene and their templates.
//
//   "Battle/PrefabUI/DamageNumber"          a floating number: "TextShade"
//                                           behind "Text" (outlined)
//   "Battle/PrefabUI/BarMonsterHP"          a health bar: "bg" and the fill "barhp"
//   "Battle/PrefabUI/PopupBattleTips"       the tip banner: "bg" with "TextTips"
//   "Battle/PrefabUI/PopupTutorialElement"  the element tutorial: a full-screen
//                                           "Blocker" under its panel
//
// AddBattleOverlays builds, under the scene root:
//   CanvasWorld                  the world overlay (CanvasWorld), at the origin
//     UICanvasWorld              numbers and bars, in lane coordinates
//   CanvasBattlePopups           a screen canvas above the battle's interface
//     PopupBattleTips            hidden
//     PopupTutorialElement       hidden
// Call it before the battle engine's nodes join the scene: the bases get
// their bars and the stage shows its first tips while the engine sets up.
class CanvasWorld;
class Node;
class TemplateRegistry;

namespace BattleOverlays {

constexpr const char* kTipsTemplate = "Battle/PrefabUI/PopupBattleTips";
constexpr const char* kTutorialTemplate = "Battle/PrefabUI/PopupTutorialElement";
// Above the battle's own interface canvas.
constexpr int kPopupCanvasOrder = 20;

}  // namespace BattleOverlays

// Registers whatever is missing (a path that has a template keeps it).
void RegisterOverlayTemplates();
void RegisterOverlayTemplates(TemplateRegistry& registry);

// Builds the overlay nodes under the scene root; returns the world overlay.
CanvasWorld* AddBattleOverlays(Node& sceneRoot);
