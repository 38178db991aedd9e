#include "photometry/number_conversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

// A whole text as the files' fields and lines read: as Real, 0 for no number, and as Int32.
TEST(NumberConversionTest, ReadsFileNumbersAndRejectsTheRest) {
  struct Case {
    const char* text;
    Real real;
    Int32 integer;
  };
  const Case cases[] = {
      {"24", 24, 24},         {" 24 ", 24, 24},  {"90.0", 90, 90}, {"-90", -90, -90},
      {"+5", 5, 5},           {"12,5", 12.5, 0}, {"24,0", 24, 24}, {"1.5e2", 150, 150},
      {"12.5", 12.5, 0},      {"abc", 0, 0},     {"12abc", 0, 0},  {"", 0, 0},
      {"1e999", 0, 0},        {"nan", 0, 0},     {"inf", 0, 0},    {"-", 0, 0},
      {"3000000000", 3e9, 0}, {"\t7\r\n", 7, 7}, {"+-1", 0, 0},    {",5", 0.5, 0},
      {"-,5", -0.5, 0},       {"1,5,5", 0, 0},   {"1 ,5", 0, 0},   {"1.5,5", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(numberOf<Real>(c.text, kFileNumber).value_or(0), c.real) << c.text;
    EXPECT_EQ(numberOf<Int32>(c.text, kFileNumber).value_or(0), c.integer) << c.text;
  }
  // Text that is not a number is told apart from a 0 written as such; so is a view of nothing.
  EXPECT_EQ(numberOf<Real>("0", kFileNumber), Real{0});
  EXPECT_EQ(numberOf<Real>("abc", kFileNumber), std::nullopt);
  EXPECT_EQ(numberOf<Real>(std::string_view(), kFileNumber), std::nullopt);
}

// Each leniency is off unless asked for.
TEST(NumberConversionTest, LeniencesAreOptions) {
  struct Case {
    const char* text;
    NumberFormat format;
    std::optional<double> number;
  };
  const Case cases[] = {
      {"+5", {}, std::nullopt},
      {"+5", {.plusSign = true}, 5},
      {"12,5", {}, std::nullopt},
      {"12,5", {.decimalComma = true}, 12.5},
      {" 7\t", {}, std::nullopt},
      {" 7\t", {.blanksAround = true}, 7},
      {"-5", {}, -5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(numberOf<double>(c.text, c.format), c.number) << c.text;
  }
}

// A read from the start of a longer text ends where the number does, past the blanks after it
// when those are allowed.
TEST(NumberConversionTest, ReadsTheNumberATextStartsWith) {
  struct Case {
    const char* text;
    NumberFormat format;
    std::ptrdiff_t length;  // -1: no number
    double number;
  };
  const Case cases[] = {
      {"12.5 7", {}, 4, 12.5},
      {"12.5  7", {.blanksAround = true}, 6, 12.5},
      {"+3,4", {.plusSign = true}, 2, 3},
      {"3,4 7", {.decimalComma = true}, 3, 3.4},
      {",x", {.decimalComma = true}, -1, 0},
      {"x3", {}, -1, 0},
      {"1e999 1", {}, -1, 0},
  };
  for (const Case& c : cases) {
    const std::string_view text(c.text);
    double number = -1;
    const char* end = readNumber(text.data(), text.data() + text.size(), number, c.format);
    EXPECT_EQ(end == nullptr ? -1 : end - text.data(), c.length) << c.text;
    EXPECT_EQ(number, c.length < 0 ? -1 : c.number) << c.text;  // untouched when none
  }
}

// A number with a decimal comma is read from a copy on the stack: up to 64 characters.
TEST(NumberConversionTest, ReadsADecimalCommaInNumbersOfUpTo64Characters) {
  const std::string longest = "0," + std::string(62, '5');
  EXPECT_TRUE(numberOf<double>(longest, kFileNumber));
  EXPECT_TRUE(numberOf<double>(longest + "   ", kFileNumber));
  EXPECT_FALSE(numberOf<double>(longest + "5", kFileNumber));
  EXPECT_TRUE(numberOf<double>("0." + std::string(63, '5'), kFileNumber));
}

// A real number is read as a double and narrowed: a value beyond float's range is none as float.
TEST(NumberConversionTest, AValueOutsideTheTypeIsNone) {
  EXPECT_EQ(numberOf<double>("1e300"), 1e300);
  EXPECT_EQ(numberOf<float>("1e300"), std::nullopt);
  EXPECT_EQ(numberOf<float>("0.1"), static_cast<float>(0.1));
  EXPECT_EQ(numberOf<Int32>("2147483647"), 2147483647);
  EXPECT_EQ(numberOf<Int32>("2147483648"), std::nullopt);
  EXPECT_EQ(numberOf<Int32>("-2147483648"), -2147483647 - 1);
}

}  // namespace
