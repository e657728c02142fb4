#include <cstdint>
#include <iostream>

#include "consoleInput.h"
#include "functions.h"

void game() {
  const int playerCount = getPlayerNumbers();
  // The page reads this line (web/page/core/gameWording.mjs).
  const int amountOfTurns = readNumber("How many turns do you want to play: ");
  std::cout << std::endl;
  // A 64-bit counter can step past the largest number of turns that can be
  // entered without overflowing.
  for (std::int64_t turnNumber = 1; turnNumber <= amountOfTurns; ++turnNumber) {
    for (int p = 1; p <= playerCount; ++p) {
      // The page reads this line (web/page/core/gameWording.mjs).
      std::cout << "Turn " << turnNumber << " of " << amountOfTurns
                << " for player " << p << "." << std::endl
                << std::endl;
      turn(p - 1);
    }
  }
  // The line end left after the last answer, then a press of Enter.
  discardCharacters(2);
}
