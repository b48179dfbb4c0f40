/*
 * Checks how engine::Value turns numbers into stored values and how its typed reads convert
 * between integer, real, text and null. No database is opened.
 */
#include "engine/db/Database.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Value;

TEST(Value, NumberStoresWhatItsShortestTextWould) {
  struct Case {
    double in;
    Value want;
  };
  // A number is first cut to 14 significant digits, and becomes an integer if the result is whole
  // and fits 64 bits: 7.0 gives 7, while 37 / 3 stays the real 12.333333333333. NaN becomes null.
  const Case cases[] = {
      {0.1 + 0.2, Value(0.3)},
      {7.0, Value(7)},
      {-0.0, Value(0)},
      {10000.0, Value(10000)},
      {37.0 / 3.0, Value(12.333333333333)},
      {2.0 / 3.0, Value(0.66666666666667)},
      {-2.5, Value(-2.5)},
      {1e20, Value(1e20)},                                  // whole, but beyond a 64-bit integer
      {123456789012345678.0, Value(123456789012350000LL)},  // rounds to 14 digits, then whole
      {1e-300, Value(1e-300)},
      {std::numeric_limits<double>::quiet_NaN(), Value()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Value::number(c.in), c.want) << Value::number(c.in).asText("null");
  }
  // Infinity stays a real, unlike NaN.
  EXPECT_TRUE(Value::number(std::numeric_limits<double>::infinity()).isReal());
}

TEST(Value, TypedReadsConvertOrFallBackToTheDefault) {
  EXPECT_EQ(Value(7).asDouble(), 7.0);
  EXPECT_EQ(Value(7).asText(), "7");
  // Conversion to an integer cuts toward zero, so -2.9 gives -2 and not -3.
  EXPECT_EQ(Value(-2.9).asInt(), -2);
  EXPECT_EQ(Value(12.333333333333).asText(), "12.333333333333");
  EXPECT_EQ(Value(1e20).asText(), "1e+20");
  EXPECT_EQ(Value(1e20).asInt(-1), -1);  // out of range: no silent wrap
  EXPECT_EQ(Value("12").asInt(), 12);
  EXPECT_EQ(Value("2.5").asDouble(), 2.5);
  // The whole text must be a number; a leading "12" is not enough.
  EXPECT_EQ(Value("12 cats").asInt(-1), -1);
  EXPECT_EQ(Value("").asDouble(-1), -1);
  EXPECT_EQ(Value().asInt(5), 5);
  EXPECT_EQ(Value().asDouble(0.5), 0.5);
  EXPECT_EQ(Value().asText("none"), "none");
  EXPECT_EQ(Value("text").asText("none"), "text");
}

}  // namespace
