#include "city.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "consoleSwap.h"
#include "earlyExit.h"

namespace {

constexpr const char* kConfirm = "Do you wish to do this (true/false): ";

TEST(CityTest, StartsWithTheDocumentedState) {
  const city c;
  EXPECT_EQ(c.getMoney(), 1000000);
  EXPECT_EQ(c.soldierTotal(), 20);
  EXPECT_EQ(c.soldierCap(), 180);
  EXPECT_EQ(c.blacksmithTotal(), 1);
  const int soldiers[] = {20, 0, 0, 0, 0, 0};
  const int levels[] = {1, 0, 1, 1, 0, 0};
  for (int type = 0; type < 6; ++type) {
    EXPECT_EQ(c.soldierInfo(2, type), soldiers[type]) << type;
    EXPECT_EQ(c.buildingInfo(2, type), levels[type]) << type;
  }
}

TEST(CityTest, CatalogueAnswersEveryQuery) {
  const city c;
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
  for (int badAction : {-1, 3}) {
    EXPECT_EQ(c.buildingInfo(badAction, 0), -1);
    EXPECT_EQ(c.soldierInfo(badAction, 0), -1);
  }
  EXPECT_EQ(c.getObjectName(2, 0), "<ERROR ALERT. PLEASE SUBMIT BUG REPORT>");
  EXPECT_EQ(c.getObjectName(-1, 0), "<ERROR ALERT. PLEASE SUBMIT BUG REPORT>");
}

TEST(CityTest, SettersWithoutDialogue) {
  city c;
  EXPECT_EQ(c.setSoldier(1, 5, 0), 15);
  EXPECT_EQ(c.setSoldier(1, 100, 0), 0) << "removing too many empties";
  EXPECT_EQ(c.setSoldier(2, 7, 3), 7);
  EXPECT_EQ(c.setSoldier(2, -1, 3), -1);
  EXPECT_EQ(c.soldierInfo(2, 3), 7);
  EXPECT_EQ(c.setSoldier(1, -3, 3), 10) << "a negative removal adds";
  EXPECT_EQ(c.setSoldier(3, 1, 0), -1);
  EXPECT_EQ(c.setSoldier(1, 1, 6), -1);
  EXPECT_EQ(c.setSoldier(2, 1, -1), -1);

  EXPECT_EQ(c.setBuilding(1, 1, 2), 0);
  EXPECT_EQ(c.setBuilding(1, 1, 2), -1) << "below level 0 is refused";
  EXPECT_EQ(c.buildingInfo(2, 2), 0);
  EXPECT_EQ(c.setBuilding(2, 50, 0), 50) << "no check against the maximum";
  EXPECT_EQ(c.setBuilding(2, -1, 0), -1);
  EXPECT_EQ(c.buildingInfo(2, 0), 50);
  EXPECT_EQ(c.setBuilding(-1, 1, 0), -1);
  EXPECT_EQ(c.setBuilding(2, 1, 6), -1);
  EXPECT_EQ(c.getMoney(), 1000000) << "these setters never charge";
}

TEST(CityTest, SettersRefuseToLeaveTheIntRange) {
  city c;
  ASSERT_EQ(c.setSoldier(2, INT_MAX, 1), INT_MAX);
  EXPECT_EQ(c.setSoldier(1, -1, 1), -1);
  EXPECT_EQ(c.soldierInfo(2, 1), INT_MAX);
  ASSERT_EQ(c.setBuilding(2, INT_MAX, 4), INT_MAX);
  EXPECT_EQ(c.setBuilding(1, -1, 4), -1);
  EXPECT_EQ(c.setBuilding(1, INT_MIN, 4), -1);
  EXPECT_EQ(c.buildingInfo(2, 4), INT_MAX);
}

TEST(CityTest, TotalsAreClampedToTheIntRange) {
  city c;
  for (int type = 0; type < 6; ++type) c.setSoldier(2, INT_MAX, type);
  EXPECT_EQ(c.soldierTotal(), INT_MAX);
  EXPECT_EQ(c.soldierCap(), INT_MIN);
  c.setBuilding(2, INT_MAX, 2);
  c.setSoldier(2, 0, 0);
  EXPECT_EQ(c.soldierCap(), INT_MAX);
  for (int type = 3; type < 6; ++type) c.setBuilding(2, INT_MAX, type);
  EXPECT_EQ(c.blacksmithTotal(), INT_MAX);
}

struct IncomeCase {
  int blacksmith1, blacksmith2, blacksmith3;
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

INSTANTIATE_TEST_SUITE_P(
    Levels, IncomeTest,
    testing::Values(IncomeCase{1, 0, 0, 1}, IncomeCase{0, 0, 0, 0},
                    IncomeCase{40, 40, 19, 99}, IncomeCase{40, 40, 20, 75},
                    IncomeCase{33, 34, 34, 75}, IncomeCase{100, 100, 100, 225},
                    IncomeCase{101, 0, 0, 75},
                    IncomeCase{INT_MAX, INT_MAX, INT_MAX,
                               3LL * INT_MAX * 3 / 4}));

// One purchase dialogue: `setup` prepares the city, then the dialogue runs
// with `input` on the console.
struct DialogueCase {
  const char* name;
  void (*setup)(city&);
  bool building;
  int value, type;
  const char* input;
  int result;
  std::string output;
  long long money;
  int count;  // the new level or count of `type` (ignored when out of range)
};

void fresh(city&) {}
void noFarms(city& c) { c.setBuilding(1, 1, 2); }
void crowded(city& c) {
  c.setBuilding(2, 20000000, 2);
  c.setSoldier(2, INT_MAX, 0);
}

std::string proposal(long long charge, const std::string& outcome) {
  return "If you do this:\nYou will be charged $" + std::to_string(charge) +
         " .\n" + outcome + "\n" + kConfirm;
}

class DialogueTest : public testing::TestWithParam<DialogueCase> {};

TEST_P(DialogueTest, AnswersAndChargesAsProposed) {
  const DialogueCase& p = GetParam();
  city c;
  p.setup(c);
  ConsoleSwap console(p.input);
  const int result = p.building ? c.setBuilding(0, p.value, p.type)
                                : c.setSoldier(0, p.value, p.type);
  EXPECT_EQ(result, p.result);
  EXPECT_EQ(console.output(), p.output);
  EXPECT_EQ(c.getMoney(), p.money);
  if (p.type >= 0 && p.type < 6) {
    EXPECT_EQ(p.building ? c.buildingInfo(2, p.type) : c.soldierInfo(2, p.type),
              p.count);
  }
}

const std::string kFarmsTo3 =
    proposal(400000, "You will have 3 levels in your Farms");
const std::string kFarmsTo2 =
    proposal(200000, "You will have 2 levels in your Farms");
const std::string k20Pikemen =
    proposal(1000000, "You will have 40 soldiers of type Pikeman") + "\n";
const std::string kNoPikemen =
    proposal(0, "You will have 20 soldiers of type Pikeman") + "\n";

INSTANTIATE_TEST_SUITE_P(
    Purchases, DialogueTest,
    testing::Values(
        DialogueCase{"FarmsConfirmed", fresh, true, 2, 2, "true", 3, kFarmsTo3,
                     600000, 3},
        DialogueCase{"FalseRepeats", fresh, true, 1, 2, "false false true", 2,
                     kFarmsTo2 + kFarmsTo2 + kFarmsTo2, 800000, 2},
        DialogueCase{"OtherWordWithdraws", fresh, true, 1, 2, "false maybe", -1,
                     kFarmsTo2 + kFarmsTo2, 1000000, 1},
        DialogueCase{"CapitalTrueWithdraws", fresh, true, 1, 2, "True", -1,
                     kFarmsTo2, 1000000, 1},
        DialogueCase{"CastleMoneyShort", fresh, true, 2, 0, "true", -1, "",
                     1000000, 1},
        DialogueCase{"LimitBeforeMoney", fresh, true, 3, 0, "true", -2, "",
                     1000000, 1},
        DialogueCase{"CampToItsMaximum", fresh, true, 1, 1, "true", 1,
                     proposal(150000,
                              "You will have 1 levels in your "
                              "Training Camp"),
                     850000, 1},
        DialogueCase{"ZeroLevels", fresh, true, 0, 2, "true", 1,
                     proposal(0, "You will have 1 levels in your Farms"),
                     1000000, 1},
        DialogueCase{"WrongBuilding", fresh, true, 1, 7, "true", -1,
                     "<ERROR!> <Wrong BuildingNumber Was entered.>\n", 1000000,
                     0},
        DialogueCase{"NegativeLevels", fresh, true, -1, 2, "true", -1,
                     "<ERROR!> <The amount must not be negative.>\n", 1000000,
                     1},
        DialogueCase{"NegativeBeforeWrongBuilding", fresh, true, -1, 7, "true",
                     -1, "<ERROR!> <The amount must not be negative.>\n",
                     1000000, 0},
        DialogueCase{"PikemenForTheWholeTreasury", fresh, false, 20, 0, "true",
                     40, k20Pikemen, 0, 40},
        DialogueCase{"RecruitFalseRepeats", fresh, false, 20, 0, "false true",
                     40, k20Pikemen + k20Pikemen, 0, 40},
        DialogueCase{"RecruitWithdrawn", fresh, false, 20, 0, "no", -1,
                     k20Pikemen, 1000000, 20},
        DialogueCase{"FoodBeforeMoney", fresh, false, 181, 0, "true", -2, "",
                     1000000, 20},
        DialogueCase{"FoodRoomButNoMoney", fresh, false, 180, 0, "true", -1, "",
                     1000000, 20},
        DialogueCase{"ZeroSoldiers", fresh, false, 0, 0, "true", 20, kNoPikemen,
                     1000000, 20},
        DialogueCase{"ZeroSoldiersWithoutFood", noFarms, false, 0, 0, "true",
                     -2, "", 1000000, 20},
        DialogueCase{"CountWouldLeaveIntRange", crowded, false, 1, 0, "true",
                     -2, "", 1000000, INT_MAX},
        DialogueCase{"WrongSoldier", fresh, false, 1, 6, "true", -1,
                     "<ERROR!> <There is no soldier of the type selected!>\n",
                     1000000, 0},
        DialogueCase{"NegativeSoldiers", fresh, false, INT_MIN, 0, "true", -1,
                     "<ERROR!> <The amount must not be negative.>\n", 1000000,
                     20}),
    [](const testing::TestParamInfo<DialogueCase>& info) {
      return std::string(info.param.name);
    });

TEST(CityDeathTest, EndOfInputAtTheConfirmationEndsTheProgram) {
  city c;
  EXPECT_EXIT(
      {
        allowExit();
        ConsoleSwap console("");
        c.setBuilding(0, 1, 2);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
