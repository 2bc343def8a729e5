// The heap's next pages brought in ahead of the allocations that use them, in a fresh process
// (heap_warmup_child) as at the program's start.
#include "engine/sanitized_build.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// The page faults the child's main thread takes allocating and writing 2.3 MB in small blocks
// after a warm-up of `warm` bytes.
long faultsAfterWarming(size_t warm)
{
    QProcess child;
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/heap_warmup_child"),
                {QString::number(warm)});
    if (!child.waitForFinished(30000) || child.exitCode() != 0) {
        return -1;
    }
    bool ok = false;
    const long faults = child.readAllStandardOutput().split(' ').value(0).toLong(&ok);
    return ok ? faults : -1;
}

TEST(HeapWarmup, TheStartsAllocationsTakeNoFaultsOnTheirThread)
{
    if (PLENORA_SANITIZED_BUILD) {
        GTEST_SKIP() << "a sanitizer build has no warm-up (its allocator is its own)";
    }
    // Without it, every page the blocks lie on faults as it is first written.
    EXPECT_GE(faultsAfterWarming(0), 400);
    const long warmed = faultsAfterWarming(4 * 1024 * 1024);
    EXPECT_GE(warmed, 0);
    EXPECT_LE(warmed, 20);
}

}  // namespace
