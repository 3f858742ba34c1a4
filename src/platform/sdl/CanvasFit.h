#pragma once
// Fits the UI to the screen. Layouts are made for a design resolution of
// 1280 x 720 canvas units; a canvas is scaled by the largest factor at which
// that whole rectangle still fits the screen, so nothing of a layout is ever
// cut off: a wider screen shows the full design height and more width, a
// narrower one the full width and more height. Anchored elements follow
// their edges.
//
// A root canvas (a Canvas node with no canvas above it) is placed so that
// its rectangle covers the screen exactly: its world x, y are screen units
// with the origin at the lower left, as the input's hit tests expect. When
// its size changes (the first fit, a resized window) the layout below it
// keeps its anchored positions.
#include "platform/Math.h"

class Node;
class SceneTree;

namespace CanvasFit {

inline constexpr Vec2 kDesignResolution{1280, 720};

// Canvas units to screen units.
float Scale(Vec2 screen, Vec2 design = kDesignResolution);
// Changes a rectangle's size delta the way a layout expects: every
// rectangle below it keeps its anchored position, so elements anchored to
// an edge or a corner follow it (and stretched ones stretch).
void ResizeKeepingAnchors(Node& node, Vec2 sizeDelta);
// Fits one canvas root to the screen.
void FitCanvas(Node& canvas, Vec2 screen, Vec2 design = kDesignResolution);
// Fits every root canvas of both roots of the tree.
void FitAll(SceneTree& tree, Vec2 screen, Vec2 design = kDesignResolution);

}  // namespace CanvasFit
