/*
 * Tests the platform's system helpers one at a time: the clock that can be frozen, advanced and
 * moved between time zones, naming the local zone in the process environment, version 4 UUIDs, the
 * seeded random generator, folder lookups with their test override, Failure's text forms, debug
 * lines seen through a log capture, detached process launch, and the depth-bounded JSON reader
 * with its ordered, SipHash-indexed objects. Tests that change shared state (the fixed clock, TZ,
 * the documents override) set it back before they end, so later tests see the defaults.
 */
#include "platform/system/bounded_json.h"
#include "platform/system/clock.h"
#include "platform/system/debug_log.h"
#include "platform/system/failure.h"
#include "platform/system/folders.h"
#include "platform/system/process_launcher.h"
#include "platform/system/rng.h"
#include "platform/system/uuid.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>

#if !defined(_WIN32)
#include <unistd.h>
#endif

using namespace plenora;
using namespace plenora::platform;

namespace {

TEST(ClockTest, FrozenInstantAdvancesAndFollowsTheTimeZone)
{
    // The frozen instant is half an hour before the Madrid clocks go forward, so one hour later
    // the local hour jumps from 1 to 3.
    const QDateTime instant = QDateTime::fromString(QStringLiteral("2026-03-29T00:30:00Z"), Qt::ISODate);
    Clock::setFixed(instant);
    EXPECT_EQ(Clock::nowMsecs(), instant.toMSecsSinceEpoch());
    // now() is in local time, so the hour checks depend on the zone in force, which is Madrid
    // here, as the restore below shows.
    EXPECT_EQ(Clock::now().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(Clock::now().time().hour(), 1);  // Madrid, winter time
    // 01:30 UTC falls after the change, so it reads as 03:30 local time, not 02:30.
    Clock::advance(std::chrono::hours(1));
    EXPECT_EQ(Clock::now().time().hour(), 3);  // the clocks went forward at 02:00
    // At UTC−6 the same instant is 19:30 of the day before.
    Clock::setTimeZone("America/Mexico_City");
    EXPECT_EQ(Clock::now().time().hour(), 19);
    Clock::setTimeZone("Europe/Madrid");
    // reset() returns to the real clock; the 5 s tolerance leaves room for the time between the
    // two readings.
    Clock::reset();
    EXPECT_LT(std::llabs(Clock::nowMsecs() - QDateTime::currentMSecsSinceEpoch()), 5000);
}

#if !defined(_WIN32)
// The environment as a sorted list of its entries.
QStringList environmentEntries()
{
    // Reads the POSIX environ array directly, so the test sees the real order of the entries;
    // sorting makes comparisons ignore that order.
    QStringList out;
    for (char** at = environ; *at; ++at) {
        out << QString::fromLocal8Bit(*at);
    }
    out.sort();
    return out;
}

TEST(ClockTest, NamingTheLocalZoneKeepsEveryVariableAndPutsTzFirst)
{
    // A null result means TZ was unset; the end of the test uses this to unset it again instead of
    // setting it empty.
    const QByteArray before = qgetenv("TZ");
    const QDateTime instant = QDateTime::fromString(QStringLiteral("2026-03-29T00:30:00Z"), Qt::ISODate);
    struct Case {
        const char* zone;  // nullptr: TZ unset
        const char* named;
    };
    // With a zone named, TZ keeps its value. With TZ unset, nameLocalTimeZone adds
    // TZ=:/etc/localtime.
    for (const Case& c : {Case{"America/Mexico_City", "TZ=America/Mexico_City"}, Case{nullptr, "TZ=:/etc/localtime"}}) {
        if (c.zone) {
            qputenv("TZ", c.zone);
        } else {
            qunsetenv("TZ");
        }
        qputenv("PLENORA_AFTER_TZ", "1");  // TZ is not first to begin with
        QStringList entries = environmentEntries();
        // The expected list is the snapshot, plus, when TZ was unset, the one entry the call adds;
        // every other variable must come through unchanged.
        if (!c.zone) {
            entries << QString::fromLatin1(c.named);
            entries.sort();
        }
        Clock::nameLocalTimeZone();
        // The call moves the TZ entry into the first slot of environ.
        EXPECT_STREQ(environ[0], c.named);
        EXPECT_EQ(environmentEntries(), entries) << "the variables and their values stay";
        if (c.zone) {
            // 00:30 UTC is 18:30 of the day before in Mexico City, so an hour of 18 shows the C
            // library now uses the zone that was named.
            EXPECT_EQ(instant.toLocalTime().time().hour(), 18) << "conversions follow the zone named";
        }
        qunsetenv("PLENORA_AFTER_TZ");
    }
    // TZ is put back as it was, and tzset makes the C library read it again.
    if (before.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", before);
    }
    ::tzset();
}
#endif

TEST(UuidTest, VersionFourTextAndNoRepeats)
{
    QSet<QString> seen;
    // Collecting 2000 ids in a set shows any repeat as a smaller set size.
    for (int i = 0; i < 2000; ++i) {
        const QString id = uuidV4();
        ASSERT_TRUE(isUuidV4(id)) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 2000);
    // Rejecting a well-formed version-1 id shows the check looks at the version, not only the
    // shape of the text.
    EXPECT_FALSE(isUuidV4(QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8")));  // version 1
    EXPECT_FALSE(isUuidV4(QStringLiteral("")));
}

TEST(RngTest, SeededSequencesRepeatAndStayInRange)
{
    // a and b share a seed and are drawn from in lockstep, the nextDouble calls included, so their
    // sequences must match at every step; c needs to differ only once in 100 draws.
    Rng a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.nextInt(10);
        EXPECT_EQ(x, b.nextInt(10));
        differs = differs || x != c.nextInt(10);
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
        const double d = a.nextDouble();
        b.nextDouble();
        c.nextDouble();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
    EXPECT_TRUE(differs);
    // With a bound of 0 there is no value in [0, 0), so nextInt throws instead of returning one.
    EXPECT_THROW(a.nextInt(0), std::invalid_argument);
}

TEST(FoldersTest, OverridesAndDefaults)
{
    // Without an override, appSupport ends in the program's own folder name.
    EXPECT_TRUE(Folders::appSupport().endsWith(QStringLiteral("/plenora")));
    EXPECT_FALSE(Folders::documents().isEmpty());
    EXPECT_TRUE(QFile::exists(Folders::executableDir()));
    Folders::setDocumentsForTesting(QStringLiteral("/tmp/docs-x"));
    EXPECT_EQ(Folders::documents(), QStringLiteral("/tmp/docs-x"));
    // An empty override removes the earlier one, and documents() falls back to its default.
    Folders::setDocumentsForTesting({});
    EXPECT_NE(Folders::documents(), QStringLiteral("/tmp/docs-x"));
}

TEST(FailureTest, TextForms)
{
    const Failure f(QStringLiteral("Sin conexión"));
    // text() and what() both carry the "Exception: " prefix. failureText gives the same form for a
    // std exception and for an exception_ptr.
    EXPECT_EQ(f.text(), QStringLiteral("Exception: Sin conexión"));
    EXPECT_STREQ(f.what(), "Exception: Sin conexión");
    EXPECT_EQ(failureText(std::runtime_error("boom")), QStringLiteral("Exception: boom"));
    EXPECT_EQ(failureText(std::make_exception_ptr(f)), f.text());
    EXPECT_EQ(withoutExceptionPrefix(f.text()), QStringLiteral("Sin conexión"));
    // Text without the prefix comes back as it was.
    EXPECT_EQ(withoutExceptionPrefix(QStringLiteral("otra")), QStringLiteral("otra"));
}

TEST(DebugLogTest, CaptureSeesLines)
{
    // The capture collects debugLog lines for as long as it exists.
    test::LogCapture capture;
    debugLog(QStringLiteral("Error leyendo /x"));
    EXPECT_EQ(capture.lines(), QStringList{QStringLiteral("Error leyendo /x")});
}

TEST(ProcessLauncherTest, ArgumentsReachTheProgramVerbatimWithoutAShell)
{
    test::TempDir dir;
    const QString out = dir.file(QStringLiteral("args.txt"));
    const QString marker = dir.file(QStringLiteral("pwned"));
    // Each argument on its own line; shell syntax inside an argument must stay literal.
    const QStringList args{QStringLiteral("-c"), QStringLiteral("printf '%s\\n' \"$@\" > \"$0\""), out,
                           QStringLiteral("a b"), QStringLiteral("$(touch ") + marker + QStringLiteral(")"),
                           QStringLiteral("; rm -rf /")};
    // sh -c runs the script with out as $0 and the next three arguments as "$@", one per printf
    // line. If any argument were parsed as shell text, the $(touch …) one would create the marker
    // file.
    ASSERT_TRUE(ProcessLauncher::instance().startDetached(QStringLiteral("/bin/sh"), args));
    QFile f(out);
    // startDetached does not wait, so the test polls for the output for up to 200 × 10 ms = 2 s.
    for (int i = 0; i < 200 && !(f.exists() && f.size() > 0); ++i) {
        QThread::msleep(10);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("a b\n$(touch ") + marker + QStringLiteral(")\n; rm -rf /\n"));
    EXPECT_FALSE(QFile::exists(marker));
    // An empty program name is refused with false.
    EXPECT_FALSE(ProcessLauncher::instance().startDetached(QString(), {}));
}

}  // namespace

namespace plenora::platform {
namespace {

TEST(BoundedJsonTest, NestingIsCountedOutsideStringsOnly)
{
    // 128 levels of nesting pass and 129 do not, so the limit includes depth 128.
    const std::string deep = std::string(129, '[') + std::string(129, ']');
    const std::string limit = std::string(128, '[') + std::string(128, ']');
    EXPECT_FALSE(jsonDepthWithin(deep));
    EXPECT_TRUE(jsonDepthWithin(limit));
    // The 500 brackets and the "{" after the escaped quote are all inside one string, so the depth
    // stays at 1. The \" must not close the string early.
    EXPECT_TRUE(jsonDepthWithin("{\"a\": \"" + std::string(500, '[') + "\\\" {\"}"));
    // Input that nests too deep comes back as a discarded value rather than a thrown exception.
    EXPECT_TRUE(parseJson(deep).is_discarded());
    // A compact dump keeps the keys in their written order and leaves the brackets inside the
    // string alone.
    EXPECT_EQ(parseJson(R"({"b": "[[[", "c": [1]})").dump(), R"({"b":"[[[","c":[1]})");
    EXPECT_TRUE(parseJson("no es json").is_discarded());
}

// An object of n keys, written from the last key to the first, its values alternating integers
// and fractions.
std::string objectOfKeys(int n)
{
    // For example, n = 3 gives {"k2":2.5,"k1":1,"k0":0.5}: odd keys hold integers, even keys hold
    // fractions.
    std::string text = "{";
    for (int i = n - 1; i >= 0; --i) {
        text += "\"k" + std::to_string(i) + "\":" + (i % 2 ? std::to_string(i) : std::to_string(i) + ".5");
        text += i ? "," : "}";
    }
    return text;
}

// What we read and write keeps the text as nlohmann's ordered type had it, small or large
// (the index starts past a few keys): order of first writing, a repeated key's last value, the
// integer/float distinction.
TEST(OrderedJsonTest, ReadsAndWritesAsTheOrderedTypeDid)
{
    // The documents cover a repeated key "b", -0.0, 1e3, the largest unsigned 64-bit integer, 17
    // and 300 keys, and 40 keys with "k7" repeated at the end as a string.
    const std::vector<std::string> documents{
        R"({"b":1,"a":2.0,"c":{"z":[1,2.5,"x"],"y":null},"b":3})",
        R"([{"id":"x","n":-0.0},{"id":"y","n":1e3,"u":18446744073709551615}])",
        objectOfKeys(17),
        objectOfKeys(300),
        "{" + objectOfKeys(40).substr(1, objectOfKeys(40).size() - 2) + ",\"k7\":\"again\"}",
    };
    for (const std::string& text : documents) {
        SCOPED_TRACE(text.substr(0, 60));
        const OrderedJson ours = parseJson(text);
        const auto theirs = nlohmann::ordered_json::parse(text);
        ASSERT_FALSE(ours.is_discarded());
        EXPECT_EQ(ours.dump(), theirs.dump());
        // The indented dump must read back to the same compact text, so pretty-printing loses
        // nothing.
        EXPECT_EQ(OrderedJson::parse(ours.dump(2)).dump(), ours.dump());
    }
}

// The reference vectors of SipHash-2-4 (key 00 01 … 0f).
TEST(OrderedJsonTest, KeysAreHashedWithSipHash)
{
    // The message is the bytes 0 to 14; the empty input and the 8-byte prefix are checked too.
    std::string fifteen;
    for (char c = 0; c < 15; ++c) {
        fifteen += c;
    }
    // The two key words hold the key bytes 00 … 0f read little-endian.
    const std::uint64_t k0 = 0x0706050403020100ULL;
    const std::uint64_t k1 = 0x0f0e0d0c0b0a0908ULL;
    EXPECT_EQ(sipHash24({}, k0, k1), 0x726fdb47dd0e0e31ULL);
    EXPECT_EQ(sipHash24(std::string_view(fifteen.data(), 8), k0, k1), 0x93f5f5799a932462ULL);
    EXPECT_EQ(sipHash24(fifteen, k0, k1), 0xa129ca6149be45e5ULL);
}

TEST(OrderedJsonTest, LookupsHoldThroughInsertsErasesAndCopies)
{
    // The keys are written from k999 down, so k999 comes first and k0 last. Odd keys hold integers
    // and even keys hold floats, as the next two checks use.
    OrderedJson object = parseJson(objectOfKeys(1000));
    ASSERT_EQ(object.size(), 1000u);
    EXPECT_EQ(object.at("k999"), 999);
    EXPECT_TRUE(object["k0"].is_number_float());
    // Erasing shifts the keys after it; each is still found where it now is.
    EXPECT_EQ(object.erase("k500"), 1u);
    // A second erase of the same key finds nothing and returns 0.
    EXPECT_EQ(object.erase("k500"), 0u);
    // Erasing by iterator must update the index as erasing by key does.
    object.erase(object.find("k999"));
    EXPECT_EQ(object.size(), 998u);
    for (int i = 0; i < 999; ++i) {
        const std::string key = "k" + std::to_string(i);
        EXPECT_EQ(object.contains(key), i != 500) << key;
    }
    // With k999 gone, k998 is now first in order.
    EXPECT_EQ(object.begin().key(), "k998");
    // A copy has an index of its own.
    OrderedJson copy = object;
    copy["nuevo"] = true;
    copy.erase("k1");
    EXPECT_TRUE(copy.contains("nuevo"));
    EXPECT_FALSE(object.contains("nuevo"));
    EXPECT_TRUE(object.contains("k1"));
    EXPECT_EQ(copy.back(), true);
    // Equality follows member order. k1 reinserted goes to the end, so the copy differs even with
    // the same members.
    EXPECT_NE(copy, object);
    copy.erase("nuevo");
    copy["k1"] = 1;
    EXPECT_NE(copy, object) << "the same members in another order";
    // Emptied, then filled again past the index's start.
    object.clear();
    for (int i = 0; i < 40; ++i) {
        object[std::to_string(i)] = i;
    }
    EXPECT_EQ(object.at("39"), 39);
    EXPECT_EQ(object.begin().key(), "0");
}

}  // namespace
}  // namespace plenora::platform
