#pragma once
// How far a save has come, for the store to compare it with its backups: the world, the level,
// what has been bought (each item's stored state, which grows with purchases and upgrades) and the
// coins. Each only grows in play, unless an earlier one grew with it (a purchase spends coins,
// a new world empties the purse).
#include <vector>

#include "engine/store/SqliteStore.h"

namespace app {

std::vector<long long> SaveProgress(const eng::StoreRows& rows);

}  // namespace app
