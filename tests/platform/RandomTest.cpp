/*
 * Checks the seeded random source for repeatability and range limits, and the class registry for
 * lookup by name. Seeds are fixed, so even the statistical check gives the same result on every
 * run.
 */
#include "platform/Random.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <vector>

TEST(RandomSource, SameSeedGivesSameSequence) {
  RandomSource a(42), b(42), c(43);
  std::vector<int> fromA, fromB, fromC;
  for (int i = 0; i < 50; ++i) {
    fromA.push_back(a.Range(0, 99));
    fromB.push_back(b.Range(0, 99));
    fromC.push_back(c.Range(0, 99));
  }
  EXPECT_EQ(fromA, fromB);
  EXPECT_NE(fromA, fromC);
}

TEST(RandomSource, RangeIncludesBothEndsAndNothingOutside) {
  RandomSource source(7);
  int counts[5] = {};
  for (int i = 0; i < 5000; ++i) {
    int value = source.Range(-2, 2);
    ASSERT_GE(value, -2);
    ASSERT_LE(value, 2);
    // Adding 2 maps -2..2 onto indexes 0..4; the two ASSERTs above leave the test before a stray
    // value could index outside the array.
    ++counts[value + 2];
  }
  // 5000 draws over five values average 1000 each, so 850 leaves room for chance but catches an
  // end value that is drawn too rarely.
  for (int count : counts) EXPECT_GT(count, 850);  // ~1000 each
  EXPECT_EQ(source.Range(5, 5), 5);
  // With the bounds reversed, the result is the first argument.
  EXPECT_EQ(source.Range(5, 1), 5);
}

TEST(RandomSource, FloatsStayInRange) {
  RandomSource source(1);
  for (int i = 0; i < 1000; ++i) {
    float f = source.NextFloat01();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    float g = source.RangeFloat(-1.5f, 2.5f);
    ASSERT_GE(g, -1.5f);
    ASSERT_LE(g, 2.5f);
  }
}

struct Shape {
  virtual ~Shape() = default;
  virtual int Sides() const = 0;
};
struct Triangle : Shape {
  int Sides() const override { return 3; }
};

TEST(ClassRegistry, CreatesByNameIgnoringWhiteSpaceAndLogsUnknown) {
  ClassRegistry<Shape> registry("shape");
  registry.Register("Triangle", [] { return std::make_unique<Triangle>(); });
  auto made = registry.Create(" Tri angle ");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Sides(), 3);
  Log::Capture capture;
  EXPECT_EQ(registry.Create("Square"), nullptr);
  EXPECT_TRUE(capture.Contains("Square"));
}
