/*
 * Carries the JSON request and response protocol of the plugin channels. The constructor registers
 * onMessage for the channel name with the channel itself as user data, and the destructor clears
 * that registration. onMessage reads each message into a method and an object of arguments and
 * calls the handler with a PluginReply, which holds the response handle and sends {"result": ...}
 * or {"error": ...} as dumped JSON bytes.
 */
#include "runner/plugins/plugin_channel.h"

#include "platform/system/bounded_json.h"

namespace plenora::plugins {

std::string unknownMethod(const std::string& method) { return "Método desconocido: " + method; }

void PluginReply::result(const Json& value) const { send(Json{{"result", value}}); }

void PluginReply::error(const std::string& message) const { send(Json{{"error", message}}); }

void PluginReply::send(const Json& body) const
{
    const std::string bytes = body.dump();
    // The dumped text is sent as bytes with its length and without a terminator.
    LumenMessengerSendResponse(messenger_, handle_, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

PluginChannel::PluginChannel(LumenMessengerRef messenger, std::string name, Handler handler)
    : messenger_(messenger), name_(std::move(name)), handler_(std::move(handler))
{
    // The channel passes itself as user data, so it must stay in place while registered; the
    // destructor clears the registration.
    LumenMessengerSetCallback(messenger_, name_.c_str(), &PluginChannel::onMessage, this);
}

PluginChannel::~PluginChannel() { LumenMessengerSetCallback(messenger_, name_.c_str(), nullptr, nullptr); }

std::string PluginChannel::text(const Json& args, const char* name)
{
    const auto it = args.find(name);
    // A missing or non-string field gives the empty string.
    return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<PluginChannel::Request> PluginChannel::readRequest(const uint8_t* message, size_t size)
{
    // A null message is refused like a malformed one.
    if (!message) {
        return std::nullopt;
    }
    // Depth-bounded: a request nested thousands deep would overflow the stack of the parser.
    const Json request = platform::parseJson<Json>(std::string_view(reinterpret_cast<const char*>(message), size));
    // Anything but a JSON object is refused.
    if (!request.is_object()) {
        return std::nullopt;
    }
    const auto method = request.find("method");
    if (method == request.end() || !method->is_string()) {
        return std::nullopt;
    }
    const auto args = request.find("args");
    // Example: {"method":"check"} gives args {}; args that are an array or a string are replaced
    // by {} too.
    return Request{method->get<std::string>(), args != request.end() && args->is_object() ? *args : Json::object()};
}

void PluginChannel::onMessage(LumenMessengerRef messenger, const char*, const uint8_t* message, size_t size,
                              LumenMessageResponseHandleRef response, void* self)
{
    auto* channel = static_cast<PluginChannel*>(self);
    const PluginReply reply(messenger, response);
    const std::optional<Request> request = readRequest(message, size);
    if (!request) {
        // A request that cannot be read is still answered, with an error.
        reply.error("Solicitud no válida");
        return;
    }
    // The handler may answer later; it gets its own copy of the reply.
    channel->handler_(request->method, request->args, reply);
}

}  // namespace plenora::plugins
