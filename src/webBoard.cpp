// The board of the web page: what one player's three cities hold, read from
// the player table for the page to show beside the dialogue. Built into the
// web programs only; it writes nothing to the console and changes nothing.

#include <cstdint>
#include <cstring>
#include <string>

#include "functions.h"

namespace {

// The pieces of JSON the board is made of. Names and figures hold no
// character that JSON would need escaped.
void key(std::string& out, const char* name) {
  out += '"';
  out += name;
  out += '"';
  out += ':';
}

void text(std::string& out, const std::string& value) {
  out += '"';
  out += value;
  out += '"';
}

// The six figures of one kind, in catalogue order: `figure(type)`.
template <typename Figure>
void list(std::string& out, const char* name, Figure figure) {
  key(out, name);
  out += '[';
  for (int type = 0; type < 6; ++type) {
    if (type > 0) out += ',';
    figure(type);
  }
  out += ']';
}

// One city. The money and the income are text, since a treasury may exceed
// what a JavaScript number holds exactly; the income is what the next
// turn's Blacksmiths will pay, found by paying it into a copy.
void appendCity(std::string& out, const city& c) {
  city next = c;
  next.getBlacksmithBonus();
  out += '{';
  key(out, "money");
  text(out, std::to_string(c.getMoney()));
  out += ',';
  list(out, "buildings",
       [&](int type) { out += std::to_string(c.buildingInfo(2, type)); });
  out += ',';
  list(out, "soldiers",
       [&](int type) { out += std::to_string(c.soldierInfo(2, type)); });
  out += ',';
  key(out, "foodRoom");
  out += std::to_string(c.soldierCap());
  out += ',';
  key(out, "income");
  text(out, std::to_string(next.getMoney() - c.getMoney()));
  out += '}';
}

}  // namespace

// Writes the cities of player `playerNumber` (zero-based) into `out` as
// JSON, zero-terminated, and returns its length: {"buildings": [six names],
// "soldiers": [six names], "maximums": [the six buildings' highest levels],
// "cities": [three cities]}, each city with its
// "money", "buildings" and "soldiers" (levels and counts in catalogue
// order), "foodRoom" and "income". Returns -1 for a player outside the
// table, and the length needed, writing nothing, when `size` bytes are too
// few. The web build exports it by name (cmake/web.cmake).
extern "C" int threeCitiesBoard(int playerNumber, char* out, int size) {
  if (playerNumber < 0 || playerNumber >= kMaxPlayers) return -1;
  const auto& cities =
      realPlayer[static_cast<std::size_t>(playerNumber)].cities;
  std::string board = "{";
  list(board, "buildings",
       [&](int type) { text(board, cities[0].getObjectName(1, type)); });
  board += ',';
  list(board, "soldiers",
       [&](int type) { text(board, cities[0].getObjectName(0, type)); });
  board += ',';
  list(board, "maximums", [&](int type) {
    board += std::to_string(cities[0].buildingInfo(1, type));
  });
  board += ',';
  key(board, "cities");
  board += '[';
  for (std::size_t i = 0; i < cities.size(); ++i) {
    if (i > 0) board += ',';
    appendCity(board, cities[i]);
  }
  board += "]}";
  const int length = static_cast<int>(board.size());
  if (length >= size) return length;
  std::memcpy(out, board.c_str(), board.size() + 1);
  return length;
}
