#include "player.h"

#include "functions.h"

// The one table of players, built before main runs and kept for the whole
// run, so a second game continues where the first one left the cities.
std::array<player, kMaxPlayers> realPlayer;
