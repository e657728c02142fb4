/*
 * Checks that a Chameleon holds a text that can be set from, and read as, either a string or a
 * number. Numbers go in through general notation with six digits and come out through a reader of
 * leading numbers, so a double may lose digits on the way. Tables pin down rounding, signs,
 * overflow and hexadecimal, and a seeded random run compares the results with the functions of
 * referenceConversions.h. Two tests switch the C++ and the C locale, which are state of the whole
 * process, and put the classic one back before they compare results.
 */
#include "Chameleon.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale>
#include <optional>
#include <random>
#include <string>

#include "referenceConversions.h"

namespace {

// Both helpers rely on the implicit conversions, so an expectation shows by its helper which
// reading it tests.
std::string text(const Chameleon& c) { return c; }
double number(const Chameleon& c) { return c; }

TEST(ChameleonTest, DefaultIsEmptyAndZero) {
  const Chameleon c;
  EXPECT_EQ(text(c), "");
  EXPECT_EQ(number(c), 0.0);
}

// The blanks and letters stay in the text; only the reading as a number skips the blanks and stops
// at "a", which gives 12. A null pointer is accepted and leaves the same text as a default object.
TEST(ChameleonTest, KeepsTextExactly) {
  const Chameleon fromString(std::string("  12abc"));
  const Chameleon fromChars("  12abc");
  EXPECT_EQ(text(fromString), "  12abc");
  EXPECT_EQ(text(fromChars), "  12abc");
  EXPECT_EQ(number(fromString), 12.0);
  EXPECT_EQ(text(Chameleon(static_cast<const char*>(nullptr))), "");
}

struct NumberText {
  double number;
  const char* text;
};

class NumberToTextTest : public testing::TestWithParam<NumberText> {};

TEST_P(NumberToTextTest, WritesGeneralNotationWithSixDigits) {
  const NumberText& p = GetParam();
  EXPECT_EQ(text(Chameleon(p.number)), p.text);
  // Assigning over a longer text shows that no tail of the old one survives and that assignment
  // writes the same text as construction.
  Chameleon assigned("some much longer text that must disappear entirely");
  assigned = p.number;
  EXPECT_EQ(text(assigned), p.text);
}

// The notation is chosen after rounding: 999999.4 becomes 999999, but 999999.5 rounds up to seven
// digits and so turns into 1e+06. 123456.5 and 123457.5 are exact ties in binary and go to the
// even digit, 123456 and 123458.
INSTANTIATE_TEST_SUITE_P(
    Examples, NumberToTextTest,
    testing::Values(
        NumberText{0, "0"}, NumberText{-0.0, "-0"}, NumberText{42, "42"},
        NumberText{0.5, "0.5"}, NumberText{-2.25, "-2.25"},
        NumberText{3.14159265, "3.14159"}, NumberText{2.0 / 3.0, "0.666667"},
        NumberText{0.0001, "0.0001"}, NumberText{0.00001, "1e-05"},
        NumberText{1000000, "1e+06"}, NumberText{999999.5, "1e+06"},
        NumberText{999999.4, "999999"}, NumberText{1234567, "1.23457e+06"},
        NumberText{123456.5, "123456"}, NumberText{123457.5, "123458"},
        NumberText{1e100, "1e+100"}, NumberText{-1.5e-300, "-1.5e-300"},
        NumberText{5e-324, "4.94066e-324"},
        // The same texts on every platform, whatever its C library writes.
        NumberText{std::numeric_limits<double>::infinity(), "inf"},
        NumberText{-std::numeric_limits<double>::infinity(), "-inf"},
        NumberText{std::numeric_limits<double>::quiet_NaN(), "nan"},
        NumberText{-std::numeric_limits<double>::quiet_NaN(), "-nan"},
        NumberText{std::numeric_limits<double>::signaling_NaN(), "nan"}));

// The text is a std::string rather than a pointer because some rows are joined at run time from
// long runs of zeros.
struct TextNumber {
  std::string text;
  double number;
};

class TextToNumberTest : public testing::TestWithParam<TextNumber> {};

TEST_P(TextToNumberTest, ReadsTheLeadingNumberLikeAtof) {
  const TextNumber& p = GetParam();
  const double read = Chameleon(p.text);
  EXPECT_EQ(read, p.number) << '"' << p.text << '"';
  // -0.0 and 0.0 compare equal, so the sign needs a check of its own: "-0" and "-1e-400" must both
  // keep the minus.
  EXPECT_EQ(std::signbit(read), std::signbit(p.number)) << p.text;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// The longest start that forms a number counts: "1e" gives 1 because an exponent without digits is
// left out. A 1 with 500 zeros and e-100 is 1e400, too large, while 400 zeros after the point, a 1
// and e10 make 1e-391, which becomes 0. In 0x1.fffffffffffff8p0 the last digit is exactly half a
// unit of the last bit kept; that bit is odd, so the tie rounds up to 2.
INSTANTIATE_TEST_SUITE_P(
    Examples, TextToNumberTest,
    testing::Values(
        TextNumber{"42", 42}, TextNumber{"  -3.5 kg", -3.5},
        TextNumber{"1e3", 1000}, TextNumber{"12abc", 12}, TextNumber{"abc", 0},
        TextNumber{"", 0}, TextNumber{"\t\n\v\f\r 7", 7}, TextNumber{"+5", 5},
        TextNumber{".5", 0.5}, TextNumber{"5.", 5}, TextNumber{"-0", -0.0},
        TextNumber{"+-5", 0}, TextNumber{"-+5", 0}, TextNumber{"- 5", 0},
        TextNumber{".", 0}, TextNumber{"1e", 1}, TextNumber{"1E+", 1},
        TextNumber{"2E-2x", 0.02}, TextNumber{"1.2.3", 1.2},
        TextNumber{"1e400", kInf}, TextNumber{"-1e400", -kInf},
        TextNumber{"1e-400", 0}, TextNumber{"-1e-400", -0.0},
        TextNumber{"5e-324", 5e-324}, TextNumber{"-1e-310", -1e-310},
        TextNumber{"0.0000001e310", 1e303}, TextNumber{"1000e-400", 0},
        TextNumber{"12345678901234567890e-20", 0.1234567890123456789},
        TextNumber{"1e99999999999999999999999", kInf},
        TextNumber{"-inf", -kInf}, TextNumber{"Infinity", kInf},
        // Beyond a double by the power of ten of the leading digit, which
        // the exponent alone does not show.
        TextNumber{"1" + std::string(500, '0') + "e-100", kInf},
        TextNumber{"0." + std::string(400, '0') + "1e10", 0},
        TextNumber{"0." + std::string(399, '0') + "1e800", kInf},
        // Hexadecimal, rounded to nearest with ties to even.
        TextNumber{"0x10", 16}, TextNumber{"0x1p3", 8},
        TextNumber{"-0X1.8", -1.5}, TextNumber{"0x.8p-1", 0.25},
        TextNumber{" 0XaBp+1z", 342}, TextNumber{"0x1p-1074", 5e-324},
        TextNumber{"0x1p-1075", 0}, TextNumber{"0x1.8p-1075", 5e-324},
        TextNumber{"0x1p1024", kInf}, TextNumber{"-0x0p99", -0.0},
        TextNumber{"0x1.fffffffffffff8p0", 2},
        TextNumber{"0x1.00000000000008p0", 1},
        TextNumber{"0x1.000000000000080001p0", 1 + 0x1p-52},
        // Sixteen digits just above and at half the smallest subnormal.
        TextNumber{"0x8000000000000001p-1138", 5e-324},
        TextNumber{"0x8000000000000000p-1138", 0},
        TextNumber{"0x1" + std::string(300, '0') + "p-1200", 0x1p0},
        TextNumber{"0x1p99999999999999999999", kInf},
        // "0x" without a digit after it is the number 0.
        TextNumber{"0x", 0}, TextNumber{"-0xg", -0.0}, TextNumber{"0x.p1", 0},
        TextNumber{"0x1p", 1}, TextNumber{"0x1.8p+", 1.5}));

// A number read back is the one its text shows: 1234567 is written as 1.23457e+06 and so returns
// as 1234570.
TEST(ChameleonTest, ANumberPassesThroughItsText) {
  EXPECT_EQ(number(Chameleon(3.14159265)), 3.14159);
  EXPECT_EQ(number(Chameleon(2.0 / 3.0)), 0.666667);
  EXPECT_EQ(number(Chameleon(1234567.0)), 1234570.0);
  EXPECT_EQ(number(Chameleon(999999.5)), 1000000.0);
  EXPECT_TRUE(std::isnan(number(Chameleon(std::nan("")))));
  EXPECT_EQ(number(Chameleon(-kInf)), -kInf);
}

TEST(ChameleonTest, CopiesAreIndependent) {
  Chameleon original("first");
  Chameleon copy(original);
  Chameleon assigned;
  assigned = original;
  // If the objects shared their storage, changing the source here, or one copy further down, would
  // show in the others.
  original = std::string("changed");
  EXPECT_EQ(text(copy), "first");
  EXPECT_EQ(text(assigned), "first");
  copy = 7.0;
  EXPECT_EQ(text(original), "changed");
  EXPECT_EQ(text(assigned), "first");
}

TEST(ChameleonTest, SelfAssignmentKeepsTheText) {
  Chameleon c("keep me");
  // Going through a reference avoids the warning that some compilers give for a plain c = c.
  const Chameleon& same = c;
  c = same;
  EXPECT_EQ(text(c), "keep me");
}

TEST(ChameleonTest, StandsWhereAStringOrADoubleIsExpected) {
  const Chameleon c("2.5");
  // Both declarations compile only while the conversions are implicit; making either one explicit
  // would break them.
  const std::string s = c;
  const double d = c;
  EXPECT_EQ(s + "!", "2.5!");
  EXPECT_EQ(d * 2, 5.0);
}

// A locale whose decimal point is a comma and which groups thousands.
struct CommaPunct : std::numpunct<char> {
  // With these three overrides a C++ stream would write 1234.5 as 1.234,5.
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

// The text must not follow a locale that the caller has set.
TEST(ChameleonTest, IgnoresTheGlobalLocale) {
  // The new locale owns the facet, so nothing deletes it here. Having no name, it becomes the
  // global C++ locale but leaves the C library's locale alone, which is why that one has its own
  // test.
  std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  const std::string written = Chameleon(1234.5);
  const double read = Chameleon("1234.5");
  std::locale::global(std::locale::classic());
  EXPECT_EQ(written, "1234.5");
  EXPECT_EQ(read, 1234.5);
}

// Sets a locale with a decimal comma for the whole C library. The build
// names one that must load; elsewhere a few common names are tried.
bool setCommaLocale() {
#if defined(TEST_COMMA_LOCALE)
#if defined(TEST_LOCALE_DIR)
  // glibc looks here first for the locale the build made.
  setenv("LOCPATH", TEST_LOCALE_DIR, 1);
#endif
  // On failure setlocale returns null and leaves the current locale as it was.
  return std::setlocale(LC_ALL, TEST_COMMA_LOCALE) != nullptr;
#else
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) return true;
  }
  return false;
#endif
}

TEST(ChameleonTest, IgnoresTheCLocale) {
  // A locale named by the build must load, so its absence is a failure; without one the test is
  // only skipped. Both macros return from the test, and no locale has to be restored then.
  if (!setCommaLocale()) {
#if defined(TEST_COMMA_LOCALE)
    FAIL() << "the locale " << TEST_COMMA_LOCALE << " did not load";
#else
    GTEST_SKIP() << "no locale with a decimal comma is installed";
#endif
  }
  char printed[16];
  // This output shows that the comma was really in force; without it the test could pass under a
  // locale that uses a point.
  std::snprintf(printed, sizeof printed, "%g", 1234.5);
  const std::string written = Chameleon(1234.5);
  const double read = Chameleon("1234.5");
  // Numbers with more digits, or a larger power of ten, than a double
  // divides exactly take the slower, general way of reading.
  const double manyDigits = Chameleon("0.12345678901234567890123");
  const double smallPower = Chameleon("1.25e-30");
  std::setlocale(LC_ALL, "C");
  EXPECT_STREQ(printed, "1234,5") << "the locale has a decimal comma";
  EXPECT_EQ(written, "1234.5");
  EXPECT_EQ(read, 1234.5);
  EXPECT_EQ(manyDigits, 0.12345678901234567890123);
  EXPECT_EQ(smallPower, 1.25e-30);
}

// Compares both conversions with the C library on many seeded random cases.
struct WholeNumber {
  std::string text;
  // Empty when the text, apart from white space at its ends, is not a number as a whole.
  std::optional<double> number;
};

class WholeNumberTest : public testing::TestWithParam<WholeNumber> {};

TEST_P(WholeNumberTest, GivesANumberOnlyForATextThatIsOne) {
  const WholeNumber& p = GetParam();
  const std::optional<double> number = Chameleon(p.text).number();
  // A mismatch must end the test here, because the comparison below dereferences both optionals.
  ASSERT_EQ(number.has_value(), p.number.has_value()) << '"' << p.text << '"';
  if (number) {
    EXPECT_EQ(*number, *p.number) << '"' << p.text << '"';
  }
}

// Unlike the conversion to double, number() refuses leftovers: "1e" reads as 1 there but gives
// nothing here. The explicit length keeps the zero byte after the 5, which counts as a leftover
// too.
INSTANTIATE_TEST_SUITE_P(
    Examples, WholeNumberTest,
    testing::Values(
        WholeNumber{"80", 80}, WholeNumber{" \t-2.5e1\r\n", -25},
        WholeNumber{"0x1p3", 8}, WholeNumber{"1e400", kInf},
        WholeNumber{"infinity", kInf}, WholeNumber{"-INF", -kInf},
        WholeNumber{"80a", std::nullopt}, WholeNumber{"eighty", std::nullopt},
        WholeNumber{"", std::nullopt}, WholeNumber{"  ", std::nullopt},
        WholeNumber{"-", std::nullopt}, WholeNumber{"- 5", std::nullopt},
        WholeNumber{"1e", std::nullopt}, WholeNumber{"0x", std::nullopt},
        WholeNumber{"0x1p", std::nullopt}, WholeNumber{"infinit", std::nullopt},
        WholeNumber{"1 2", std::nullopt},
        WholeNumber{std::string("5\0", 2), std::nullopt}));

// NaN is unequal even to itself, so it cannot be a row of the table above.
TEST(ChameleonTest, NumberOfNotANumberIsNotANumber) {
  const std::optional<double> number = Chameleon("nan").number();
  ASSERT_TRUE(number.has_value());
  EXPECT_TRUE(std::isnan(*number));
}

TEST(ChameleonPropertyTest, AgreesWithPrintfAndStrtod) {
  std::mt19937_64 random(20261215);
  // An ASSERT inside the lambda leaves only the lambda, so the loop goes on after a mismatch.
  auto checkNumber = [](double d) {
    ASSERT_EQ(text(Chameleon(d)), referenceText(d)) << std::hexfloat << d;
  };
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = random();
    double d = 0;
    // Copying raw bits can produce any double, including subnormals, infinities and NaNs.
    std::memcpy(&d, &bits, sizeof d);
    checkNumber(d);
    // Halfway cases at the sixth digit: seven-digit integers ending in 5 and
    // six-digit integers plus one half, scaled by powers of two.
    const auto whole = static_cast<double>(1000000 + random() % 9000000);
    // A draw of 1234567 gives 1234565, halfway between two six-digit values, before the scaling by
    // 2^-20 to 2^20. The cast to int must come before the subtraction, which would otherwise wrap
    // around in unsigned arithmetic.
    checkNumber(std::ldexp(std::floor(whole / 10) * 10 + 5,
                           static_cast<int>(random() % 41) - 20));
    checkNumber(std::floor(whole / 10) + 0.5);
    // The top 53 bits over 2^53 give a fraction from 0 to just below 1, which is scaled by 10^-20
    // to 10^19.
    checkNumber(static_cast<double>(random() >> 11) / 9007199254740992.0 *
                std::pow(10.0, static_cast<int>(random() % 40) - 20));
  }
  // Digits are repeated so that numbers come up often; the letters can form inf, nan and
  // hexadecimal prefixes and exponents.
  const char alphabet[] =
      " \t+-.eE0123456789012345678901234567890123456789nafixXpPcD";
  for (int i = 0; i < 200000; ++i) {
    std::string input;
    const std::size_t length = random() % 24;
    for (std::size_t k = 0; k < length; ++k) {
      input.push_back(alphabet[random() % (sizeof alphabet - 1)]);
    }
    const double want = referenceNumber(input);
    const double got = Chameleon(input);
    const std::optional<double> whole = Chameleon(input).number();
    ASSERT_EQ(whole.has_value(), referenceWholeNumber(input).has_value())
        << '"' << input << '"';
    // Where the whole text is a number, both ways of reading it must agree to the last bit.
    if (whole) {
      ASSERT_EQ(std::memcmp(&*whole, &got, sizeof got), 0) << '"' << input;
    }
    // A NaN may differ from the reference in sign and payload, so only its kind is compared. Other
    // results are compared by their bytes, which tells -0.0 from 0.0.
    if (std::isnan(want)) {
      ASSERT_TRUE(std::isnan(got)) << '"' << input << '"';
    } else {
      ASSERT_EQ(std::memcmp(&want, &got, sizeof got), 0)
          << '"' << input << "\" " << want << " vs " << got;
    }
  }
}

}  // namespace
