#pragma once

#include "engine/lumen_embedder.h"

#include "platform/system/ordered_json.h"

#include <functional>
#include <optional>
#include <string>

namespace plenora::plugins {

using Json = platform::OrderedJson;

// The answer to one request; answers once (later answers are dropped by the engine).
class PluginReply {
public:
    PluginReply(LumenMessengerRef messenger, LumenMessageResponseHandleRef handle)
        : messenger_(messenger), handle_(handle)
    {
    }
    void result(const Json& value) const;
    void error(const std::string& message) const;

private:
    void send(const Json& body) const;
    LumenMessengerRef messenger_;
    LumenMessageResponseHandleRef handle_;
};

// One plugin channel: decodes requests and hands method and arguments to the handler; a request
// that is not a JSON object with a method gets an error answer. Clears its handler when it goes.
class PluginChannel {
public:
    using Handler = std::function<void(const std::string& method, const Json& args, const PluginReply& reply)>;

    PluginChannel(LumenMessengerRef messenger, std::string name, Handler handler);
    ~PluginChannel();
    PluginChannel(const PluginChannel&) = delete;
    PluginChannel& operator=(const PluginChannel&) = delete;

    // A text argument, or empty (absent or not text).
    static std::string text(const Json& args, const char* name);

    // A request's method and arguments (an empty object when it has none or they are not an
    // object); none when the bytes are not a JSON object with a text "method", or nest deeper
    // than the bound of every outside document.
    struct Request {
        std::string method;
        Json args;
    };
    static std::optional<Request> readRequest(const uint8_t* message, size_t size);

private:
    static void onMessage(LumenMessengerRef messenger, const char* channel, const uint8_t* message, size_t size,
                          LumenMessageResponseHandleRef response, void* self);

    LumenMessengerRef messenger_;
    std::string name_;
    Handler handler_;
};

// Creates a plugin for a registrar; the engine deletes it when it shuts down.
template <typename Plugin, typename... Args>
Plugin* registerPlugin(LumenPluginRegistrarRef registrar, Args&&... args)
{
    auto* plugin = new Plugin(LumenPluginRegistrarGetMessenger(registrar), std::forward<Args>(args)...);
    LumenPluginRegistrarSetDestructionHandler(
        registrar, [](void* self) { delete static_cast<Plugin*>(self); }, plugin);
    return plugin;
}

// The error answer for a method the channel does not know.
std::string unknownMethod(const std::string& method);

}  // namespace plenora::plugins
