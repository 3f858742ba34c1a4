#pragma once
// The first nine stages of dungeon 1 teach the game: scripted spawns at
// level 1 only, with mana gifts, shortened cooldowns, the pointing arrow and
// tips at set calls. Their rows (rewards, base) stay in the dungeon table.
#include "campaign/TableStage.h"

#include <map>

// Factories of Stage1_01 ... Stage1_09 by stage number.
std::map<int, SpecialStageFactory> TutorialStageFactories();
