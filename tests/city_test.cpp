/*
 * Pins down how a city counts soldiers and building levels, pays its blacksmith income and sells
 * through a console dialogue. The counting tests call the setters with action 1 (remove) or 2
 * (set) and read the result back with action 2 of the info queries. The dialogue tests pass action
 * 0 instead: a table row prepares a fresh city, feeds words to a swapped console, and then return
 * code, printed text, treasury and new count are compared exactly. Prices, starting values and
 * type numbers from the first tests are the basis for the sums in the later tables, so a change to
 * the catalogue reaches those tables too.
 */
#include "city.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "consoleSwap.h"
#include "earlyExit.h"

// The treasury, which the tests set near its ceiling.
struct CityTestAccess {
  // Replaces the balance outright instead of adding to it. The struct stands outside the unnamed
  // namespace because a type declared inside would be local to this file, and access granted to a
  // global CityTestAccess would not reach it.
  static void setMoney(city& c, std::int64_t money) { c.money = money; }
};

namespace {

// Ends in a blank and no line feed, and the output is compared whole, so both details matter.
constexpr const char* kConfirm = "Do you wish to do this (true/false): ";

TEST(CityTest, StartsWithTheDocumentedState) {
  const city c;
  EXPECT_EQ(c.getMoney(), 1000000);
  EXPECT_EQ(c.soldierTotal(), 20);
  // One level of Farms feeds 200 soldiers; the cap is the room left beside the 20 pikemen, 200 -
  // 20 = 180.
  EXPECT_EQ(c.soldierCap(), 180);
  EXPECT_EQ(c.blacksmithTotal(), 1);
  // Both arrays are indexed by type number, in the order of the catalogue rows in the next test.
  const int soldiers[] = {20, 0, 0, 0, 0, 0};
  const int levels[] = {1, 0, 1, 1, 0, 0};
  for (int type = 0; type < 6; ++type) {
    EXPECT_EQ(c.soldierInfo(2, type), soldiers[type]) << type;
    EXPECT_EQ(c.buildingInfo(2, type), levels[type]) << type;
  }
}

TEST(CityTest, CatalogueAnswersEveryQuery) {
  const city c;
  // The two halves of a row share nothing but the type number: soldier 2 is the Medic, building 2
  // the Farms.
  struct Row {
    const char* soldier;
    int soldierPrice, rating;
    const char* building;
    int buildingPrice, maxLevel;
  };
  const Row rows[] = {
      {"Pikeman", 50000, 1, "Castle", 3000000, 3},
      {"Swordsman", 75000, 2, "Training Camp", 150000, 1},
      {"Medic", 150000, 4, "Farms", 200000, 30},
      {"Archer", 250000, 8, "Blacksmith 1", 350000, 100},
      {"Horseman", 350000, 16, "Blacksmith 2", 350000, 100},
      {"SuperSoldier", 750000, 80, "Blacksmith 3", 350000, 100},
  };
  for (int type = 0; type < 6; ++type) {
    const Row& row = rows[type];
    // The first argument of getObjectName picks the list, 0 for soldiers and 1 for buildings. In
    // the info queries it picks the property: 0 is the price, 1 the rating or maximum level, 2
    // what the city holds now.
    EXPECT_EQ(c.getObjectName(0, type), row.soldier);
    EXPECT_EQ(c.soldierInfo(0, type), row.soldierPrice);
    EXPECT_EQ(c.soldierInfo(1, type), row.rating);
    EXPECT_EQ(c.getObjectName(1, type), row.building);
    EXPECT_EQ(c.buildingInfo(0, type), row.buildingPrice);
    EXPECT_EQ(c.buildingInfo(1, type), row.maxLevel);
  }
}

TEST(CityTest, OutOfRangeQueriesGiveErrors) {
  const city c;
  // -1 and 6 lie just outside the valid types 0 to 5; the int extremes would expose a check that
  // does arithmetic on the type before comparing it.
  for (int bad : {-1, 6, INT_MIN, INT_MAX}) {
    EXPECT_EQ(c.getObjectName(0, bad),
              "Error. SoldierType could not be retreived.");
    EXPECT_EQ(c.getObjectName(1, bad),
              "Error. BuildingType could not be retreived.");
    for (int action = 0; action < 3; ++action) {
      EXPECT_EQ(c.buildingInfo(action, bad), -1);
      EXPECT_EQ(c.soldierInfo(action, bad), -1);
    }
  }
  // Type 0 is valid here, so the -1 can come from the action alone.
  for (int badAction : {-1, 3}) {
    EXPECT_EQ(c.buildingInfo(badAction, 0), -1);
    EXPECT_EQ(c.soldierInfo(badAction, 0), -1);
  }
  EXPECT_EQ(c.getObjectName(2, 0), "<ERROR ALERT. PLEASE SUBMIT BUG REPORT>");
  EXPECT_EQ(c.getObjectName(-1, 0), "<ERROR ALERT. PLEASE SUBMIT BUG REPORT>");
}

TEST(CityTest, SettersWithoutDialogue) {
  city c;
  // A successful setter returns the new count, 20 - 5 = 15, not the number removed; -1 signals a
  // refusal.
  EXPECT_EQ(c.setSoldier(1, 5, 0), 15);
  EXPECT_EQ(c.setSoldier(1, 100, 0), 0) << "removing too many empties";
  EXPECT_EQ(c.setSoldier(2, 7, 3), 7);
  EXPECT_EQ(c.setSoldier(2, -1, 3), -1);
  EXPECT_EQ(c.soldierInfo(2, 3), 7);
  // Type 3 holds 7 after the refused -1 above, so removing -3 gives 7 + 3 = 10. The calls in this
  // test build on one another and can't be reordered freely.
  EXPECT_EQ(c.setSoldier(1, -3, 3), 10) << "a negative removal adds";
  EXPECT_EQ(c.setSoldier(3, 1, 0), -1);
  EXPECT_EQ(c.setSoldier(1, 1, 6), -1);
  EXPECT_EQ(c.setSoldier(2, 1, -1), -1);

  // Farms start at level 1, so the first removal reaches 0 and the second is refused.
  EXPECT_EQ(c.setBuilding(1, 1, 2), 0);
  EXPECT_EQ(c.setBuilding(1, 1, 2), -1) << "below level 0 is refused";
  EXPECT_EQ(c.buildingInfo(2, 2), 0);
  // The Castle's maximum of 3 binds the purchase dialogue, not this direct setter.
  EXPECT_EQ(c.setBuilding(2, 50, 0), 50) << "no check against the maximum";
  EXPECT_EQ(c.setBuilding(2, -1, 0), -1);
  EXPECT_EQ(c.buildingInfo(2, 0), 50);
  EXPECT_EQ(c.setBuilding(-1, 1, 0), -1);
  EXPECT_EQ(c.setBuilding(2, 1, 6), -1);
  EXPECT_EQ(c.getMoney(), 1000000) << "these setters never charge";
}

// Removing around what there is: soldiers stop at none, so one more than a
// type holds empties it; a building refuses to go below level 0 and keeps
// its level.
TEST(CityTest, RemovingAtTheBoundary) {
  struct Case {
    bool building;
    int held, removed, result, after;
  };
  const Case cases[] = {
      {false, 7, 6, 1, 1}, {false, 7, 7, 0, 0}, {false, 7, 8, 0, 0},
      {false, 0, 1, 0, 0}, {true, 3, 3, 0, 0},  {true, 3, 4, -1, 3},
      {true, 0, 1, -1, 0},
  };
  for (const Case& p : cases) {
    city c;
    // Farms or Horseman; the starting values don't matter, since the held amount is set first.
    const int type = p.building ? 2 : 4;
    // Soldiers and buildings use the same action numbers, so one call form serves both kinds of
    // row.
    auto set = [&](int action, int value) {
      return p.building ? c.setBuilding(action, value, type)
                        : c.setSoldier(action, value, type);
    };
    ASSERT_EQ(set(2, p.held), p.held);
    EXPECT_EQ(set(1, p.removed), p.result)
        << (p.building ? "building" : "soldiers") << " " << p.held << " - "
        << p.removed;
    EXPECT_EQ(p.building ? c.buildingInfo(2, type) : c.soldierInfo(2, type),
              p.after);
  }
}

TEST(CityTest, SettersRefuseToLeaveTheIntRange) {
  city c;
  ASSERT_EQ(c.setSoldier(2, INT_MAX, 1), INT_MAX);
  // Removing -1 would give INT_MAX + 1. The refusal must come before the sum is stored, as the
  // unchanged count shows.
  EXPECT_EQ(c.setSoldier(1, -1, 1), -1);
  EXPECT_EQ(c.soldierInfo(2, 1), INT_MAX);
  ASSERT_EQ(c.setBuilding(2, INT_MAX, 4), INT_MAX);
  EXPECT_EQ(c.setBuilding(1, -1, 4), -1);
  // INT_MIN has no positive counterpart in int, so negating it in int to turn the removal into an
  // addition would overflow.
  EXPECT_EQ(c.setBuilding(1, INT_MIN, 4), -1);
  EXPECT_EQ(c.buildingInfo(2, 4), INT_MAX);
}

TEST(CityTest, TotalsAreClampedToTheIntRange) {
  city c;
  for (int type = 0; type < 6; ++type) c.setSoldier(2, INT_MAX, type);
  EXPECT_EQ(c.soldierTotal(), INT_MAX);
  // The cap must come from the unclamped soldier sum: with one farm level, 200 - INT_MAX would
  // still be above INT_MIN, while 200 - 6 * INT_MAX falls below it and is clamped.
  EXPECT_EQ(c.soldierCap(), INT_MIN);
  c.setBuilding(2, INT_MAX, 2);
  c.setSoldier(2, 0, 0);
  // Now the farms outweigh the five full soldier types, and the cap is clamped at the other end.
  EXPECT_EQ(c.soldierCap(), INT_MAX);
  for (int type = 3; type < 6; ++type) c.setBuilding(2, INT_MAX, type);
  EXPECT_EQ(c.blacksmithTotal(), INT_MAX);
}

struct IncomeCase {
  int blacksmith1, blacksmith2, blacksmith3;
  // The amount added to the treasury, not the balance. It is long long because the largest row
  // pays 4831838205, more than an int holds.
  long long income;
};

class IncomeTest : public testing::TestWithParam<IncomeCase> {};

TEST_P(IncomeTest, PaysOnePerLevelBelowAHundredAndThreeQuartersFrom) {
  const IncomeCase& p = GetParam();
  city c;
  c.setBuilding(2, p.blacksmith1, 3);
  c.setBuilding(2, p.blacksmith2, 4);
  c.setBuilding(2, p.blacksmith3, 5);
  c.getBlacksmithBonus();
  EXPECT_EQ(c.getMoney(), 1000000 + p.income);
  EXPECT_EQ(c.soldierTotal(), 20) << "income changes nothing else";
}

// The three levels are summed first. 40 + 40 + 19 = 99 pays 99, but 100 pays 100 * 3 / 4 = 75, so
// one more level lowers the income. 101 gives 75.75, cut to 75. The last row needs the sum in 64
// bits; the clamped blacksmithTotal() would pay far too little.
INSTANTIATE_TEST_SUITE_P(
    Levels, IncomeTest,
    testing::Values(IncomeCase{1, 0, 0, 1}, IncomeCase{0, 0, 0, 0},
                    IncomeCase{40, 40, 19, 99}, IncomeCase{40, 40, 20, 75},
                    IncomeCase{33, 34, 34, 75}, IncomeCase{100, 100, 100, 225},
                    IncomeCase{101, 0, 0, 75},
                    IncomeCase{INT_MAX, INT_MAX, INT_MAX,
                               3LL * INT_MAX * 3 / 4}));

// Income stops at the treasury's ceiling: from the ceiling itself, from
// just below it, and from exactly the income below it.
TEST(IncomeCeilingTest, StopsAtTheCeiling) {
  constexpr std::int64_t kCeiling = std::numeric_limits<std::int64_t>::max();
  // Level 101 earns 75. From the ceiling less 75 the sum lands exactly on it, and from the ceiling
  // less 76 it stays one short, so clamping must not start early. In the first two rows a plain
  // addition would overflow, so the room has to be tested before adding.
  const struct {
    std::int64_t before;
    std::int64_t after;
  } cases[] = {{kCeiling, kCeiling},
               {kCeiling - 1, kCeiling},
               {kCeiling - 75, kCeiling},
               {kCeiling - 76, kCeiling - 1}};
  for (const auto& one : cases) {
    city c;
    c.setBuilding(2, 101, 3);
    CityTestAccess::setMoney(c, one.before);
    c.getBlacksmithBonus();
    EXPECT_EQ(c.getMoney(), one.after) << "from " << one.before;
  }
}

// One purchase dialogue: `setup` prepares the city, then the dialogue runs
// with `input` on the console. Rows are built by name, for example
// upgrade("Name").ofType(kFarms).amount(2).answers("true").returns(3)...
struct DialogueCase {
  const char* name = "";
  bool building = true;
  // Null leaves the city in its starting state.
  void (*setup)(city&) = nullptr;
  int value = 0;
  int type = 0;
  const char* input = "";
  int result = 0;
  // Stays empty in rows without writes(), which then demand that nothing at all is printed, as
  // when the money or the limit refuses before any proposal.
  std::string output;
  // The balance afterwards, not the charge. The default 0 is not the starting balance, so a row
  // that buys nothing must still state 1000000.
  long long money = 0;
  // The new level or count of `type` (ignored when out of range).
  int count = 0;

  // Like the other setters, changes the row in place and returns a reference to it. The chain
  // starts from a temporary, which lives until the full expression ends; testing::Values has
  // copied the row by then.
  DialogueCase& preparedBy(void (*f)(city&)) {
    setup = f;
    return *this;
  }
  DialogueCase& ofType(int number) {
    type = number;
    return *this;
  }
  DialogueCase& amount(int levelsOrSoldiers) {
    value = levelsOrSoldiers;
    return *this;
  }
  // Words are separated by blanks, one for each time the prompt appears.
  DialogueCase& answers(const char* words) {
    input = words;
    return *this;
  }
  // On success the new level or count; -1 for bad arguments, too little money or a withdrawn
  // purchase; -2 when the maximum level, the food or the int range forbids it.
  DialogueCase& returns(int code) {
    result = code;
    return *this;
  }
  DialogueCase& writes(std::string text) {
    output = std::move(text);
    return *this;
  }
  DialogueCase& leavesMoney(long long dollars) {
    money = dollars;
    return *this;
  }
  DialogueCase& leavesCount(int levelOrCount) {
    count = levelOrCount;
    return *this;
  }
};

// Leaves the 20 pikemen without food, so the room is negative and recruiting even 0 soldiers is
// refused with -2.
void noFarms(city& c) { c.setBuilding(1, 1, 2); }
// Raises the farms so far that food is not what runs short; pikemen stand at INT_MAX, and one more
// would leave the int range.
void crowded(city& c) {
  c.setBuilding(2, 20000000, 2);
  c.setSoldier(2, INT_MAX, 0);
}

DialogueCase dialogue(const char* name, bool building) {
  DialogueCase row;
  row.name = name;
  row.building = building;
  return row;
}
DialogueCase upgrade(const char* name) { return dialogue(name, true); }
DialogueCase recruit(const char* name) { return dialogue(name, false); }

constexpr int kCastle = 0;
constexpr int kTrainingCamp = 1;
constexpr int kFarms = 2;
// Outside 0 to 5, so the dialogue test skips the final count for it.
constexpr int kNoSuchBuilding = 7;
constexpr int kPikeman = 0;
constexpr int kNoSuchSoldier = 6;

// The charge is the price times the amount, while the outcome names the new total rather than the
// increase. No line feed follows the prompt.
std::string proposal(long long charge, const std::string& outcome) {
  return "If you do this:\nYou will be charged $" + std::to_string(charge) +
         " .\n" + outcome + "\n" + kConfirm;
}

class DialogueTest : public testing::TestWithParam<DialogueCase> {};

TEST_P(DialogueTest, AnswersAndChargesAsProposed) {
  const DialogueCase& p = GetParam();
  city c;
  if (p.setup != nullptr) p.setup(c);
  // Swapped in after the setup, so the captured text belongs to the dialogue alone.
  ConsoleSwap console(p.input);
  const int result = p.building ? c.setBuilding(0, p.value, p.type)
                                : c.setSoldier(0, p.value, p.type);
  EXPECT_EQ(result, p.result);
  EXPECT_EQ(console.output(), p.output);
  EXPECT_EQ(c.getMoney(), p.money);
  // For a type out of range the info queries return -1, which is no count to compare.
  if (p.type >= 0 && p.type < 6) {
    EXPECT_EQ(p.building ? c.buildingInfo(2, p.type) : c.soldierInfo(2, p.type),
              p.count);
  }
}

// Two levels at 200000 each cost 400000, and the starting level makes 1 + 2 = 3.
const std::string kFarmsTo3 =
    proposal(400000, "You will have 3 levels in your Farms");
const std::string kFarmsTo2 =
    proposal(200000, "You will have 2 levels in your Farms");
// 20 pikemen at 50000 cost the whole 1000000, and 20 + 20 = 40. The soldier dialogue writes a line
// feed after each answer, which the building dialogue does not; hence the extra one here and
// below.
const std::string k20Pikemen =
    proposal(1000000, "You will have 40 soldiers of type Pikeman") + "\n";
const std::string kNoPikemen =
    proposal(0, "You will have 20 soldiers of type Pikeman") + "\n";

// The rows fix the order of the checks: a negative amount comes before a wrong building, and the
// limit before the money. Three castle levels would make 1 + 3 = 4, above the maximum of 3, and
// give -2 although the 9000000 is missing too; two levels fit but cost 6000000 and give -1.
// Likewise 181 pikemen exceed the 180 places, while 180 fail on money. At the prompt "true" buys,
// "false" asks again and another word, even "True", withdraws.
INSTANTIATE_TEST_SUITE_P(
    Purchases, DialogueTest,
    testing::Values(
        upgrade("FarmsConfirmed")
            .ofType(kFarms)
            .amount(2)
            .answers("true")
            .returns(3)
            .writes(kFarmsTo3)
            .leavesMoney(600000)
            .leavesCount(3),
        upgrade("FalseRepeats")
            .ofType(kFarms)
            .amount(1)
            .answers("false false true")
            .returns(2)
            .writes(kFarmsTo2 + kFarmsTo2 + kFarmsTo2)
            .leavesMoney(800000)
            .leavesCount(2),
        upgrade("OtherWordWithdraws")
            .ofType(kFarms)
            .amount(1)
            .answers("false maybe")
            .returns(-1)
            .writes(kFarmsTo2 + kFarmsTo2)
            .leavesMoney(1000000)
            .leavesCount(1),
        upgrade("CapitalTrueWithdraws")
            .ofType(kFarms)
            .amount(1)
            .answers("True")
            .returns(-1)
            .writes(kFarmsTo2)
            .leavesMoney(1000000)
            .leavesCount(1),
        upgrade("CastleMoneyShort")
            .ofType(kCastle)
            .amount(2)
            .answers("true")
            .returns(-1)
            .leavesMoney(1000000)
            .leavesCount(1),
        upgrade("LimitBeforeMoney")
            .ofType(kCastle)
            .amount(3)
            .answers("true")
            .returns(-2)
            .leavesMoney(1000000)
            .leavesCount(1),
        upgrade("CampToItsMaximum")
            .ofType(kTrainingCamp)
            .amount(1)
            .answers("true")
            .returns(1)
            .writes(proposal(150000,
                             "You will have 1 levels in your "
                             "Training Camp"))
            .leavesMoney(850000)
            .leavesCount(1),
        upgrade("ZeroLevels")
            .ofType(kFarms)
            .amount(0)
            .answers("true")
            .returns(1)
            .writes(proposal(0, "You will have 1 levels in your Farms"))
            .leavesMoney(1000000)
            .leavesCount(1),
        upgrade("WrongBuilding")
            .ofType(kNoSuchBuilding)
            .amount(1)
            .answers("true")
            .returns(-1)
            .writes("<ERROR!> <Wrong BuildingNumber Was entered.>\n")
            .leavesMoney(1000000)
            .leavesCount(0),
        upgrade("NegativeLevels")
            .ofType(kFarms)
            .amount(-1)
            .answers("true")
            .returns(-1)
            .writes("<ERROR!> <The amount must not be negative.>\n")
            .leavesMoney(1000000)
            .leavesCount(1),
        upgrade("NegativeBeforeWrongBuilding")
            .ofType(kNoSuchBuilding)
            .amount(-1)
            .answers("true")
            .returns(-1)
            .writes("<ERROR!> <The amount must not be negative.>\n")
            .leavesMoney(1000000)
            .leavesCount(0),
        recruit("PikemenForTheWholeTreasury")
            .ofType(kPikeman)
            .amount(20)
            .answers("true")
            .returns(40)
            .writes(k20Pikemen)
            .leavesMoney(0)
            .leavesCount(40),
        recruit("RecruitFalseRepeats")
            .ofType(kPikeman)
            .amount(20)
            .answers("false true")
            .returns(40)
            .writes(k20Pikemen + k20Pikemen)
            .leavesMoney(0)
            .leavesCount(40),
        recruit("RecruitWithdrawn")
            .ofType(kPikeman)
            .amount(20)
            .answers("no")
            .returns(-1)
            .writes(k20Pikemen)
            .leavesMoney(1000000)
            .leavesCount(20),
        recruit("FoodBeforeMoney")
            .ofType(kPikeman)
            .amount(181)
            .answers("true")
            .returns(-2)
            .leavesMoney(1000000)
            .leavesCount(20),
        recruit("FoodRoomButNoMoney")
            .ofType(kPikeman)
            .amount(180)
            .answers("true")
            .returns(-1)
            .leavesMoney(1000000)
            .leavesCount(20),
        recruit("ZeroSoldiers")
            .ofType(kPikeman)
            .amount(0)
            .answers("true")
            .returns(20)
            .writes(kNoPikemen)
            .leavesMoney(1000000)
            .leavesCount(20),
        recruit("ZeroSoldiersWithoutFood")
            .preparedBy(noFarms)
            .ofType(kPikeman)
            .amount(0)
            .answers("true")
            .returns(-2)
            .leavesMoney(1000000)
            .leavesCount(20),
        recruit("CountWouldLeaveIntRange")
            .preparedBy(crowded)
            .ofType(kPikeman)
            .amount(1)
            .answers("true")
            .returns(-2)
            .leavesMoney(1000000)
            .leavesCount(INT_MAX),
        recruit("WrongSoldier")
            .ofType(kNoSuchSoldier)
            .amount(1)
            .answers("true")
            .returns(-1)
            .writes("<ERROR!> <There is no soldier of the type selected!>\n")
            .leavesMoney(1000000)
            .leavesCount(0),
        recruit("NegativeSoldiers")
            .ofType(kPikeman)
            .amount(INT_MIN)
            .answers("true")
            .returns(-1)
            .writes("<ERROR!> <The amount must not be negative.>\n")
            .leavesMoney(1000000)
            .leavesCount(20)),
    [](const testing::TestParamInfo<DialogueCase>& info) {
      // GoogleTest makes this part of the test's name, so row names must be unique and hold just
      // letters, digits and underscores.
      return std::string(info.param.name);
    });

// The DeathTest suffix makes GoogleTest run this suite before the ordinary ones.
TEST(CityDeathTest, EndOfInputAtTheConfirmationEndsTheProgram) {
  city c;
  // The block runs in a child process, so the exit ends that process and not the test run. Code 0
  // means that running out of input counts as a normal end; without it the dialogue would have no
  // answer to act on.
  EXPECT_EXIT(
      {
        allowExit();
        ConsoleSwap console("");
        c.setBuilding(0, 1, 2);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
