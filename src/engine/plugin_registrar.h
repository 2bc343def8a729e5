/*
 * Holds a plugin's name, a pointer to its engine and one optional destruction handler, and
 * converts between itself and the opaque C handle, which is its own address.
 */
#pragma once

#include "engine/lumen_embedder.h"

#include <string>

namespace plenora::lumen {

class Engine;

// What a native plugin gets to register itself: its name and the engine's messenger.
class PluginRegistrar {
public:
    PluginRegistrar(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {}

    LumenPluginRegistrarRef handle() { return reinterpret_cast<LumenPluginRegistrarRef>(this); }
    static PluginRegistrar* from(LumenPluginRegistrarRef ref) { return reinterpret_cast<PluginRegistrar*>(ref); }

    Engine* engine() const { return engine_; }
    const std::string& name() const { return name_; }

    // A later call replaces the earlier handler; NULL clears it.
    void setDestructionHandler(void (*handler)(void*), void* userData)
    {
        destructionHandler_ = handler;
        destructionUserData_ = userData;
    }
    // Runs the destruction handler once.
    void shutDown()
    {
        // The handler is cleared before it runs, so a second shutDown, or one reached from inside
        // the handler, calls nothing.
        auto* handler = destructionHandler_;
        destructionHandler_ = nullptr;
        if (handler) {
            handler(destructionUserData_);
        }
    }

private:
    Engine* engine_;
    std::string name_;
    void (*destructionHandler_)(void*) = nullptr;
    void* destructionUserData_ = nullptr;
};

}  // namespace plenora::lumen
