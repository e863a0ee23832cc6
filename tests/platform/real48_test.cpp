#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <vector>

#include "platform/base/Real48.h"

using platform::DoubleToReal48;
using platform::Real48;
using platform::Real48ToDouble;

TEST(Real48, KnownEncodingsBothWays) {
  const struct {
    double value;
    Real48 bytes;
  } cases[] = {
      {0.35, {0x7F, 0x33, 0x33, 0x33, 0x33, 0x33}}, {1.0, {0x81, 0, 0, 0, 0, 0}},
      {-2.5, {0x82, 0, 0, 0, 0, 0xA0}},             {0.19, {0x7E, 0xF6, 0x28, 0x5C, 0x8F, 0x42}},
      {0.29, {0x7F, 0xAE, 0x47, 0xE1, 0x7A, 0x14}}, {0.78, {0x80, 0xE1, 0x7A, 0x14, 0xAE, 0x47}},
      {0.52, {0x80, 0xEC, 0x51, 0xB8, 0x1E, 0x05}}, {0.58, {0x80, 0xAE, 0x47, 0xE1, 0x7A, 0x14}},
      {0.0, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(DoubleToReal48(c.value), c.bytes);
    // Decoding gives the value to the 39 bits the format holds.
    EXPECT_NEAR(Real48ToDouble(c.bytes), c.value, std::fabs(c.value) * 0x1p-39);
  }
}

TEST(Real48, RoundTripKeepsThirtyNineBits) {
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> dist(-1e6, 1e6);
  for (int i = 0; i < 1000; ++i) {
    const double v = dist(gen);
    const auto r = DoubleToReal48(v);
    ASSERT_TRUE(r);
    EXPECT_LE(std::fabs(Real48ToDouble(*r) - v), std::fabs(v) * 0x1p-39);
    // A value the format holds exactly survives unchanged.
    EXPECT_EQ(DoubleToReal48(Real48ToDouble(*r)), r);
  }
}

TEST(Real48, EdgesOfTheRange) {
  // Rounding up to the next power of two carries into the exponent.
  EXPECT_EQ(DoubleToReal48(1.0 - 0x1p-45), (Real48{0x81, 0, 0, 0, 0, 0}));
  EXPECT_EQ(DoubleToReal48(1e-40), Real48{});  // underflow is zero
  EXPECT_EQ(DoubleToReal48(0x1p-128), (Real48{0x01, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(DoubleToReal48(1e39));
  EXPECT_FALSE(DoubleToReal48(NAN));
  EXPECT_FALSE(DoubleToReal48(INFINITY));
  EXPECT_EQ(Real48ToDouble(Real48{0, 1, 2, 3, 4, 5}), 0.0);  // exponent 0 is zero
}

TEST(Real48, RoundedAsReal48IsTheValueStoredAndReadBack) {
  const auto slow = [](double v) {
    const auto r = DoubleToReal48(v);
    return r ? Real48ToDouble(*r) : v;
  };
  // Halves of the last kept bit round to even, up and down; a carry into the
  // exponent; the edges of the fast range and beyond; values kept as they are.
  std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 1.0 + 0x1p-40, 1.0 + 3 * 0x1p-40, 1.0 - 0x1p-45,
                                2.0 - 0x1p-41, 0x1p-100, 0x1p100, 0x1.fffffffffffffp100, 0x1p-101, 1e-40,
                                0x1p-128, 1e38, 1e39, -1e39, INFINITY, 1500.0001, -2000.0 + 0.0004};
  std::mt19937_64 gen(48);
  for (int i = 0; i < 20000; ++i) {
    const int exponent = static_cast<int>(gen() % 300) - 150;
    values.push_back(std::ldexp(std::uniform_real_distribution<double>(-1, 1)(gen), exponent));
  }
  for (const double v : values) {
    const double expected = slow(v);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(platform::RoundedAsReal48(v)), std::bit_cast<std::uint64_t>(expected)) << v;
  }
  EXPECT_TRUE(std::isnan(platform::RoundedAsReal48(NAN)));
}
