/*
 * Tests how RuntimeConfig searches for config.local.json, how it logs, and how the values it finds
 * feed AppConfig and ServiceSettings. The fixture builds a sandbox with six candidate places and
 * writes files into chosen ones; load then awaits the search. The first candidate holding a
 * readable JSON object wins, and any later files are never read. Each candidate that fails is
 * logged by path without its contents. Separate tests cover ReleaseGuard's HTTPS rules and
 * ServiceSettings' allowed addresses.
 */
#include "core/config/app_config.h"
#include "core/config/runtime_config.h"
#include "core/config/service_settings.h"
#include "core/security/release_guard.h"
#include "platform/system/folders.h"
#include "support/app_fixture.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace plenora;
using platform::Folders;

namespace {

// A sandbox: the working folder is root/w1/w2/w3, the executable's folder root/exe, the
// application-support folder root/support, so that the six candidates all lie inside it.
class RuntimeConfigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // All three levels of the working folder exist, so the three relative candidates resolve
        // inside the sandbox.
        ASSERT_TRUE(QDir().mkpath(root.file(QStringLiteral("w1/w2/w3"))));
        ASSERT_TRUE(QDir().mkpath(root.file(QStringLiteral("exe/data"))));
        ASSERT_TRUE(QDir().mkpath(root.file(QStringLiteral("support"))));
        // The old working folder is kept so that TearDown can put it back for the tests that
        // follow.
        oldCwd = QDir::currentPath();
        QDir::setCurrent(root.file(QStringLiteral("w1/w2/w3")));
        Folders::setExecutableDirForTesting(root.file(QStringLiteral("exe")));
        Folders::setAppSupportForTesting(root.file(QStringLiteral("support")));
    }
    void TearDown() override { QDir::setCurrent(oldCwd); }
    // Candidate n (1-based) as a path under root.
    QString candidate(int n) const
    {
        // Listed in search order: the working folder and its two parents, then the executable
        // folder, its data subfolder, and the support folder.
        static const char* rel[] = {"w1/w2/w3", "w1/w2", "w1", "exe", "exe/data", "support"};
        return root.file(QString::fromLatin1(rel[n - 1]) + QStringLiteral("/config.local.json"));
    }
    void write(int n, const QByteArray& text)
    {
        // ASSERT inside a void helper returns only from write. A failed open is still reported,
        // but the test goes on.
        QFile f(candidate(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    void load() { test::await(RuntimeConfig::load()); }

    test::ProcessState process;
    test::TempDir root;
    QString oldCwd;
};

TEST_F(RuntimeConfigTest, CandidatesInSearchOrder)
{
    const QStringList paths = test::await(RuntimeConfig::candidatePaths());
    ASSERT_EQ(paths.size(), 6);
    // The first three candidates come back as relative paths. The last three are absolute paths
    // under root.
    EXPECT_EQ(paths[0], QStringLiteral("config.local.json"));
    EXPECT_EQ(paths[1], QStringLiteral("../config.local.json"));
    EXPECT_EQ(paths[2], QStringLiteral("../../config.local.json"));
    for (int n = 4; n <= 6; ++n) {
        EXPECT_EQ(paths[n - 1], candidate(n));
    }
}

TEST_F(RuntimeConfigTest, NoFileLeavesEverythingEmptyAndOff)
{
    test::LogCapture log;
    load();
    EXPECT_TRUE(RuntimeConfig::supabaseUrl().isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
    // applyRuntime takes the client id, client secret, URL, anon key and manifest URL, in that
    // order. With all of them empty, every feature flag is expected to be off.
    AppConfig::applyRuntime(RuntimeConfig::googleClientId(), RuntimeConfig::googleClientSecret(),
                            RuntimeConfig::supabaseUrl(), RuntimeConfig::supabaseAnonKey(),
                            RuntimeConfig::updateManifestUrl());
    EXPECT_FALSE(AppConfig::hasGoogle() || AppConfig::hasGoogleDesktop() || AppConfig::hasSupabase() ||
                 AppConfig::hasUpdateCheck());
}

TEST_F(RuntimeConfigTest, FirstInvalidThenFourthValidWithTrimmingAndIgnoredTypes)
{
    // Truncated JSON, so this file fails to parse. Its text must never appear in the log.
    write(1, "{\"SUPABASE_URL\": \"secret-looking-text\"");  // cut short
    // File 4 carries a URL padded with spaces and a newline, which is trimmed. It has a numeric
    // anon key, which counts as absent, a blank secret, which becomes empty, and an unknown key,
    // which is ignored. File 6 is never read, because file 4 already succeeded.
    write(4, "{\"SUPABASE_URL\": \"  https://x.supabase.co \\n\", \"SUPABASE_ANON_KEY\": 12345,"
             " \"GOOGLE_CLIENT_ID\": \"id\", \"GOOGLE_CLIENT_SECRET\": \"   \", \"OTHER\": \"x\"}");
    write(6, "{\"SUPABASE_ANON_KEY\": \"later\"}");
    test::LogCapture log;
    load();
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Error leyendo config.local.json: ")));
    EXPECT_FALSE(log.lines()[0].contains(QStringLiteral("secret-looking-text")));  // never echoes contents
    EXPECT_EQ(log.lines()[1], QStringLiteral("RuntimeConfig cargado desde ") + candidate(4));
    EXPECT_EQ(RuntimeConfig::supabaseUrl(), QStringLiteral("https://x.supabase.co"));
    EXPECT_TRUE(RuntimeConfig::supabaseAnonKey().isEmpty());  // a number, and the later file is not read
    EXPECT_TRUE(RuntimeConfig::googleClientSecret().isEmpty());
    AppConfig::applyRuntime(RuntimeConfig::googleClientId(), RuntimeConfig::googleClientSecret(),
                            RuntimeConfig::supabaseUrl(), RuntimeConfig::supabaseAnonKey(),
                            RuntimeConfig::updateManifestUrl());
    // A client id alone is enough for hasGoogle but not for hasGoogleDesktop. A URL without an
    // anon key leaves hasSupabase off.
    EXPECT_TRUE(AppConfig::hasGoogle());
    EXPECT_FALSE(AppConfig::hasGoogleDesktop());
    EXPECT_FALSE(AppConfig::hasSupabase());
}

TEST_F(RuntimeConfigTest, AFolderInTheFilesPlaceAndNonObjectsAreSkipped)
{
    // mkpath creates a directory that bears the file's name.
    ASSERT_TRUE(QDir().mkpath(candidate(1)));  // a folder named config.local.json
    // Valid JSON, but an array rather than an object, so it is rejected and logged.
    write(2, "[1, 2]");
    write(3, "{\"UPDATE_MANIFEST_URL\": \"https://u/m.json\"}");
    write(5, "{\"UPDATE_MANIFEST_URL\": \"https://later\"}");
    test::LogCapture log;
    load();
    EXPECT_EQ(log.lines().size(), 2);  // the array; the folder is passed silently
    EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Error leyendo ../config.local.json: ")));
    EXPECT_EQ(RuntimeConfig::updateManifestUrl(), QStringLiteral("https://u/m.json"));
}

// A file far larger than any configuration is not read (it would hold up the start): reported,
// and the next candidate is used.
TEST_F(RuntimeConfigTest, AFileLargerThanAMegabyteIsPassedOverUnread)
{
    // The file is 1048576 bytes of padding plus 56 bytes of JSON around it, 1048632 in all. That
    // is why the logged size starts with 10486.
    write(1, "{\"SUPABASE_URL\": \"https://big.supabase.co\", \"notes\": \"" + QByteArray(1024 * 1024, 'n') + "\"}");
    write(2, "{\"SUPABASE_URL\": \"https://b.supabase.co\"}");
    test::LogCapture log;
    load();
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.lines()[0].startsWith(QStringLiteral("Error leyendo config.local.json: el archivo ocupa 10486")));
    EXPECT_TRUE(log.lines()[0].endsWith(QStringLiteral(" bytes; el máximo es 1048576"))) << log.lines()[0].toStdString();
    EXPECT_EQ(RuntimeConfig::supabaseUrl(), QStringLiteral("https://b.supabase.co"));
}

// A number no double holds makes the library throw while reading, not fail to parse: that file is
// reported and passed over like any other unreadable one, wherever the number stands.
TEST_F(RuntimeConfigTest, ANumberTooLargeForADoubleIsReportedAndTheSearchGoesOn)
{
    // 1e400 is above the largest double. File 2 fails on -1e999, which sits deep inside an array,
    // even though it also carries a valid URL.
    write(1, "{\"n\": 1e400}");
    write(2, "{\"SUPABASE_URL\": \"https://a.supabase.co\", \"x\": [{\"y\": -1e999}]}");
    write(3, "{\"SUPABASE_URL\": \"https://b.supabase.co\"}");
    test::LogCapture log;
    EXPECT_NO_THROW(load());
    ASSERT_EQ(log.lines().size(), 3);
    // Only the top-level case is checked word for word. The nested case is checked by its prefix.
    EXPECT_EQ(log.lines()[0], QStringLiteral("Error leyendo config.local.json: JSON con un número fuera de rango"));
    EXPECT_TRUE(log.lines()[1].startsWith(QStringLiteral("Error leyendo ../config.local.json: ")));
    EXPECT_EQ(RuntimeConfig::supabaseUrl(), QStringLiteral("https://b.supabase.co"));
}

// Each case gives two things: whether assertSecureUpdateUrl must not throw (passes), and whether
// hasUpdateCheck is on after applying the URL (check). The two rules differ. An empty URL passes
// but turns the check off. An uppercase scheme passes the guard yet leaves the check off. An
// address with a blank in it fails the guard yet turns the check on.
TEST(ReleaseGuardTest, GuardAndSwitchTable)
{
    test::ProcessState process;
    struct Case {
        const char* url;
        bool passes;
        bool check;
    };
    const Case cases[] = {
        {"", true, false},
        {"https://updates.example.com/m.json", true, true},
        {"HTTPS://updates.example.com/m.json", true, false},
        {"https://", true, true},
        {"http://updates.example.com/m.json", false, false},
        {"ftp://x", false, false},
        {"updates.example.com", false, false},
        {"https://exa mple.com", false, true},
    };
    for (const Case& c : cases) {
        const QString url = QString::fromLatin1(c.url);
        if (c.passes) {
            EXPECT_NO_THROW(ReleaseGuard::assertSecureUpdateUrl(url)) << c.url;
        } else {
            try {
                ReleaseGuard::assertSecureUpdateUrl(url);
                ADD_FAILURE() << "passed: " << c.url;
            } catch (const StateError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("UPDATE_MANIFEST_URL debe usar HTTPS en release."));
            }
        }
        // Only the manifest URL is given; the other four values are empty.
        AppConfig::applyRuntime({}, {}, {}, {}, url);
        EXPECT_EQ(AppConfig::hasUpdateCheck(), c.check) << c.url;
    }
}

TEST(ReleaseGuardTest, DownloadAddresses)
{
    // A download address needs the https scheme and a host. Three slashes give an empty host, so
    // that case fails.
    EXPECT_TRUE(ReleaseGuard::isValidDownloadUrl(QStringLiteral("https://dl.example.com/setup.exe")));
    EXPECT_FALSE(ReleaseGuard::isValidDownloadUrl(QStringLiteral("http://dl.example.com/setup.exe")));
    EXPECT_FALSE(ReleaseGuard::isValidDownloadUrl(QStringLiteral("https:///setup.exe")));
    EXPECT_FALSE(ReleaseGuard::isValidDownloadUrl(QStringLiteral("::not a url::")));
}

TEST_F(RuntimeConfigTest, ServiceAddressesComeFromTheFileElseThePublicDefaults)
{
    using K = ServiceSettings::Key;
    // The quote address is trimmed and used. The numeric and empty entries fall back to their
    // defaults, and so does the emoji key, which the file does not set.
    write(1, R"({"QUOTE_API_URL": "  http://127.0.0.1:9000 ", "ENCYCLOPEDIA_URL": 5, "RECIPE_API_URL": ""})");
    load();
    EXPECT_EQ(ServiceSettings::value(K::QuoteApiUrl), QStringLiteral("http://127.0.0.1:9000"));
    EXPECT_EQ(ServiceSettings::value(K::EncyclopediaUrl), QStringLiteral("https://es.wikipedia.org"));
    EXPECT_EQ(ServiceSettings::value(K::RecipeApiUrl), QStringLiteral("https://www.themealdb.com/api/json/v1/1"));
    EXPECT_EQ(ServiceSettings::value(K::EmojiApiKey), QStringLiteral("jxqw"));
    // Dropping the loaded values brings back the built-in default.
    RuntimeConfig::resetForTesting();
    EXPECT_EQ(ServiceSettings::value(K::QuoteApiUrl), QStringLiteral("https://zenquotes.io"));
}

TEST(ServiceSettingsTest, OnlyHttpsOrLoopbackHttpIsAllowed)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://es.wikipedia.org", true}, {"http://127.0.0.1:8080", true}, {"http://localhost:1", true},
        {"http://[::1]:2", true},           {"http://example.com", false},   {"ftp://127.0.0.1", false},
        {"https://", false},                {"", false},                     {"HTTP://10.0.0.1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ServiceSettings::isAllowedServiceUrl(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
    }
}

}  // namespace
