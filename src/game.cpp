#include <iostream>

#include "consoleInput.h"
#include "functions.h"

void game() {
  const int playerCount = getPlayerNumbers();
  const int amountOfTurns = readNumber("How many turns do you want to play: ");
  std::cout << std::endl;
  // Counting down the turns left keeps the loop safe up to the largest
  // number of turns that can be entered.
  int turnNumber = 0;
  for (int turnsLeft = amountOfTurns; turnsLeft > 0; --turnsLeft) {
    ++turnNumber;
    for (int p = 1; p <= playerCount; ++p) {
      std::cout << "Turn " << turnNumber << " of " << amountOfTurns
                << " for player " << p << "." << std::endl
                << std::endl;
      turn(p - 1);
    }
  }
  // The line end left after the last answer, then a press of Enter.
  discardCharacters(2);
}
