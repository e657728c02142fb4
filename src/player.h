#ifndef THREE_CITIES_SRC_PLAYER_H_
#define THREE_CITIES_SRC_PLAYER_H_

#include <array>
#include <string>

#include "city.h"

// One player of the shared keyboard and the three cities they own. The name
// is kept for the record; nothing in the game sets or shows it.
class player {
 private:
  std::string name;

 public:
  std::array<city, 3> cities;
};

#endif  // THREE_CITIES_SRC_PLAYER_H_
