// The native plugins through the engine's channels, as the app module reaches them.
#include "runner/linux/register_native_plugins.h"
#include "runner/plugins/app_links_plugin.h"
#include "runner/plugins/plugin_channels.h"

#include "support/await.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include "platform/system/ordered_json.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

using Json = plenora::platform::OrderedJson;
using plenora::test::waitUntil;

// Sends raw bytes on a channel and gives the answer, or nullopt when none came.
std::optional<std::string> ask(LumenEngineRef engine, const std::string& channel, const std::string& bytes)
{
    struct Answer {
        bool done = false;
        std::string bytes;
    };
    auto* answer = new Answer();  // leaked when no answer comes: a late one still finds it
    // The heap Answer is passed as the callback's self pointer.
    LumenMessengerSendWithReply(
        LumenEngineGetMessenger(engine), channel.c_str(), reinterpret_cast<const uint8_t*>(bytes.data()),
        bytes.size(),
        [](const uint8_t* data, size_t size, void* self) {
            auto* a = static_cast<Answer*>(self);
            a->bytes.assign(data ? reinterpret_cast<const char*>(data) : "", size);
            a->done = true;
        },
        answer);
    if (!waitUntil([&] { return answer->done; })) {
        return std::nullopt;
    }
    // Copied out before the Answer is freed.
    std::string out = answer->bytes;
    delete answer;
    return out;
}

Json call(LumenEngineRef engine, const std::string& channel, const Json& request)
{
    // The request goes out as its serialized JSON text.
    const std::optional<std::string> answer = ask(engine, channel, request.dump());
    if (!answer) {
        // A missing answer fails the test without aborting it, and the caller gets an empty Json.
        ADD_FAILURE() << "no answer on " << channel;
        return Json();
    }
    // Parsed with no callback and exceptions off. Malformed bytes yield a value that matches no
    // expected object, instead of throwing.
    return Json::parse(*answer, nullptr, false);
}

// An engine (not started: channels need no view), optionally with the six plugins registered.
LumenEngineRef makeEngine()
{
    LumenProject project{};
    // Set before LumenEngineCreate reads the struct. The rest of the project stays
    // zero-initialized.
    project.struct_size = sizeof project;
    project.app_module_path = "data/app.so";
    return LumenEngineCreate(&project);
}

// Each test gets a fresh engine with all plugins registered. TearDown destroys it.
class Plugins : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine_ = makeEngine();
        ASSERT_NE(engine_, nullptr);
        plenora::runner::RegisterNativePlugins(engine_);
    }
    void TearDown() override { LumenEngineDestroy(engine_); }

    std::optional<std::string> ask(const std::string& channel, const std::string& bytes)
    {
        return ::ask(engine_, channel, bytes);
    }
    Json call(const std::string& channel, const Json& request) { return ::call(engine_, channel, request); }

    LumenEngineRef engine_ = nullptr;
};

// The six channels RegisterNativePlugins is expected to serve, checked one by one in the next
// test.
const char* const kChannels[] = {plenora::plugins::kAppLinksChannel,      plenora::plugins::kConnectivityChannel,
                                 plenora::plugins::kFileSelectorChannel,  plenora::plugins::kSecureStorageChannel,
                                 plenora::plugins::kSqliteChannel,        plenora::plugins::kUrlLauncherChannel};

TEST_F(Plugins, EverySixListensAndRefusesWhatItDoesNotKnow)
{
    for (const char* channel : kChannels) {
        SCOPED_TRACE(channel);
        // An unknown method gets an error that names it.
        EXPECT_EQ(call(channel, Json{{"method", "nonsense"}}), (Json{{"error", "Método desconocido: nonsense"}}));
        // value_or("") turns no answer into text that fails to parse, so a silent channel fails
        // this check.
        EXPECT_EQ(Json::parse(ask(channel, "not json").value_or(""), nullptr, false),
                  (Json{{"error", "Solicitud no válida"}}));
        // A request without a method is refused as invalid, the same answer as bytes that are not
        // JSON.
        EXPECT_EQ(call(channel, Json{{"args", Json::object()}}), (Json{{"error", "Solicitud no válida"}}));
    }
    // Arguments nested far deeper than any request needs are refused unread (copying them alone
    // would overflow the stack).
    std::string deep = R"({"method":"nonsense","args":)";
    // 200,000 nested objects, each opened by {"a": and left open.
    for (int i = 0; i < 200'000; ++i) {
        deep += R"({"a":)";
    }
    // The innermost value is 1. Then 200,000 braces close the nested objects and one more closes
    // the outer request.
    deep += "1" + std::string(200'000, '}') + "}";
    EXPECT_EQ(Json::parse(ask(plenora::plugins::kSqliteChannel, deep).value_or(""), nullptr, false),
              (Json{{"error", "Solicitud no válida"}}));
}

TEST_F(Plugins, SecureStorageAsksForWhatIsMissing)
{
    using plenora::plugins::kSecureStorageChannel;
    // read with no args reports the missing key.
    EXPECT_EQ(call(kSecureStorageChannel, Json{{"method", "read"}}), (Json{{"error", "Falta el argumento: key"}}));
    // A key that is not a string counts as missing.
    EXPECT_EQ(call(kSecureStorageChannel, Json{{"method", "delete"}, {"args", {{"key", 3}}}}),
              (Json{{"error", "Falta el argumento: key"}}));
    // write with a key but no value names value as the missing argument.
    EXPECT_EQ(call(kSecureStorageChannel, Json{{"method", "write"}, {"args", {{"key", "token"}}}}),
              (Json{{"error", "Falta el argumento: value"}}));
}

TEST_F(Plugins, UrlLauncherOpensOnlyWebAndMailAddresses)
{
    using plenora::plugins::kUrlLauncherChannel;
    // Only http, https and mailto pass, with the scheme matched case-insensitively. An https
    // address with nothing after the scheme is refused, as are other schemes, empty text and plain
    // words.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.com/a?b=c", true}, {"http://example.com", true},  {"mailto:ana@example.com", true},
        {"HTTPS://EXAMPLE.COM", true},        {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
        {"https://", false},                  {"", false},                   {"not an address", false},
        {"ftp://example.com", false},
    };
    for (const auto& [url, expected] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(call(kUrlLauncherChannel, Json{{"method", "canLaunch"}, {"args", {{"url", url}}}}),
                  (Json{{"result", expected}}));
    }
    // Refused before anything is started.
    EXPECT_EQ(call(kUrlLauncherChannel, Json{{"method", "launch"}, {"args", {{"url", "file:///bin/sh"}}}}),
              (Json{{"result", false}}));
}

// Kept, in their order: arguments with a scheme followed by something more. Flags, Windows and
// Unix paths, bare words and "nota:" with nothing after the colon are dropped.
TEST(AppLinks, LinksAreAbsoluteAddressesAmongTheArguments)
{
    const QStringList arguments = {QStringLiteral("--verbose"),       QStringLiteral("plenora://auth?code=1"),
                                   QStringLiteral("C:\\Users\\ana"),  QStringLiteral("/home/ana/notes.txt"),
                                   QStringLiteral("https://x.org/a"), QStringLiteral("a"),
                                   QStringLiteral("ü"),               QStringLiteral("nota:")};
    EXPECT_EQ(plenora::plugins::AppLinksPlugin::linksIn(arguments).join(QLatin1Char(' ')).toStdString(),
              "plenora://auth?code=1 https://x.org/a");
}

TEST(AppLinks, HandsTheLinksOverOnItsChannel)
{
    LumenEngineRef engine = makeEngine();
    {
        // Built directly on a bare engine rather than through RegisterNativePlugins. Each block's
        // plugin is destroyed at its end, before the next one takes the channel.
        const plenora::plugins::AppLinksPlugin plugin(
            LumenEngineGetMessenger(engine),
            {QStringLiteral("--x"), QStringLiteral("plenora://a?b=1"), QStringLiteral("https://b.org")});
        using plenora::plugins::kAppLinksChannel;
        // The initial link is the first of the links. getLinks returns all of them in argument
        // order.
        EXPECT_EQ(call(engine, kAppLinksChannel, Json{{"method", "getInitialLink"}}),
                  (Json{{"result", "plenora://a?b=1"}}));
        EXPECT_EQ(call(engine, kAppLinksChannel, Json{{"method", "getLinks"}}),
                  (Json{{"result", {"plenora://a?b=1", "https://b.org"}}}));
    }
    {
        const plenora::plugins::AppLinksPlugin none(LumenEngineGetMessenger(engine), {QStringLiteral("a")});
        // With no link among the arguments, the initial link is null.
        EXPECT_EQ(call(engine, plenora::plugins::kAppLinksChannel, Json{{"method", "getInitialLink"}}),
                  (Json{{"result", nullptr}}));
    }
    // Destroyed only after both plugins' scopes have ended.
    LumenEngineDestroy(engine);
}

TEST_F(Plugins, ConnectivityAndSqliteAnswer)
{
    // check answers with an array of exactly one kind, drawn from the known set.
    const Json kinds = call(plenora::plugins::kConnectivityChannel, Json{{"method", "check"}})["result"];
    ASSERT_TRUE(kinds.is_array());
    ASSERT_EQ(kinds.size(), 1u);
    const std::set<Json> known = {"none", "wifi", "ethernet", "mobile", "bluetooth", "other"};
    EXPECT_TRUE(known.count(kinds[0])) << kinds.dump();
    const Json version = call(plenora::plugins::kSqliteChannel, Json{{"method", "version"}})["result"];
    ASSERT_TRUE(version.is_string());
    // rfind at position 0 tests for a prefix, so the version must begin with "3.".
    EXPECT_EQ(version.get<std::string>().rfind("3.", 0), 0u);
}

// Answers the file dialog the plugin opens, as the user would.
void answerDialog(const QString& file)
{
    // Every top-level widget is scanned on each poll, and the last visible file dialog found is
    // used.
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                dialog = d;
            }
        }
        return dialog != nullptr;
    }));
    // An empty name means the user cancels.
    if (file.isEmpty()) {
        dialog->reject();
    } else {
        // Typed into the name field, as the user would.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(file);
        static_cast<QDialog*>(dialog)->accept();
    }
}

TEST_F(Plugins, FileSelectorGivesTheChosenFileOrNull)
{
    plenora::test::TempDir dir;
    // An empty file is created so the dialog has an existing file to choose.
    QFile file(dir.file(QStringLiteral("foto.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const Json request = {{"method", "openFile"},
                          {"args", {{"title", "Elige una imagen"}, {"initialDirectory", dir.path().toStdString()},
                                    {"filters", {"Imágenes (*.png *.jpg)"}}}}};

    // Lives on the stack for the whole test. send() resets it, so the second wait does not see the
    // first reply's done.
    struct Pending {
        bool done = false;
        std::string bytes;
    } pending;
    auto send = [&] {
        pending = Pending{};
        const std::string bytes = request.dump();
        LumenMessengerSendWithReply(
            LumenEngineGetMessenger(engine_), plenora::plugins::kFileSelectorChannel,
            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
            [](const uint8_t* data, size_t size, void* self) {
                auto* p = static_cast<Pending*>(self);
                // Copies exactly size bytes, since the reply is not null-terminated.
                p->bytes.assign(reinterpret_cast<const char*>(data), size);
                p->done = true;
            },
            &pending);
    };

    // The request is sent first, then the dialog the plugin opened is answered.
    send();
    answerDialog(file.fileName());
    ASSERT_TRUE(waitUntil([&] { return pending.done; }));
    // The result is the chosen file's absolute path.
    EXPECT_EQ(Json::parse(pending.bytes)["result"], QFileInfo(file.fileName()).absoluteFilePath().toStdString());

    send();
    answerDialog(QString());
    ASSERT_TRUE(waitUntil([&] { return pending.done; }));
    // Rejecting the dialog gives a null result, not an error.
    EXPECT_EQ(Json::parse(pending.bytes), (Json{{"result", nullptr}}));
}

}  // namespace
