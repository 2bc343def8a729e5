// Reading results: texts that repeat down a column are shared, date-times that rows share are
// converted once; every cell still reads as what is stored.
#include "platform/sql/connection.h"
#include "platform/sql/value_codec.h"

#include <QDateTime>

#include <ctime>

#include <gtest/gtest.h>

#include <vector>

namespace plenora::test {
namespace {

using namespace platform::sql;

// Has the C library read TZ again.
void readZone()
{
#if defined(_WIN32)
    ::_tzset();
#else
    ::tzset();
#endif
}

TEST(ResultReading, TextsRepeatedDownAColumnReadAsStoredAroundNullsNumbersAndOtherTexts)
{
    const std::vector<SqlValue> column = {QStringLiteral("x"), SqlValue(), QStringLiteral("x"), QStringLiteral("y"),
                                          qint64(5), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral(""),
                                          QStringLiteral(""), QStringLiteral("ñandú 🌸"), QStringLiteral("ñandú 🌸"),
                                          QStringLiteral("ñandú"), 2.5, QStringLiteral("x")};
    auto c = Connection::openInMemory();
    c->execute(QStringLiteral("CREATE TABLE t (n INTEGER, a, b)"));
    for (size_t i = 0; i < column.size(); ++i) {
        // b holds the texts of a one row later, so the two columns repeat out of step.
        c->write({QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"),
                  {qint64(i), column[i], column[(i + 1) % column.size()]}});
    }
    const SqlStatement all{QStringLiteral("SELECT a, b FROM t ORDER BY n"), {}};
    const SqlStatement some{QStringLiteral("SELECT a, b FROM t WHERE n >= ? ORDER BY n"), {qint64(0)}};
    // The second and third runs start with room for the rows of the one before.
    for (const SqlStatement& s : {some, all, SqlStatement{some.sql, {qint64(9)}}, all}) {
        const ResultSet r = c->select(s);
        const size_t first = column.size() - size_t(r.rowCount());
        for (int row = 0; row < r.rowCount(); ++row) {
            const size_t i = first + size_t(row);
            EXPECT_EQ(r.at(row, 0), column[i]) << "row " << i;
            EXPECT_EQ(r.at(row, 1), column[(i + 1) % column.size()]) << "row " << i;
        }
    }
}

// A statement's columns are kept from one read to the next; a change of the schema that
// renames them (the same number of columns) is read under the new names.
TEST(ResultReading, AStatementReadAgainAfterItsTableChangedReadsItsColumnsUnderTheirNewNames)
{
    auto c = Connection::openInMemory();
    c->execute(QStringLiteral("CREATE TABLE t (a, b)"));
    c->write({QStringLiteral("INSERT INTO t VALUES ('uno', 'dos')"), {}});
    const SqlStatement all{QStringLiteral("SELECT * FROM t"), {}};
    for (int i = 0; i < 2; ++i) {
        const ResultSet r = c->select(all);
        ASSERT_EQ(r.rowCount(), 1);
        EXPECT_EQ(r.at(0, r.indexOf(QStringLiteral("a"))), SqlValue(QStringLiteral("uno")));
    }
    c->execute(QStringLiteral("DROP TABLE t"));
    c->execute(QStringLiteral("CREATE TABLE t (b, a)"));
    c->write({QStringLiteral("INSERT INTO t VALUES ('dos', 'uno')"), {}});
    // The read that finds the statement out of date may still name the columns as before it
    // stepped; the ones after it name them as they are now.
    (void)c->select(all);
    for (int i = 0; i < 2; ++i) {
        const ResultSet r = c->select(all);
        ASSERT_EQ(r.rowCount(), 1);
        EXPECT_EQ(r.names(), QStringList({QStringLiteral("b"), QStringLiteral("a")}));
        EXPECT_EQ(r.at(0, r.indexOf(QStringLiteral("a"))), SqlValue(QStringLiteral("uno")));
    }
}

TEST(ResultReading, DateTimesSharedByRowsReadAsTheirOwnLocalMoment)
{
    // Repeated moments, moments that fall on one cache slot in turn, the ends of the range.
    std::vector<std::vector<SqlValue>> rows;
    std::vector<qint64> seconds;
    for (int i = 0; i < 200; ++i) {
        seconds.push_back(i % 3 == 0 ? 1718700000 : 1718700000 + qint64(i % 41) * 86400 + (i % 7) * 3600);
    }
    seconds.push_back(0);
    seconds.push_back(kMaxDateTimeSeconds);
    seconds.push_back(-kMaxDateTimeSeconds);
    for (qint64 s : seconds) {
        rows.push_back({s});
    }
    rows.push_back({1718700000.75});
    rows.push_back({SqlValue()});
    rows.push_back({kMaxDateTimeSeconds + 1});
    const ResultSet r = ResultSet::fromRows({QStringLiteral("at")}, std::move(rows));
    const ColumnRef where{"t", "at"};
    for (size_t i = 0; i < seconds.size(); ++i) {
        const QDateTime read = readAt<SqlType::DateTime, ColumnRole::Required>(r.row(int(i)), 0, where);
        const QDateTime expected = QDateTime::fromMSecsSinceEpoch(seconds[i] * 1000, Qt::LocalTime);
        EXPECT_EQ(read, expected) << "row " << i;
        EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
        EXPECT_EQ(read.toString(Qt::ISODate), expected.toString(Qt::ISODate)) << "row " << i;
    }
    const int n = int(seconds.size());
    EXPECT_EQ((readAt<SqlType::DateTime, ColumnRole::Required>(r.row(n), 0, where)),
              QDateTime::fromMSecsSinceEpoch(qint64(1718700000) * 1000, Qt::LocalTime));
    EXPECT_EQ((readAt<SqlType::DateTime, ColumnRole::Nullable>(r.row(n + 1), 0, where)), std::nullopt);
    EXPECT_THROW((readAt<SqlType::DateTime, ColumnRole::Required>(r.row(n + 1), 0, where)), NullValueError);
    EXPECT_THROW((readAt<SqlType::DateTime, ColumnRole::Required>(r.row(n + 2), 0, where)), ConversionError);
    // A column the result does not hold reads as missing.
    EXPECT_EQ((readAt<SqlType::DateTime, ColumnRole::Nullable>(r.row(0), -1, where)), std::nullopt);
}


// The connection keeps the local moments it read for the next reads: more moments than it keeps
// at once, read three times over, and read again after the time zone changed.
TEST(ResultReading, DateTimesReadAgainAreTheLocalMomentsOfTheZoneInForce)
{
    const QByteArray zoneBefore = qgetenv("TZ");
    auto useZone = [](const char* zone) {
        qputenv("TZ", zone);
        readZone();
    };
    useZone("UTC0");
    auto c = Connection::openInMemory();
    c->execute(QStringLiteral("CREATE TABLE t (n INTEGER, at INTEGER)"));
    c->execute(QStringLiteral("BEGIN"));
    for (int i = 0; i < 6000; ++i) {
        // Summer and winter moments, a few of them repeated.
        c->write({QStringLiteral("INSERT INTO t VALUES (?, ?)"), {qint64(i), qint64(1700000000) + qint64(i % 5000) * 3607}});
    }
    c->execute(QStringLiteral("COMMIT"));
    const SqlStatement all{QStringLiteral("SELECT at FROM t ORDER BY n"), {}};
    const ColumnRef where{"t", "at"};
    auto readAll = [&] {
        std::vector<QDateTime> out;
        c->selectEach(all, [&](const RawRow& row) {
            out.push_back(readAt<SqlType::DateTime, ColumnRole::Required>(row, 0, where));
        });
        return out;
    };
    auto expectLocal = [](const std::vector<QDateTime>& read, int expectedOffsetSomewhere) {
        ASSERT_EQ(read.size(), 6000u);
        bool offsetSeen = false;
        for (size_t i = 0; i < read.size(); ++i) {
            const QDateTime expected =
                QDateTime::fromMSecsSinceEpoch((qint64(1700000000) + qint64(i % 5000) * 3607) * 1000, Qt::LocalTime);
            ASSERT_EQ(read[i], expected) << "row " << i;
            ASSERT_EQ(read[i].timeSpec(), Qt::LocalTime);
            ASSERT_EQ(read[i].toString(Qt::ISODate), expected.toString(Qt::ISODate)) << "row " << i;
            offsetSeen = offsetSeen || read[i].offsetFromUtc() == expectedOffsetSomewhere;
        }
        EXPECT_TRUE(offsetSeen);
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        expectLocal(readAll(), 0);
    }
#if !defined(_WIN32)
    // (On Windows the zone is one of the system's settings, not something TZ changes.)
    useZone("CET-1CEST");
    expectLocal(readAll(), 7200);
    expectLocal(readAll(), 3600);
#endif
    if (zoneBefore.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", zoneBefore);
    }
    readZone();
}
// The connection keeps the texts it read for the next reads: each text read, again and again,
// is the text its bytes decode to, whatever it shares with one read before (the same length in
// other letters, accents, malformed bytes, long ones), also around a read of more texts than are
// kept at once.
TEST(ResultReading, TextsReadAgainAreTheTextsTheirBytesHold)
{
    auto c = Connection::openInMemory();
    c->execute(QStringLiteral("CREATE TABLE t (n INTEGER, s TEXT)"));
    std::vector<QByteArray> texts = {"abc",
                                     "abd",
                                     "ab\xc3\xa9",
                                     "ab\xff",
                                     "ab\xfe",
                                     "\xc3\xa9"
                                     "ab",
                                     "a\xe2\x82\xac",
                                     QByteArray(128, 'x'),
                                     QByteArray(129, 'x'),
                                     QByteArray(200, 'y') + "\xc3\xb1"};
    for (int i = 0; i < 14000; ++i) {
        texts.push_back("id-" + QByteArray::number(i));
    }
    c->execute(QStringLiteral("BEGIN"));
    for (size_t i = 0; i < texts.size(); ++i) {
        // Stored as the bytes given (a blob cast to text keeps malformed ones).
        c->write(
            {QStringLiteral("INSERT INTO t VALUES (?, CAST(X'%1' AS TEXT))").arg(QString::fromLatin1(texts[i].toHex())),
             {qint64(i)}});
    }
    c->execute(QStringLiteral("COMMIT"));
    const ColumnRef where{"t", "s"};
    // The first rows (a short list), or all of them, in either order.
    const auto check = [&](size_t rows, bool down) {
        std::vector<QString> read;
        c->selectEach(
            {QStringLiteral("SELECT s FROM t WHERE n < ? ORDER BY n %1").arg(down ? QStringLiteral("DESC") : QString()),
             {qint64(rows)}},
            [&](const RawRow& row) { read.push_back(readAt<SqlType::Text, ColumnRole::Required>(row, 0, where)); });
        ASSERT_EQ(read.size(), rows);
        for (size_t i = 0; i < rows; ++i) {
            ASSERT_EQ(read[i], QString::fromUtf8(texts[down ? rows - 1 - i : i])) << rows << " " << down << " " << i;
        }
    };
    for (const auto& [rows, down] : std::vector<std::pair<size_t, bool>>{
             {2000, false}, {2000, true}, {2000, false}, {texts.size(), false}, {texts.size(), true}, {2000, true}}) {
        check(rows, down);
    }
}

}  // namespace
}  // namespace plenora::test
