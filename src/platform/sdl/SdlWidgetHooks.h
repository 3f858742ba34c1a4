#pragma once
// What the interface widgets ask of the desktop backend (ui/widgets/
// WidgetHooks.h): the size a text takes with the game's fonts, and the pixel
// size of a sprite path. Installed once at start-up.
namespace SdlWidgetHooks {
void Install();
}  // namespace SdlWidgetHooks
