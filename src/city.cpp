#include "city.h"

#include <iostream>
#include <iterator>
#include <limits>
#include <numeric>

#include "consoleInput.h"

namespace {

constexpr int kTypes = 6;

constexpr const char* kSoldierName[kTypes] = {
    "Pikeman", "Swordsman", "Medic", "Archer", "Horseman", "SuperSoldier"};
constexpr int kSoldierPrice[kTypes] = {50000,  75000,  150000,
                                       250000, 350000, 750000};
constexpr int kSoldierRating[kTypes] = {1, 2, 4, 8, 16, 80};

constexpr const char* kBuildingName[kTypes] = {"Castle",       "Training Camp",
                                               "Farms",        "Blacksmith 1",
                                               "Blacksmith 2", "Blacksmith 3"};
constexpr int kBuildingPrice[kTypes] = {3000000, 150000, 200000,
                                        350000,  350000, 350000};
constexpr int kBuildingMaxLevel[kTypes] = {3, 1, 30, 100, 100, 100};

constexpr int kFarms = 2;
constexpr int kFirstBlacksmith = 3;
constexpr int kFoodPerFarmsLevel = 200;
// Up to this many Blacksmith levels pay one dollar each; from here on the
// whole income is three quarters of a dollar per level.
constexpr std::int64_t kFullPayBlacksmiths = 99;

constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
constexpr std::int64_t kMoneyMax = std::numeric_limits<std::int64_t>::max();

bool isType(int number) { return number >= 0 && number < kTypes; }

bool fitsInt(std::int64_t value) {
  return value >= kIntMin && value <= kIntMax;
}

int clampToInt(std::int64_t value) {
  if (value < kIntMin) return static_cast<int>(kIntMin);
  if (value > kIntMax) return static_cast<int>(kIntMax);
  return static_cast<int>(value);
}

// Writes the proposal of a purchase and reads the player's answer, again for
// as long as the answer is "false"; true when the player answers "true".
// Nothing changes while the proposal repeats, so the checks made before it
// hold for every repetition.
bool confirmPurchase(std::int64_t cost, const std::string& outcome,
                     bool lineEndAfterAnswer) {
  std::string correctChoice = "false";
  while (correctChoice == "false") {
    std::cout << "If you do this:" << std::endl;
    // The page reads this line (web/page/core/gameWording.mjs).
    std::cout << "You will be charged $" << cost << " ." << std::endl;
    std::cout << outcome << std::endl;
    // The page reads this line (web/page/core/gameWording.mjs).
    correctChoice = readWord("Do you wish to do this (true/false): ");
    if (lineEndAfterAnswer) std::cout << std::endl;
  }
  return correctChoice == "true";
}

// Query `action` on type `number` of a catalogue: 0 its price, 1 its other
// column (maximum level or rating), 2 the city's own level or count; -1 for
// any other action or type.
int catalogueInfo(int action, int number, const int (&price)[kTypes],
                  const int (&other)[kTypes], const int (&own)[kTypes]) {
  if (!isType(number)) return -1;
  switch (action) {
    case 0:
      return price[number];
    case 1:
      return other[number];
    case 2:
      return own[number];
    default:
      return -1;
  }
}

// A negative amount would sell back at full price and could push counts and
// levels below zero, so the dialogues refuse it up front.
bool refuseNegative(int value) {
  if (value >= 0) return false;
  std::cout << "<ERROR!> <The amount must not be negative.>" << std::endl;
  return true;
}

}  // namespace

city::city() = default;

std::string city::getObjectName(int objectType, int objectNumber) const {
  if (objectType == 0) {
    if (!isType(objectNumber)) {
      return "Error. SoldierType could not be retreived.";
    }
    return kSoldierName[objectNumber];
  }
  if (objectType == 1) {
    if (!isType(objectNumber)) {
      return "Error. BuildingType could not be retreived.";
    }
    return kBuildingName[objectNumber];
  }
  return "<ERROR ALERT. PLEASE SUBMIT BUG REPORT>";
}

std::int64_t city::getMoney() const { return money; }

int city::soldierTotal() const { return clampToInt(soldierSum()); }

int city::soldierCap() const { return clampToInt(foodRoom()); }

int city::blacksmithTotal() const { return clampToInt(blacksmithSum()); }

int city::buildingInfo(int action, int buildingNum) const {
  return catalogueInfo(action, buildingNum, kBuildingPrice, kBuildingMaxLevel,
                       building);
}

int city::soldierInfo(int action, int soldierType) const {
  return catalogueInfo(action, soldierType, kSoldierPrice, kSoldierRating,
                       soldier);
}

int city::setSoldier(int action, int value, int soldierType) {
  if (action == 0) return recruit(value, soldierType);
  if ((action != 1 && action != 2) || !isType(soldierType)) return -1;
  std::int64_t count = value;
  if (action == 1) {
    count = std::int64_t{soldier[soldierType]} - value;
    if (count < 0) count = 0;
  }
  if (count < 0 || !fitsInt(count)) return -1;
  soldier[soldierType] = static_cast<int>(count);
  return soldier[soldierType];
}

int city::setBuilding(int action, int value, int buildingNum) {
  if (action == 0) return upgrade(value, buildingNum);
  if ((action != 1 && action != 2) || !isType(buildingNum)) return -1;
  std::int64_t level = value;
  if (action == 1) level = std::int64_t{building[buildingNum]} - value;
  if (level < 0 || !fitsInt(level)) return -1;
  building[buildingNum] = static_cast<int>(level);
  return building[buildingNum];
}

void city::getBlacksmithBonus() {
  // Levels never drop below zero, so the sum and the treasury are never
  // negative and integer division truncates exactly like the rule's
  // "money + 0.75 * levels, toward zero".
  const std::int64_t levels = blacksmithSum();
  const std::int64_t income =
      levels <= kFullPayBlacksmiths ? levels : levels * 3 / 4;
  money = money > kMoneyMax - income ? kMoneyMax : money + income;
}

std::int64_t city::soldierSum() const {
  return std::accumulate(std::begin(soldier), std::end(soldier),
                         std::int64_t{0});
}

std::int64_t city::foodRoom() const {
  return kFoodPerFarmsLevel * std::int64_t{building[kFarms]} - soldierSum();
}

std::int64_t city::blacksmithSum() const {
  return std::accumulate(std::begin(building) + kFirstBlacksmith,
                         std::end(building), std::int64_t{0});
}

int city::recruit(int value, int soldierType) {
  if (refuseNegative(value)) return -1;
  if (!isType(soldierType)) {
    std::cout << "<ERROR!> <There is no soldier of the type selected!>"
              << std::endl;
    return -1;
  }
  const std::int64_t newCount = std::int64_t{soldier[soldierType]} + value;
  if (value > foodRoom() || newCount > kIntMax) return -2;
  const std::int64_t cost = std::int64_t{value} * kSoldierPrice[soldierType];
  if (money < cost) return -1;
  // The page reads this line (web/page/core/gameWording.mjs).
  const std::string outcome = "You will have " + std::to_string(newCount) +
                              " soldiers of type " +
                              getObjectName(0, soldierType);
  if (!confirmPurchase(cost, outcome, true)) return -1;
  soldier[soldierType] = static_cast<int>(newCount);
  charge(cost);
  return soldier[soldierType];
}

int city::upgrade(int value, int buildingNum) {
  if (refuseNegative(value)) return -1;
  if (!isType(buildingNum)) {
    std::cout << "<ERROR!> <Wrong BuildingNumber Was entered.>" << std::endl;
    return -1;
  }
  const std::int64_t newLevel = std::int64_t{building[buildingNum]} + value;
  if (newLevel > kBuildingMaxLevel[buildingNum]) return -2;
  const std::int64_t cost = std::int64_t{value} * kBuildingPrice[buildingNum];
  if (money < cost) return -1;
  // The page reads this line (web/page/core/gameWording.mjs).
  const std::string outcome = "You will have " + std::to_string(newLevel) +
                              " levels in your " +
                              getObjectName(1, buildingNum);
  if (!confirmPurchase(cost, outcome, false)) return -1;
  building[buildingNum] = static_cast<int>(newLevel);
  charge(cost);
  return building[buildingNum];
}

// Only ever called after the treasury was checked to cover `amount`.
void city::charge(std::int64_t amount) { money -= amount; }
