#include "platform/device/Random.h"

namespace platform {
namespace {

std::mt19937_64& engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}

}  // namespace

void Random::seed(uint64_t seed) {
    engine().seed(seed);
}

double Random::next() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine());
}

int Random::below(int bound) {
    if (bound <= 0) {
        return 0;
    }
    return std::uniform_int_distribution<int>(0, bound - 1)(engine());
}

}  // namespace platform
