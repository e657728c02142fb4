#include <initializer_list>
#include <iostream>

#include "city.h"
#include "consoleInput.h"
#include "functions.h"

namespace {

void writeLines(std::initializer_list<const char*> lines) {
  for (const char* line : lines) std::cout << line << std::endl;
}

void writeSoldierTypes() {
  writeLines({"(0) Pikeman", "(1) Swordsman", "(2) Medic", "(3) Archer",
              "(4) Horseman", "(5) SuperSoldier"});
}

void writeBuildingTypes() {
  writeLines(
      {"(0) Castle", "(1) Training Camp", "(2) Farms", "(3-5) Blacksmiths"});
}

// What tells an upgrade from a recruitment: the city's purchase dialogue and
// the texts around it. Both run the same flow, purchase() below.
struct Purchase {
  int (city::*buy)(int action, int value, int type);
  void (*writeTypes)();
  const char* typePrompt;
  const char* amountPrompt;
  // The messages for the results -1 and -2.
  const char* moneyShort;
  const char* overLimit;
  // The message for a new level or count, and the line that shows it.
  const char* succeeded;
  const char* resultBefore;
  const char* resultAfter;
};

// The page reads the line of a purchase made and the type's question
// (web/page/core/gameWording.mjs).
constexpr Purchase kUpgradeBuilding = {
    &city::setBuilding,
    writeBuildingTypes,
    "What building do you want to upgrade: ",
    "How many levels do you want to upgrade the building by: ",
    "Upgrade failed. Not enough money to upgrade the building.",
    "Upgrade failed. Building level maxed out.",
    "Building upgrade succeeded!",
    "The chosen building now has ",
    " levels."};

// The page reads the line of a purchase made and the type's question
// (web/page/core/gameWording.mjs).
constexpr Purchase kHireTroops = {
    &city::setSoldier,
    writeSoldierTypes,
    "What type of soldier do you want to recruit: ",
    "How many soldiers do you want to recruit: ",
    "Upgrade failed. There was nout enough money to hire the new soldiers.",
    "Upgrade failed. There was not enough food for the soldiers.",
    "Soldier recruiting succeeded!",
    "The chosen soldiertype now has ",
    " soldiers in it."};

// The city changes through the member pointer p.buy, which cppcheck does
// not follow.
// cppcheck-suppress constParameter
void purchase(city& c, const Purchase& p) {
  p.writeTypes();
  // The building or soldier type, and the levels or soldiers to add.
  const int thingToBeUpgraded = readNumber(p.typePrompt);
  std::cout << std::endl;
  const int amountToBeUpgradedBy = readNumber(p.amountPrompt);
  std::cout << std::endl << std::endl;
  const int result = (c.*p.buy)(0, amountToBeUpgradedBy, thingToBeUpgraded);
  if (result == -1) {
    std::cout << p.moneyShort << std::endl;
  } else if (result == -2) {
    std::cout << p.overLimit << std::endl;
  } else {
    std::cout << p.succeeded << std::endl;
    std::cout << p.resultBefore << result << p.resultAfter << std::endl;
  }
}

void checkBuildings(const city& c) {
  writeLines({"(0) Castle", "(1) Training Camp", "(2) Farms",
              "(3-5) Blacksmith (1-3)"});
  const int thingToBeUpgraded =
      readNumber("What building do you want to inspect: ");
  std::cout << std::endl;
  std::cout << "The cost of a level upgrade to building " << thingToBeUpgraded
            << " is " << c.buildingInfo(0, thingToBeUpgraded) << std::endl;
  std::cout << "The maximum level of building " << thingToBeUpgraded << " is "
            << c.buildingInfo(1, thingToBeUpgraded) << std::endl;
  std::cout << "The current level of building " << thingToBeUpgraded << " is "
            << c.buildingInfo(2, thingToBeUpgraded) << std::endl;
}

void checkTroops(const city& c) {
  writeSoldierTypes();
  const int thingToBeUpgraded =
      readNumber("What type of soldier do you want to inspect: ");
  std::cout << std::endl;
  std::cout << "The current amount of soldiertype " << thingToBeUpgraded
            << " is " << c.soldierInfo(2, thingToBeUpgraded) << std::endl;
}

}  // namespace

void visitCity(int cityToWorkOn, int playerNumber) {
  city& c = realPlayer[playerNumber].cities[cityToWorkOn];
  for (;;) {
    writeLines({"(1) Upgrade Buildings", "(2) Hire Troops",
                "(3) Not implemented.", "(4) Check Money",
                "(5) Check Buildings", "(6) Check Troops", "(7) Exit City"});
    // The page reads this question (web/page/core/gameWording.mjs).
    const int answer = readNumber("What operation do you want to do: ");
    std::cout << std::endl;
    switch (answer) {
      case 1:
        purchase(c, kUpgradeBuilding);
        break;
      case 2:
        purchase(c, kHireTroops);
        break;
      case 3:
        std::cout << "This feature is not implemented." << std::endl;
        break;
      case 4:
        std::cout << "You have: $" << c.getMoney() << " in this city."
                  << std::endl;
        break;
      case 5:
        checkBuildings(c);
        break;
      case 6:
        checkTroops(c);
        break;
      case 7:
        return;
      default:
        std::cout << "You entered a number that was not available, please "
                     "try again."
                  << std::endl;
    }
  }
}
