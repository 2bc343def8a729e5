#include "runner/plugins/plugin_channel.h"

namespace plenora::plugins {

std::string unknownMethod(const std::string& method) { return "Método desconocido: " + method; }

void PluginReply::result(const Json& value) const { send(Json{{"result", value}}); }

void PluginReply::error(const std::string& message) const { send(Json{{"error", message}}); }

void PluginReply::send(const Json& body) const
{
    const std::string bytes = body.dump();
    LumenMessengerSendResponse(messenger_, handle_, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

PluginChannel::PluginChannel(LumenMessengerRef messenger, std::string name, Handler handler)
    : messenger_(messenger), name_(std::move(name)), handler_(std::move(handler))
{
    LumenMessengerSetCallback(messenger_, name_.c_str(), &PluginChannel::onMessage, this);
}

PluginChannel::~PluginChannel() { LumenMessengerSetCallback(messenger_, name_.c_str(), nullptr, nullptr); }

std::string PluginChannel::text(const Json& args, const char* name)
{
    const auto it = args.find(name);
    return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void PluginChannel::onMessage(LumenMessengerRef messenger, const char*, const uint8_t* message, size_t size,
                              LumenMessageResponseHandleRef response, void* self)
{
    auto* channel = static_cast<PluginChannel*>(self);
    const PluginReply reply(messenger, response);
    const char* begin = reinterpret_cast<const char*>(message);
    const Json request = message ? Json::parse(begin, begin + size, nullptr, false) : Json();
    if (!request.is_object() || !request.contains("method") || !request["method"].is_string()) {
        reply.error("Solicitud no válida");
        return;
    }
    const Json args = request.contains("args") && request["args"].is_object() ? request["args"] : Json::object();
    channel->handler_(request["method"].get<std::string>(), args, reply);
}

}  // namespace plenora::plugins
