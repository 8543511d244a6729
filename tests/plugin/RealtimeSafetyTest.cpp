// Counts heap allocations and mutex locks made on the test's own thread while the processor
// runs its audio callback. Every allocation and lock function of the process is interposed
// here; only calls on a watching thread are counted.

#include "plugin/BalanceProcessor.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>

#include <atomic>

// A sanitizer brings its own allocator and lock interceptors; the counting needs the plain ones,
// so the sanitized builds leave this file out (tests/CMakeLists.txt).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#error "the allocation and lock counting cannot run under a sanitizer"
#endif

namespace
{
thread_local bool watching = false;
thread_local int allocations = 0;
thread_local int locks = 0;
} // namespace

extern "C"
{
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace
{
void countAllocation()
{
    if (watching)
        ++allocations;
}

using MutexLock = int (*)(pthread_mutex_t*);

// Constant-initialised (no guard variable, which would itself lock).
std::atomic<MutexLock> libcMutexLock { nullptr };

MutexLock nextMutexLock()
{
    if (libcMutexLock.load() == nullptr)
        libcMutexLock = reinterpret_cast<MutexLock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    return libcMutexLock.load();
}
} // namespace

extern "C"
{
void* malloc(size_t size) { countAllocation(); return __libc_malloc(size); }
void* calloc(size_t n, size_t size) { countAllocation(); return __libc_calloc(n, size); }
void* realloc(void* p, size_t size) { countAllocation(); return __libc_realloc(p, size); }
void* memalign(size_t alignment, size_t size) { countAllocation(); return __libc_memalign(alignment, size); }
void* aligned_alloc(size_t alignment, size_t size) { countAllocation(); return __libc_memalign(alignment, size); }
int posix_memalign(void** out, size_t alignment, size_t size)
{
    countAllocation();
    *out = __libc_memalign(alignment, size);
    return *out == nullptr ? ENOMEM : 0;
}
int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    if (watching)
        ++locks;
    return nextMutexLock()(mutex);
}
}

namespace velmora::plugin
{
namespace
{
struct Counts
{
    int allocations, locks;
};

template <typename Work>
Counts countDuring(Work&& work)
{
    allocations = locks = 0;
    watching = true;
    work();
    watching = false;
    return { allocations, locks };
}

TEST(RealtimeSafety, TheCountersSeeAllocationsAndLocks)
{
    juce::CriticalSection lock;
    const auto counts = countDuring([&] {
        std::vector<int> v(100);
        const juce::ScopedLock scoped(lock);
        juce::ignoreUnused(v);
    });
    EXPECT_GT(counts.allocations, 0);
    EXPECT_GT(counts.locks, 0);
}

class AudioThread : public ::testing::TestWithParam<int> {};

TEST_P(AudioThread, NeitherAllocatesNorLocks)
{
    const int channels = GetParam();
    BalanceProcessor processor;
    processor.prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(channels, 256);
    juce::MidiBuffer midi;

    // Four seconds of a voiced tone above the gate (the detector runs on every window), then
    // noise, so frames complete, are pushed and published in every variant.
    const auto counts = countDuring([&] {
        for (int block = 0; block < 1500; ++block)
        {
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 256; ++i)
                    buffer.setSample(ch, i, block < 750 ? static_cast<float>(0.3 * std::sin(0.026 * (block * 256 + i)))
                                                        : static_cast<float>(0.1 * ((block * 7919 + i * 104729) % 2000 / 1000.0 - 1.0)));
            processor.processBlock(buffer, midi);
        }
    });
    EXPECT_EQ(counts.allocations, 0);
    EXPECT_EQ(counts.locks, 0);
    EXPECT_TRUE(static_cast<bool>(processor.getStatusDocument().isObject()));
}

INSTANTIATE_TEST_SUITE_P(RealtimeSafety, AudioThread, ::testing::Values(1, 2));

} // namespace
} // namespace velmora::plugin
