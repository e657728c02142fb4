#ifndef THREE_CITIES_SRC_CITY_H_
#define THREE_CITIES_SRC_CITY_H_

#include <cstdint>
#include <string>

// One city: its treasury, the head count of each of the six soldier types
// and the level of each of the six building types. The class also keeps the
// game's catalogue of names, prices and limits.
//
// Soldier types: 0 Pikeman, 1 Swordsman, 2 Medic, 3 Archer, 4 Horseman,
// 5 SuperSoldier. Building types: 0 Castle, 1 Training Camp, 2 Farms,
// 3 to 5 Blacksmith 1 to 3.
//
// Only the purchase dialogues (action 0 of the two setters) touch the
// console; every other method is silent. Refusals come back as -1 or -2.
class city {
 public:
  // The starting state of every city.
  city();

  // objectType 0 names a soldier type, 1 a building type.
  std::string getObjectName(int objectType, int objectNumber) const;
  std::int64_t getMoney() const;
  int soldierTotal() const;
  // Food room: 200 per Farms level minus the soldiers already fed. May be
  // negative.
  int soldierCap() const;
  int blacksmithTotal() const;
  // action 0: price per level, 1: maximum level, 2: current level.
  int buildingInfo(int action, int buildingNum) const;
  // action 0: price per soldier, 1: rating, 2: current count.
  int soldierInfo(int action, int soldierType) const;
  // action 0: the recruit dialogue; 1: remove `value` soldiers (down to 0);
  // 2: set the count. Returns the new count, -1 or -2.
  int setSoldier(int action, int value, int soldierType);
  // action 0: the upgrade dialogue; 1: lower the level by `value`; 2: set the
  // level. Returns the new level, -1 or -2.
  int setBuilding(int action, int value, int buildingNum);
  // Pays the income of the three Blacksmiths into the treasury.
  void getBlacksmithBonus();

 private:
  // The unit tests set the treasury near its ceiling, which no game action
  // can reach.
  friend struct CityTestAccess;

  std::int64_t soldierSum() const;
  std::int64_t foodRoom() const;
  std::int64_t blacksmithSum() const;
  int recruit(int value, int soldierType);
  int upgrade(int value, int buildingNum);
  void charge(std::int64_t amount);

  std::int64_t money = 1000000;
  int soldier[6] = {20, 0, 0, 0, 0, 0};
  int building[6] = {1, 0, 1, 1, 0, 0};
};

#endif  // THREE_CITIES_SRC_CITY_H_
