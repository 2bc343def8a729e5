// Pages brought in ahead of their first write: writing them afterwards takes no fault, on every
// page the range touches, its partial first and last pages included, and on no page beyond it.
#include "engine/page_prefault.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

// AddressSanitizer maps and touches its own shadow memory beside every access the test makes, so
// the page faults this thread takes are no longer those of the pages under test. Clang tells a
// build made with it through __has_feature, GCC through __SANITIZE_ADDRESS__.
#if defined(__SANITIZE_ADDRESS__)
#define PLENORA_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLENORA_UNDER_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

long faultsOfThisThread()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// The faults taken writing one byte in each page of [first, first + pages).
long faultsWriting(char* first, size_t pages, size_t page)
{
    const long before = faultsOfThisThread();
    for (size_t i = 0; i < pages; ++i) {
        static_cast<volatile char*>(first)[i * page] = 1;
    }
    return faultsOfThisThread() - before;
}

TEST(PagePrefault, EveryPageTheRangeTouchesIsInAndNoneBeyond)
{
#if defined(PLENORA_UNDER_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the sanitizer's shadow memory takes page faults of its own: the count says nothing here";
#endif
    const auto page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    constexpr size_t kPages = 64;
    void* mapped = ::mmap(nullptr, kPages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* base = static_cast<char*>(mapped);

    // From inside page 1 to inside page 20: pages 1 to 20, both partial ends included.
    plenora::lumen::prefaultForWriting(base + page + 100, 19 * page + 50);
    EXPECT_EQ(faultsWriting(base + page, 20, page), 0);
    // The pages outside it are still to be faulted in: the count above is not blind.
    EXPECT_GE(faultsWriting(base + 21 * page, 20, page), 20);
    EXPECT_GE(faultsWriting(base, 1, page), 1);

    // A range inside one page, and nothing at all.
    plenora::lumen::prefaultForWriting(base + 50 * page + 10, 20);
    EXPECT_EQ(faultsWriting(base + 50 * page, 1, page), 0);
    plenora::lumen::prefaultForWriting(base + 60 * page, 0);
    EXPECT_GE(faultsWriting(base + 60 * page, 1, page), 1);
    ::munmap(mapped, kPages * page);
}

}  // namespace
