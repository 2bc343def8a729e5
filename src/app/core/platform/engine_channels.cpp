/*
 * Bridges Qt coroutines to the engine's callback-based messaging. install stores the messenger and
 * its send function. send posts bytes and suspends until onReply delivers the answer. call wraps
 * send with a JSON method/args envelope and decodes the result or error. The URL-launcher and
 * connectivity classes only use call on fixed channel names. The channel state is process-wide,
 * and until install runs every request answers empty.
 */
#include "core/platform/engine_channels.h"

#include "platform/system/bounded_json.h"
#include "platform/system/failure.h"

#include <coroutine>
#include <memory>

namespace plenora {

namespace {

// Both fields stay null until install, and installed() requires both.
struct Channels {
    LumenMessengerRef messenger = nullptr;
    int (*send)(LumenMessengerRef, const char*, const uint8_t*, size_t, LumenBinaryReply, void*) = nullptr;
};

Channels& channels()
{
    static Channels c;
    return c;
}

// Shared between the suspended coroutine and the callback, so either side may finish first; done
// covers a reply that arrives before the coroutine suspends.
struct Reply {
    QByteArray data;
    bool done = false;
    std::coroutine_handle<> waiter;
};

void onReply(const uint8_t* data, size_t size, void* userData)
{
    // userData is the heap-held shared_ptr made in send. This callback copies it and deletes the
    // holder, so it must run at most once per accepted send.
    auto* holder = static_cast<std::shared_ptr<Reply>*>(userData);
    std::shared_ptr<Reply> reply = *holder;
    delete holder;
    // A null or zero-length answer leaves data empty, which callers read as nobody listening.
    if (data && size) {
        reply->data = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    reply->done = true;
    if (reply->waiter) {
        auto h = reply->waiter;
        // The waiter is cleared before resuming, so the handle is not kept once the coroutine has
        // moved on.
        reply->waiter = nullptr;
        h.resume();
    }
}

struct ReplyAwaiter {
    std::shared_ptr<Reply> reply;
    // True when onReply already ran inside the send call, in which case the coroutine goes on
    // without suspending.
    bool await_ready() const noexcept { return reply->done; }
    void await_suspend(std::coroutine_handle<> h) { reply->waiter = h; }
    void await_resume() const noexcept {}
};

}  // namespace

void EngineChannels::install(const LumenAppArgs& args)
{
    channels().messenger = args.messenger;
    channels().send = args.messenger_send_with_reply;
}

bool EngineChannels::installed() { return channels().messenger && channels().send; }

QCoro::Task<QByteArray> EngineChannels::send(QString channel, QByteArray message)
{
    if (!installed()) {
        co_return QByteArray();
    }
    auto reply = std::make_shared<Reply>();
    // A raw pointer to a shared_ptr is what travels as void* userData; onReply deletes it once the
    // reply comes.
    auto* holder = new std::shared_ptr<Reply>(reply);
    const QByteArray name = channel.toUtf8();
    // A zero return means the engine did not accept the message.
    if (!channels().send(channels().messenger, name.constData(), reinterpret_cast<const uint8_t*>(message.constData()),
                         size_t(message.size()), &onReply, holder)) {
        delete holder;  // not taken: the reply never comes
        co_return QByteArray();
    }
    ReplyAwaiter wait{reply};
    co_await wait;
    // Copies the bytes out of the shared Reply before the coroutine's reference to it is released.
    co_return QByteArray(reply->data);
}

QCoro::Task<std::optional<nlohmann::json>> EngineChannels::call(QString channel, QString method, nlohmann::json args)
{
    nlohmann::json request = {{"method", method.toStdString()}, {"args", std::move(args)}};
    const QByteArray answer = co_await send(channel, QByteArray::fromStdString(request.dump()));
    // An empty answer gives none rather than an error. This covers no installed channels, a
    // message not accepted, and an empty reply.
    if (answer.isEmpty()) {
        co_return std::nullopt;
    }
    const nlohmann::json parsed = platform::parseJson<nlohmann::json>(std::string_view(answer.constData(), size_t(answer.size())));
    if (parsed.is_discarded() || !parsed.is_object()) {
        throw Failure(QStringLiteral("Respuesta no válida del complemento ") + channel);
    }
    // An error key wins over result; a non-string error still raises, with a generic text.
    if (auto e = parsed.find("error"); e != parsed.end()) {
        throw Failure(e->is_string() ? QString::fromStdString(e->get<std::string>()) : QStringLiteral("Error del complemento"));
    }
    auto r = parsed.find("result");
    // A reply object without a result gives a null JSON value, which differs from none.
    co_return r == parsed.end() ? nlohmann::json() : *r;
}

QCoro::Task<bool> ChannelUrlLauncher::canLaunch(QUrl url)
{
    const auto r = co_await EngineChannels::call(QStringLiteral("plenora/url_launcher"), QStringLiteral("canLaunch"),
                                                 {{"url", url.toEncoded().toStdString()}});
    // None, a non-boolean or false all count as false.
    co_return r && r->is_boolean() && r->get<bool>();
}

QCoro::Task<bool> ChannelUrlLauncher::launch(QUrl url)
{
    const auto r = co_await EngineChannels::call(QStringLiteral("plenora/url_launcher"), QStringLiteral("launch"),
                                                 {{"url", url.toEncoded().toStdString()}});
    co_return r && r->is_boolean() && r->get<bool>();
}

QCoro::Task<QList<platform::ConnectionKind>> ChannelConnectivity::checkConnectivity()
{
    using platform::ConnectionKind;
    const auto r = co_await EngineChannels::call(QStringLiteral("plenora/connectivity"), QStringLiteral("check"));
    QList<ConnectionKind> kinds;
    if (!r || !r->is_array()) {
        kinds.append(ConnectionKind::Other);  // unknown: try rather than skip
        co_return kinds;
    }
    // Each array entry maps to one kind, in order, and unrecognised or non-string entries become
    // Other. An empty array yields an empty list, with no Other added.
    for (const auto& k : *r) {
        const std::string s = k.is_string() ? k.get<std::string>() : std::string();
        if (s == "none") kinds.append(ConnectionKind::None);
        else if (s == "wifi") kinds.append(ConnectionKind::Wifi);
        else if (s == "ethernet") kinds.append(ConnectionKind::Ethernet);
        else if (s == "mobile") kinds.append(ConnectionKind::Mobile);
        else if (s == "bluetooth") kinds.append(ConnectionKind::Bluetooth);
        else kinds.append(ConnectionKind::Other);
    }
    co_return kinds;
}

}  // namespace plenora
