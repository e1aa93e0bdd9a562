#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/ProcessHeap.h"

namespace platform {
namespace {

constexpr size_t kMb = size_t{1} << 20;

#if defined(__GLIBC__)
// A worker decodes media in blocks of a few MB and frees them, after the process freed a large
// picture (which lifts glibc's threshold for mapping blocks on their own, so the worker's
// blocks come from a heap): once trimmed, the heaps hold no more than before.
TEST(ProcessHeap, MemoryAWorkerFreedGoesBackToTheSystem) {
    ProcessHeap::shareOneArena();
    { std::vector<char> picture(16 * kMb, 1); }
    ProcessHeap::trim();
    const size_t before = ProcessHeap::usage().systemBytes;

    std::thread worker([] {
        std::vector<std::unique_ptr<char[]>> frames;
        for (int i = 0; i < 24; ++i) {
            frames.emplace_back(new char[kMb]);
            std::memset(frames.back().get(), 1, kMb);
        }
    });
    worker.join();
    ProcessHeap::trim();

    EXPECT_LT(ProcessHeap::usage().systemBytes, before + 4 * kMb);
}
#endif

}  // namespace
}  // namespace platform
