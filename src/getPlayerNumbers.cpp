/*
 * Repeats the prompt until the count is in range, so every player index below it fits realPlayer.
 */
#include <iostream>

#include "consoleInput.h"
#include "functions.h"

int getPlayerNumbers() {
  constexpr int kMinPlayers = 2;
  for (;;) {
    std::cout << std::endl;
    // The page reads this line (web/page/core/gameWording.mjs).
    const int playerNum =
        readNumber("Please choose how many players you want to have: ");
    std::cout << std::endl;
    if (playerNum >= kMinPlayers && playerNum <= kMaxPlayers) return playerNum;
    // The limits are written out here, so change this text along with kMinPlayers or kMaxPlayers.
    std::cout
        << "Invalid player number. Please choose a number between 2 and 10."
        << std::endl;
  }
}
