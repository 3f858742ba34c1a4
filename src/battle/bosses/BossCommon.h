#pragma once
// What the three boss units share: whether the battle plays, their local
// moves (a tween, or a jump when no tween engine runs), turning on the lane,
// their entrance sounds and their tips.
#include "platform/Math.h"

#include <functional>
#include <string_view>

class Node;

namespace boss_detail {

// The battle is running (a battle engine exists and plays).
bool BattlePlaying();

// Moves the node to a local position over `duration` and then calls `done`.
// Without a tween engine the node is placed at once and `done` runs now.
void MoveLocal(Node* node, Vec3 target, float duration, std::function<void()> done);

// Turns the node a share `blend` (0..1) of the way toward facing the flat
// direction (y ignored); a zero direction leaves it as it is.
void TurnToward(Node* node, Vec3 direction, float blend);

// The roar of a boss and the boss music, played as it appears.
void PlayBossEntrance(std::string_view roar);

// Shows a tip banner through the installed popups.
void ShowBossTip(std::string_view key);

}  // namespace boss_detail
