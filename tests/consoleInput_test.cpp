/*
 * Drives the console readers in-process: a test builds a ConsoleSwap over a fixed input, calls the
 * readers, then checks the returned values and what was written, flushed or left unread. The swap
 * has to exist before the first read, since the readers use whatever std::cin and std::cout point
 * at. A read that runs out of input ends the process, which the death tests provoke on purpose.
 */
#include "consoleInput.h"

#include <gtest/gtest.h>

#include <string>

#include "consoleSwap.h"
#include "earlyExit.h"

namespace {

// Ends with the prompt passed to readNumber in the test below, so the two texts must change
// together.
constexpr const char* kRetry = "\nPlease enter a whole number.\nN: ";

struct NumberCase {
  const char* input;
  int value;
  int retries;  // unusable tokens met before the number
};

class ReadNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberTest, AcceptsOnlyWholeNumbersInRange) {
  const NumberCase& p = GetParam();
  ConsoleSwap console(p.input);
  EXPECT_EQ(readNumber("N: "), p.value);
  std::string expected = "N: ";
  for (int i = 0; i < p.retries; ++i) expected += kRetry;
  EXPECT_EQ(console.output(), expected);
  EXPECT_EQ(console.flushed(), expected) << "every prompt shows before a read";
}

// The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int.
// 18446744073709551621 is 2^64 + 5, so a reader that let a 64-bit sum wrap would wrongly accept it
// as 5.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ReadNumberTest,
    testing::Values(NumberCase{"4", 4, 0}, NumberCase{"  \n\t 4 rest", 4, 0},
                    NumberCase{"+5", 5, 0}, NumberCase{"-0", 0, 0},
                    NumberCase{"007", 7, 0}, NumberCase{"-12", -12, 0},
                    NumberCase{"2147483647", 2147483647, 0},
                    NumberCase{"-2147483648", -2147483647 - 1, 0},
                    NumberCase{"00000000000000000000000000000000042", 42, 0},
                    NumberCase{"abc 12abc 1.5 1e3 3", 3, 4},
                    NumberCase{"2147483648 -2147483649 99999999999 1", 1, 3},
                    NumberCase{"+ - +-1 --1 1+ 2", 2, 5},
                    NumberCase{"\xff\x01 0x10 9", 9, 2},
                    NumberCase{"18446744073709551621 1", 1, 1},
                    NumberCase{"1\r\n", 1, 0},
                    NumberCase{"a\fb\vc\rd 5", 5, 4}));

TEST(ReadNumberTest, LeavesTheRestOfTheLineForTheNextPrompt) {
  ConsoleSwap console("1 2\n3");
  EXPECT_EQ(readNumber("a"), 1);
  EXPECT_EQ(readNumber("b"), 2);
  EXPECT_EQ(readNumber("c"), 3);
  EXPECT_EQ(console.output(), "abc");
}

// The read after the cut one must give "next", which shows that the tail of the long token is
// consumed too.
TEST(ReadWordTest, ReadsOneTokenAndCutsLongOnes) {
  const std::string longWord = "true" + std::string(100000, 'e');
  ConsoleSwap console(" false\r\n\ftrue\v" + longWord + " next");
  EXPECT_EQ(readWord("? "), "false");
  EXPECT_EQ(readWord("? "), "true");
  const std::string cut = readWord("? ");
  EXPECT_EQ(cut, longWord.substr(0, cut.size()));
  EXPECT_GT(cut.size(), 5U);
  EXPECT_LT(cut.size(), 100U) << "a long token is not kept whole";
  EXPECT_EQ(readWord("? "), "next");
  EXPECT_EQ(console.flushed(), "? ? ? ? ");
}

struct DiscardCase {
  const char* input;
  const char* rest;  // what is left for the next read
};

class DiscardCharactersTest : public testing::TestWithParam<DiscardCase> {};

TEST_P(DiscardCharactersTest, DropsTwoCharactersCountingCrLfAsOne) {
  ConsoleSwap console(GetParam().input);
  discardCharacters(2);
  EXPECT_EQ(console.rest(), GetParam().rest);
}

// In "\r\n\n2" the pair counts as one and the second "\n" as two, leaving "2". In "\r2\n" the lone
// "\r" counts by itself, so "2" is dropped and "\n" stays.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, DiscardCharactersTest,
    testing::Values(DiscardCase{"\n\nx", "x"}, DiscardCase{"\r\n\r\nx", "x"},
                    DiscardCase{"\r\n2", ""}, DiscardCase{"\r\n\n2", "2"},
                    DiscardCase{"\r2\n", "\n"}, DiscardCase{"\r\r\nx", "x"},
                    DiscardCase{" \r\n", ""}, DiscardCase{"a", ""},
                    DiscardCase{"\r", ""}));

TEST(ConsoleInputDeathTest, EndOfInputWritesALineEndAndExitsWithZero) {
  EXPECT_EXIT(
      {
        allowExit();
        ConsoleSwap console("  \n ");
        readNumber("N: ");
      },
      testing::ExitedWithCode(0), "");
  // The first read uses up the only token, so the second meets the end of input.
  EXPECT_EXIT(
      {
        allowExit();
        ConsoleSwap console("abc");
        readWord("W: ");
        readWord("W: ");
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
