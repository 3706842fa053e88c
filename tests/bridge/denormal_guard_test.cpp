#include "bridge/denormal_guard.h"

#include <gtest/gtest.h>

#include <xmmintrin.h>


namespace orvane::bridge {
namespace denormal_guard_test {

constexpr unsigned FTZ = 0x8000;
constexpr unsigned DAZ = 0x0040;
// The rounding-control bits stand for the rest of the host's mode, which no guard may touch.
constexpr unsigned ROUND_DOWN = 0x2000;

// Runs the case under `host` and puts the host's register back whatever happens.
class HostMode {
 public:
  explicit HostMode(unsigned host) : saved_(_mm_getcsr()) { _mm_setcsr(host); }
  ~HostMode() { _mm_setcsr(saved_); }

 private:
  unsigned saved_;
};

// Status flags are sticky and not part of the mode; only the control bits are compared.
unsigned mode() { return _mm_getcsr() & ~0x3Fu; }

TEST(DenormalGuard, FlushesInsideAndGivesTheHostItsModeBack) {
  struct Case {
    const char* name;
    unsigned host;
  };
  const unsigned defaults = 0x1F80;  // every exception masked, round to nearest
  const Case cases[] = {
      {"a host that does not flush", defaults},
      {"a host that flushes already", defaults | FTZ | DAZ},
      {"a host with flush-to-zero only", defaults | FTZ},
      {"a host with denormals-are-zero only", defaults | DAZ},
      {"a host rounding down", defaults | ROUND_DOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HostMode host(c.host);
    {
      const DenormalGuard outer;
      EXPECT_EQ(mode(), c.host | FTZ | DAZ);
      {
        const DenormalGuard inner;
        EXPECT_EQ(mode(), c.host | FTZ | DAZ);
      }
      EXPECT_EQ(mode(), c.host | FTZ | DAZ) << "the inner guard leaves the outer one's mode";
    }
    EXPECT_EQ(mode(), c.host);
  }
}

TEST(DenormalGuard, ADenormalInsideIsFlushed) {
  const HostMode host(0x1F80);
  volatile float tiny = 1e-40f;
  volatile float one = 1.0f;  // volatile, so the product is really formed
  volatile float product = 0.0f;
  {
    const DenormalGuard guard;
    product = tiny * one;
  }
  EXPECT_EQ(product, 0.0f);
  product = tiny * one;
  EXPECT_NE(product, 0.0f) << "the host's mode keeps denormals";
}

}  // namespace denormal_guard_test
}  // namespace orvane::bridge
