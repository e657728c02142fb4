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

void upgradeBuilding(city& c) {
  writeLines(
      {"(0) Castle", "(1) Training Camp", "(2) Farms", "(3-5) Blacksmiths"});
  const int thingToBeUpgraded =
      readNumber("What building do you want to upgrade: ");
  std::cout << std::endl;
  const int amountToBeUpgradedBy =
      readNumber("How many levels do you want to upgrade the building by: ");
  std::cout << std::endl << std::endl;
  const int result = c.setBuilding(0, amountToBeUpgradedBy, thingToBeUpgraded);
  if (result == -1) {
    std::cout << "Upgrade failed. Not enough money to upgrade the building."
              << std::endl;
  } else if (result == -2) {
    std::cout << "Upgrade failed. Building level maxed out." << std::endl;
  } else {
    std::cout << "Building upgrade succeeded!" << std::endl;
    std::cout << "The chosen building now has " << result << " levels."
              << std::endl;
  }
}

void hireTroops(city& c) {
  writeSoldierTypes();
  const int thingToBeUpgraded =
      readNumber("What type of soldier do you want to recruit: ");
  std::cout << std::endl;
  const int amountToBeUpgradedBy =
      readNumber("How many soldiers do you want to recruit: ");
  std::cout << std::endl << std::endl;
  const int result = c.setSoldier(0, amountToBeUpgradedBy, thingToBeUpgraded);
  if (result == -1) {
    std::cout << "Upgrade failed. There was nout enough money to hire the new "
                 "soldiers."
              << std::endl;
  } else if (result == -2) {
    std::cout << "Upgrade failed. There was not enough food for the soldiers."
              << std::endl;
  } else {
    std::cout << "Soldier recruiting succeeded!" << std::endl;
    std::cout << "The chosen soldiertype now has " << result
              << " soldiers in it." << std::endl;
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
    const int answer = readNumber("What operation do you want to do: ");
    std::cout << std::endl;
    switch (answer) {
      case 1:
        upgradeBuilding(c);
        break;
      case 2:
        hireTroops(c);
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
