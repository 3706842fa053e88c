#include "ostrel/params.h"

#include <gtest/gtest.h>

#include <set>

namespace ostrel {
namespace params_test {

TEST(Params, DefaultsReadAsTheFaceplateShowsThem) {
  // The texts follow the order of `PARAMS`, so inserting or moving a parameter means changing this
  // list too.
  const char* expected[] = {"0.0 dB", "Off", "1.00", "4.0 bits", "0 %", "Asymmetric", "100 %", "Linked", "115 ms", "Range"};
  for (size_t i = 0; i < PARAMS.size(); ++i) {
    EXPECT_EQ(PARAMS[i].format(PARAMS[i].default_value), expected[i]) << PARAMS[i].name;
  }
}

TEST(Params, IdsAreOneToTenAndAllAutomatable) {
  // A set drops duplicates, so a repeated id among the ten would leave a number missing.
  std::set<uint32_t> ids;
  for (const auto& p : PARAMS) {
    ids.insert(p.id);
    EXPECT_TRUE(p.automatable) << p.name;
  }
  EXPECT_EQ(ids, (std::set<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(Params, GammaMapping) {
  EXPECT_FLOAT_EQ(gamma_to_knob(0.0f), -6.0f);
  EXPECT_EQ(PARAMS[index(Param::Gamma)].clamp(gamma_to_knob(0.0f)), -1.0f);
  EXPECT_FLOAT_EQ(gamma_from_knob(0.0f), 1.0f);
  EXPECT_EQ(PARAMS[index(Param::Gamma)].format(-1.0f), "0.10");
  EXPECT_EQ(PARAMS[index(Param::Gamma)].format(1.0f), "10.00");
}

TEST(Params, KnobSweeps) {
  EXPECT_NEAR(PARAMS[index(Param::BitDepth)].denormalize(0.5f), 4.0f, 1e-5f);
  EXPECT_NEAR(PARAMS[index(Param::Smoothing)].denormalize(0.5f), 20.0f, 1e-4f);
  EXPECT_NEAR(PARAMS[index(Param::Decay)].denormalize(0.5f), 70.71068f, 1e-3f);
}

}  // namespace params_test
}  // namespace ostrel
