#include <iostream>

#include "consoleInput.h"
#include "functions.h"
#include "platform.h"

int main() {
  // Every line end of the dialogue is one "\n" byte on every platform.
  three_cities::platform::useBinaryStandardOutput();
  // The game reads and writes only through the C++ streams, so they need not
  // stay in step with C's stdio.
  std::ios::sync_with_stdio(false);

  std::cout << "Welcome!" << std::endl;
  for (;;) {
    std::cout << std::endl << "(1) Play the Game" << std::endl;
    std::cout << "(2) Exit" << std::endl;
    // The page reads this line (web/page/core/gameWording.mjs).
    const int choice = readNumber("Please choose an option: ");
    if (choice == 1) {
      game();
      // The page reads this line (web/page/core/gameWording.mjs).
      std::cout << std::endl << "The game finished. Restarting!" << std::endl;
    } else if (choice == 2) {
      return 0;
    } else {
      std::cout << std::endl
                << "An error occured. Please try again." << std::endl
                << std::endl;
    }
  }
}
