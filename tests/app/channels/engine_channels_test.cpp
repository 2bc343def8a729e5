/*
 * Installs a fake messenger into EngineChannels and checks the URL launcher and connectivity
 * channels against it. fakeSend keeps the request bytes and answers each channel from gAnswers on
 * the next turn of the event loop. The tests then change gAnswers between calls to steer each
 * answer.
 */
#include "core/platform/engine_channels.h"
#include "platform/system/failure.h"
#include "support/await.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace plenora;

namespace {

// A messenger that answers from the event loop, by channel, like the engine does.
std::map<std::string, std::string> gAnswers;
// Raw bytes of the latest message sent, so the test can parse them as JSON.
std::string gLastRequest;

int fakeSend(LumenMessengerRef, const char* channel, const uint8_t* message, size_t size, LumenBinaryReply reply,
             void* userData)
{
    // Copied by size, because the message bytes need not end in a NUL.
    gLastRequest.assign(reinterpret_cast<const char*>(message), size);
    const auto it = gAnswers.find(channel);
    // A channel with no entry gets an empty answer, and so a null reply of size 0.
    const std::string answer = it == gAnswers.end() ? std::string() : it->second;
    // The answer is captured by value, so later edits to gAnswers cannot reach a reply that is
    // still pending.
    QTimer::singleShot(0, [reply, userData, answer] {
        reply(answer.empty() ? nullptr : reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), userData);
    });
    return 1;
}

TEST(EngineChannelsTest, PluginAnswersReachTheServices)
{
    LumenAppArgs args{};
    // fakeSend ignores this handle, so any distinct address serves as the messenger here.
    args.messenger = reinterpret_cast<LumenMessengerRef>(&gAnswers);
    args.messenger_send_with_reply = &fakeSend;
    EngineChannels::install(args);

    gAnswers["plenora/url_launcher"] = R"({"result": true})";
    ChannelUrlLauncher launcher;
    // Sent encoded: the plugin parses strictly, and a decoded blank would make the address invalid.
    EXPECT_TRUE(test::await(launcher.launch(QUrl(QStringLiteral("https://example.com/a b?scope=email openid")))));
    EXPECT_EQ(nlohmann::json::parse(gLastRequest),
              (nlohmann::json{{"method", "launch"}, {"args", {{"url", "https://example.com/a%20b?scope=email%20openid"}}}}));

    gAnswers["plenora/connectivity"] = R"({"result": ["none"]})";
    ChannelConnectivity net;
    EXPECT_FALSE(test::await(net.isOnline()));
    gAnswers.erase("plenora/connectivity");  // nobody listens: counts as online
    EXPECT_TRUE(test::await(net.isOnline()));

    // An "error" answer is expected to reach the caller as a Failure that carries exactly that
    // text.
    gAnswers["plenora/url_launcher"] = R"({"error": "Dirección no permitida"})";
    try {
        test::await(launcher.canLaunch(QUrl(QStringLiteral("file:///etc/passwd"))));
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), QStringLiteral("Dirección no permitida"));
    }
}

}  // namespace
