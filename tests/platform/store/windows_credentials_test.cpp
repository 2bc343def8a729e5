// The Windows credential store behind KeychainSecureStorage (Windows builds only; run under wine).
#if defined(_WIN32)

#include "platform/store/secure_storage.h"
#include "platform/windows/credential_store.h"
#include "support/await.h"

#include <QUuid>

#include <gtest/gtest.h>

using namespace plenora;
using namespace plenora::platform;

namespace {

QString freshService()
{
    return QStringLiteral("plenora-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TEST(WindowsCredentialStoreTest, ValuesOfEveryLengthRoundTripAndLeaveNoPartsBehind)
{
    KeychainSecureStorage storage(freshService());
    EXPECT_EQ(test::await(storage.read(QStringLiteral("token"))), std::nullopt);
    // Short, empty, non-Latin, and longer than one credential holds (kept in parts).
    const QString longValue = QString(QStringLiteral("ñandú-€-")).repeated(900);
    for (const QString& value : {QStringLiteral("abc"), QString(), QStringLiteral("contraseña ✓"), longValue}) {
        test::await(storage.write(QStringLiteral("token"), value));
        EXPECT_EQ(test::await(storage.read(QStringLiteral("token"))), value);
    }
    // A short value written over a long one leaves no part of the long one.
    test::await(storage.write(QStringLiteral("token"), QStringLiteral("corto")));
    EXPECT_EQ(test::await(storage.read(QStringLiteral("token"))), QStringLiteral("corto"));
    test::await(storage.remove(QStringLiteral("token")));
    EXPECT_EQ(test::await(storage.read(QStringLiteral("token"))), std::nullopt);
    // Removing what is not there is no failure.
    test::await(storage.remove(QStringLiteral("token")));
}

TEST(WindowsCredentialStoreTest, ClearAllRemovesOnlyThisServicesValues)
{
    const QString mine = freshService();
    const QString other = freshService();
    KeychainSecureStorage a(mine);
    KeychainSecureStorage b(other);
    test::await(a.write(QStringLiteral("access"), QStringLiteral("1")));
    test::await(a.write(QStringLiteral("refresh"), QString(QLatin1Char('x')).repeated(6000)));
    test::await(b.write(QStringLiteral("access"), QStringLiteral("2")));
    test::await(a.clearAll());
    EXPECT_EQ(test::await(a.read(QStringLiteral("access"))), std::nullopt);
    EXPECT_EQ(test::await(a.read(QStringLiteral("refresh"))), std::nullopt);
    EXPECT_EQ(test::await(b.read(QStringLiteral("access"))), QStringLiteral("2"));
    test::await(b.clearAll());
    EXPECT_EQ(test::await(b.read(QStringLiteral("access"))), std::nullopt);
}

}  // namespace

#endif
