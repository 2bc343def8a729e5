/*
 * Routes byte messages between senders on any thread and one handler per channel, running both
 * handlers and replies on the messenger's thread through Qt queued calls. send posts deliver;
 * deliver looks up the handler under mutex_, records the reply under a fresh numeric id and passes
 * that id to the handler as its response handle. respond finds the id, erases it and posts the
 * reply. A process-wide set of live messengers lets respond drop a handle whose messenger is gone.
 */
#include "engine/messenger.h"

#include <QMetaObject>

#include <atomic>
#include <cstdio>
#include <unordered_set>

namespace plenora::lumen {

namespace {

// Messengers alive now: an answer may arrive from a worker after its engine went away.
std::mutex& liveMutex()
{
    static std::mutex m;
    return m;
}
std::unordered_set<Messenger*>& live()
{
    static std::unordered_set<Messenger*> set;
    return set;
}

// Shared by all messengers and starting at 1, so a response handle is never NULL and an id is
// never reused, even across engines.
std::atomic<uint64_t> nextResponseId{1};

}  // namespace

Messenger::Messenger()
{
    std::lock_guard lock(liveMutex());
    live().insert(this);
}

Messenger::~Messenger()
{
    std::lock_guard lock(liveMutex());
    live().erase(this);
}

void Messenger::setHandler(const std::string& channel, LumenMessageCallback callback, void* userData)
{
    std::lock_guard lock(mutex_);
    if (callback) {
        handlers_[channel] = Handler{callback, userData};
    } else {
        handlers_.erase(channel);
    }
}

bool Messenger::send(const std::string& channel, std::vector<uint8_t> message, LumenBinaryReply reply,
                     void* userData)
{
    // Queued with this as the context object: the handler never runs inside send, and Qt drops the
    // call if the messenger is deleted first.
    QMetaObject::invokeMethod(
        this,
        [this, channel, message = std::move(message), reply, userData] { deliver(channel, message, reply, userData); },
        Qt::QueuedConnection);
    return true;
}

void Messenger::deliver(const std::string& channel, const std::vector<uint8_t>& message, LumenBinaryReply reply,
                        void* userData)
{
    Handler handler;
    uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        const auto it = handlers_.find(channel);
        if (it != handlers_.end()) {
            handler = it->second;
            id = nextResponseId++;
            pending_[id] = PendingReply{reply, userData};
        }
    }
    // The handler is copied out and called after the lock is released, so it may itself call
    // setHandler, send or respond without deadlocking on mutex_.
    if (!handler.callback) {
        if (reply) {
            reply(nullptr, 0, userData);
        }
        return;
    }
    handler.callback(handle(), channel.c_str(), message.empty() ? nullptr : message.data(), message.size(),
                     reinterpret_cast<LumenMessageResponseHandleRef>(static_cast<uintptr_t>(id)), handler.userData);
}

void Messenger::respond(LumenMessengerRef ref, LumenMessageResponseHandleRef response, std::vector<uint8_t> data)
{
    const auto id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(response));
    // Held to the end, postReply included, so the destructor's erase waits and the messenger
    // cannot go between the check and its use; locks are taken in the order liveMutex, then
    // mutex_.
    std::lock_guard liveLock(liveMutex());
    Messenger* self = from(ref);
    if (!self || !live().count(self)) {
        std::fprintf(stderr, "lumen: an answer for a messenger that is gone was dropped\n");
        return;
    }
    PendingReply pending;
    {
        std::lock_guard lock(self->mutex_);
        const auto it = self->pending_.find(id);
        if (it == self->pending_.end()) {
            std::fprintf(stderr, "lumen: a message was answered twice, or with an unknown handle; answer dropped\n");
            return;
        }
        pending = it->second;
        self->pending_.erase(it);
    }
    self->postReply(pending, std::move(data));
}

void Messenger::postReply(PendingReply pending, std::vector<uint8_t> data)
{
    if (!pending.reply) {
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [pending, data = std::move(data)] {
            pending.reply(data.empty() ? nullptr : data.data(), data.size(), pending.userData);
        },
        Qt::QueuedConnection);
}

}  // namespace plenora::lumen
