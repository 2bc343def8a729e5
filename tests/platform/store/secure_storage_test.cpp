/*
 * Exercises the in-memory secure storage through its asynchronous calls, each driven to completion
 * with test::await. A missing key reads as nullopt, and writes and removes change what later reads
 * return. clearAll leaves values() empty even though "b" was still stored. Once setFailing(true)
 * is set, a read throws Failure.
 */
#include "platform/store/secure_storage.h"
#include "platform/system/failure.h"
#include "support/await.h"

#include <gtest/gtest.h>

using namespace plenora;
using namespace plenora::platform;

namespace {

TEST(MemorySecureStorageTest, ReadWriteRemoveClearAndFailures)
{
    MemorySecureStorage s;
    EXPECT_EQ(test::await(s.read(QStringLiteral("a"))), std::nullopt);
    test::await(s.write(QStringLiteral("a"), QStringLiteral("1")));
    test::await(s.write(QStringLiteral("b"), QStringLiteral("2")));
    EXPECT_EQ(test::await(s.read(QStringLiteral("a"))), QStringLiteral("1"));
    test::await(s.remove(QStringLiteral("a")));
    EXPECT_EQ(test::await(s.read(QStringLiteral("a"))), std::nullopt);
    test::await(s.clearAll());
    EXPECT_TRUE(s.values().empty());
    s.setFailing(true);
    EXPECT_THROW(test::await(s.read(QStringLiteral("b"))), Failure);
}

}  // namespace
