// Numbers in a written document: the fewest digits that read back as the same float, the same
// text whether the writer has written the number before or not, and whatever else shares its
// slot in the writer's kept texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace {

std::string One(engine::JsonWriter& w, double value) {
  w.Clear();
  w.BeginArray().Float(value).EndArray();
  return w.str();
}

TEST(JsonWriter, NumbersReadBackAsTheSameFloatWrittenOnceOrAgain) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "[0]"},
      {1.0, "[1]"},
      {-0.5, "[-0.5]"},
      {101.60002F, "[101.60002]"},
      {967.7657F, "[967.7657]"},
      {0.1F, "[0.1]"},
      {1.0e-7F, "[1e-07]"},
      {16777216.0, "[16777216]"},
      {1.0000001F, "[1.0000001]"},
  };
  engine::JsonWriter w;
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      EXPECT_EQ(One(w, c.value), c.text) << "round " << round;
    }
  }
}

TEST(JsonWriter, AWriterThatKeptManyNumbersWritesEachAsAFreshOneDoes) {
  std::vector<float> values;
  std::uint32_t x = 7U;
  for (int i = 0; i < 1500; ++i) {  // more than the kept slots: many share one
    x = x * 1664525U + 1013904223U;
    values.push_back(static_cast<float>(x % 2000000U) / 997.0F - 1000.0F);
  }
  engine::JsonWriter kept;
  for (int round = 0; round < 2; ++round) {
    for (const float v : values) {
      engine::JsonWriter fresh;
      const std::string text = One(kept, v);
      ASSERT_EQ(text, One(fresh, v));
      EXPECT_EQ(std::strtof(text.c_str() + 1, nullptr), v) << text;
    }
  }
}

}  // namespace
