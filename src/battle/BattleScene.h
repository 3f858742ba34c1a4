#pragma once
// The battle scene, "Scenes/SceneBattle": the node layout of the lane and
// its interface, with an EngineBattle wired to it. The engine's set-up runs
// when the built nodes join the scene (EngineBattle::Awake).
//
//   SceneBattle                  EngineBattle (the battle controller)
//     <background>               added by the engine, first child
//     MainCamera                 orthographic, looking along +z at the lane;
//                                pointer presses reach the default layer
//                                only (the mana pick-ups), not the units
//     HolderUnit                 at the origin: bases, units, shots, drops
//     CanvasUI                   1280 x 720 design canvas, scaled to the screen
//       BossFilter               full-screen tint (boss warning)
//       ManaPanel/IconMana, ManaPanel/ManaBarFrame/BarMana, ManaPanel/TextMana
//       ButtonPause              tappable (a GenericButtonBehaviour)
//       SummonBar/ButtonSummon0 .. ButtonSummon5
//                                tappable summon buttons (PrefabMonsterSummon),
//                                each with Border, IconMonster, IconElement,
//                                IconElement2, TextCost, ImageCooldown
//       BgDangerTime/TextDangerTime
//       WarningBoss/ParticleWarning1, WarningBoss/ParticleWarning2
//       TutorialArrow1
//       PopupWin, PopupLose, PopupPause   the result popups (when included)
//   CanvasWorld, CanvasBattlePopups       the overlays (when included)
// The names above are what tests and the headless player tap and find.
#include <string>

class Engine;
class EngineBattle;
class Node;

namespace BattleScene {

constexpr const char* kSceneName = "Scenes/SceneBattle";
constexpr int kSummonButtonCount = 6;
// The design resolution of the battle's canvas.
constexpr float kDesignWidth = 1280;
constexpr float kDesignHeight = 720;
// One lane unit on the canvas, in design pixels (the interface camera shows
// ten units over the 720-pixel height). The tutorial arrow floats 1.8 of
// these above its button.
constexpr float kCanvasPixelsPerUnit = 72;

// "ButtonSummon0" .. "ButtonSummon5".
std::string SummonButtonName(int index);

// Registers the scene builder and the battle's templates with the engine
// (Engine::Shared() without an argument). Registering again changes nothing.
void Register();
void Register(Engine& engine);

// What the scene brings besides the lane and its interface: the world
// overlay with the tip banner and the element tutorial, and the result and
// pause popups. Tests of the engine alone leave them out to watch the calls
// the engine makes.
struct Parts {
  bool overlays = true;
  bool resultPopups = true;
};
// The parts the registered builder uses (all, unless changed).
Parts& DefaultParts();

// The builder: builds the layout under sceneRoot and returns the engine
// component (its set-up has run by then).
EngineBattle* Build(Node& sceneRoot, const Parts& parts);
inline EngineBattle* Build(Node& sceneRoot) { return Build(sceneRoot, DefaultParts()); }

}  // namespace BattleScene
