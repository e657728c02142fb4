#ifndef THREE_CITIES_SRC_FUNCTIONS_H_
#define THREE_CITIES_SRC_FUNCTIONS_H_

#include <array>

#include "player.h"

constexpr int kMaxPlayers = 10;

// Every player of every game, addressed by zero-based index; the console
// shows and takes each index one higher. Nothing resets it between games.
extern std::array<player, kMaxPlayers> realPlayer;

// One game from its set-up to the last player's last turn.
void game();

// Asks until a number of players from 2 to 10 is given, and returns it.
int getPlayerNumbers();

// One turn of one player: pays the Blacksmith income into each of the
// player's cities, then runs the turn menu until the player ends the turn.
// `playerNumber` must index realPlayer.
void turn(int playerNumber);

// The city menu of city `cityToWorkOn` (0 to 2) of player `playerNumber`;
// returns when the player leaves the city.
void visitCity(int cityToWorkOn, int playerNumber);

#endif  // THREE_CITIES_SRC_FUNCTIONS_H_
