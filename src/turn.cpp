/*
 * Runs one player's turn: each city's Blacksmith income is paid once, before the menu, so it can
 * be spent this turn; city visits then repeat until the player ends it.
 */
#include <iostream>

#include "consoleInput.h"
#include "functions.h"

// `playerNumber` counts from 0 and must lie within `realPlayer`.
void turn(int playerNumber) {
  constexpr int kCities = 3;
  constexpr int kEndTurn = kCities + 1;
  for (city& c : realPlayer[playerNumber].cities) c.getBlacksmithBonus();
  for (;;) {
    std::cout << "(1-3) Visit a city." << std::endl;
    std::cout << "(4) End Turn." << std::endl;
    // The page reads this line (web/page/core/gameWording.mjs).
    const int choice = readNumber("What do you want to do: ");
    std::cout << std::endl;
    if (choice == kEndTurn) return;
    if (choice >= 1 && choice <= kCities) {
      // The menu counts cities from 1, the array from 0: choice 3 visits `cities[2]`.
      visitCity(choice - 1, playerNumber);
    } else {
      std::cout
          << "You entered a number that was not available, please try again."
          << std::endl;
    }
  }
}
