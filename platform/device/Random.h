#pragma once

#include <cstdint>
#include <random>

namespace platform {

// The one source of uniform random numbers. Seeded from the system unless a test seeds it.
class Random {
  public:
    static void seed(uint64_t seed);
    // Uniform in [0, 1).
    static double next();
    // Uniform integer in [0, bound); 0 when bound is not positive.
    static int below(int bound);
};

}  // namespace platform
