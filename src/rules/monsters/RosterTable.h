#pragma once
// The rows of every monster kind, as written by hand; the roster resolves
// their parents once when it is first used.
#include "rules/MonsterRoster.h"

#include <vector>

std::vector<MonsterKindRow> BuildMonsterRosterRows();
