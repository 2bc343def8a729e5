#pragma once

#include "engine/lumen_embedder.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace plenora::lumen {

// The engine's byte-message channels: one handler per channel name. Calls may come from any
// thread; handlers and replies run on the thread the messenger lives in (the UI thread), always
// from the event loop, never from inside the call that caused them.
class Messenger : public QObject {
public:
    Messenger();
    ~Messenger() override;

    LumenMessengerRef handle() { return reinterpret_cast<LumenMessengerRef>(this); }
    static Messenger* from(LumenMessengerRef ref) { return reinterpret_cast<Messenger*>(ref); }

    void setHandler(const std::string& channel, LumenMessageCallback callback, void* userData);
    bool send(const std::string& channel, std::vector<uint8_t> message, LumenBinaryReply reply, void* userData);

    // Answers a handle handed to a handler. Safe with a messenger that is gone: the answer is
    // then dropped.
    static void respond(LumenMessengerRef ref, LumenMessageResponseHandleRef response, std::vector<uint8_t> data);

private:
    struct Handler {
        LumenMessageCallback callback = nullptr;
        void* userData = nullptr;
    };
    struct PendingReply {
        LumenBinaryReply reply = nullptr;
        void* userData = nullptr;
    };

    void deliver(const std::string& channel, const std::vector<uint8_t>& message, LumenBinaryReply reply,
                 void* userData);
    void postReply(PendingReply pending, std::vector<uint8_t> data);

    std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    // Handles are numbers that are never reused, so a stale or repeated answer finds nothing.
    std::map<uint64_t, PendingReply> pending_;
};

}  // namespace plenora::lumen
