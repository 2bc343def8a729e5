#pragma once

#include "engine/lumen_embedder.h"
#include "engine/messenger.h"
#include "engine/plugin_registrar.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace plenora::lumen {

class ViewController;

// One engine: a copy of the project with its paths resolved, the messenger, the plugin
// registrars and the next-frame callback. A view controller starts it and owns it.
class Engine {
public:
    // Nullptr when the project is malformed (no module path, too small a struct).
    static std::unique_ptr<Engine> create(const LumenProject* project);
    // Shuts the plugins down (newest registrar first), then the messenger goes.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    LumenEngineRef handle() { return reinterpret_cast<LumenEngineRef>(this); }
    static Engine* from(LumenEngineRef ref) { return reinterpret_cast<Engine*>(ref); }

    const std::string& assetsPath() const { return assetsPath_; }
    const std::string& modulePath() const { return modulePath_; }
    const std::string& entryPoint() const { return entryPoint_; }
    const std::vector<std::string>& arguments() const { return arguments_; }

    Messenger& messenger() { return *messenger_; }
    PluginRegistrar* registrar(const std::string& name);

    ViewController* controller() const { return controller_; }
    void setController(ViewController* controller) { controller_ = controller; }

    void setNextFrameCallback(void (*callback)(void*), void* userData);
    // Called by the view controller after each frame it rendered.
    void frameRendered();

    void reloadSystemFonts();

private:
    Engine() = default;

    std::string assetsPath_;
    std::string icuDataPath_;
    std::string modulePath_;
    std::string entryPoint_;
    std::vector<std::string> arguments_;
    std::unique_ptr<Messenger> messenger_;
    std::map<std::string, std::unique_ptr<PluginRegistrar>> registrars_;
    std::vector<PluginRegistrar*> registrarOrder_;
    ViewController* controller_ = nullptr;
    void (*frameCallback_)(void*) = nullptr;
    void* frameUserData_ = nullptr;
};

}  // namespace plenora::lumen
