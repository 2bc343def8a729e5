#include "engine/engine.h"

#include "engine/paths.h"
#include "engine/view_controller.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>

#if !defined(_WIN32)
#include <dlfcn.h>
#endif

namespace plenora::lumen {

namespace {

std::string text(const char* s) { return s ? std::string(s) : std::string(); }

// A font file of the asset folder, or nothing.
QByteArray anyAssetFont(const std::string& assetsPath)
{
    const QDir fonts(QDir(QString::fromStdString(assetsPath)).filePath(QStringLiteral("fonts")));
    const QStringList names =
        fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.woff2")}, QDir::Files,
                        QDir::Name);
    for (const QString& name : names) {
        QFile file(fonts.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            return file.readAll();
        }
    }
    return {};
}

}  // namespace

std::unique_ptr<Engine> Engine::create(const LumenProject* project)
{
    if (!project || project->struct_size < sizeof(LumenProject) || !project->app_module_path ||
        !*project->app_module_path || project->entry_argc < 0 || (project->entry_argc > 0 && !project->entry_argv)) {
        return nullptr;
    }
    std::unique_ptr<Engine> engine(new Engine());
    engine->assetsPath_ = resolveAgainstExecutable(text(project->assets_path));
    // Named by the project but not read: the toolkit brings its own ICU data.
    engine->icuDataPath_ = resolveAgainstExecutable(text(project->icu_data_path));
    engine->modulePath_ = resolveAgainstExecutable(project->app_module_path);
    engine->entryPoint_ = text(project->entry_point);
    for (int i = 0; i < project->entry_argc; ++i) {
        engine->arguments_.push_back(text(project->entry_argv[i]));
    }
    engine->messenger_ = std::make_unique<Messenger>();
    return engine;
}

Engine::~Engine()
{
    for (auto it = registrarOrder_.rbegin(); it != registrarOrder_.rend(); ++it) {
        (*it)->shutDown();
    }
    registrars_.clear();
    messenger_.reset();
}

PluginRegistrar* Engine::registrar(const std::string& name)
{
    auto& slot = registrars_[name];
    if (!slot) {
        slot = std::make_unique<PluginRegistrar>(this, name);
        registrarOrder_.push_back(slot.get());
    }
    return slot.get();
}

void Engine::setNextFrameCallback(void (*callback)(void*), void* userData)
{
    frameCallback_ = callback;
    frameUserData_ = userData;
}

void Engine::frameRendered()
{
    if (!frameCallback_) {
        return;
    }
    auto* callback = frameCallback_;
    void* userData = frameUserData_;
    frameCallback_ = nullptr;
    frameUserData_ = nullptr;
    callback(userData);
}

void Engine::reloadSystemFonts()
{
    if (!qGuiApp) {
        return;
    }
    // Fontconfig (loaded with the toolkit) rescans its folders only when asked to or after its
    // rescan interval; ask now.
#if !defined(_WIN32)
    using Reinitialize = int (*)();
    if (auto* reinitialize = reinterpret_cast<Reinitialize>(::dlsym(RTLD_DEFAULT, "FcInitReinitialize"))) {
        reinitialize();
    }
#endif
    // The toolkit keeps its own family list and has no public call to drop it; adding and
    // removing a font does, and the list is then read again from the system on next use.
    const QByteArray font = anyAssetFont(assetsPath_);
    const int id = font.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(font);
    if (id >= 0) {
        QFontDatabase::removeApplicationFont(id);
    }
    if (controller_) {
        controller_->forceRedraw();
    }
}

}  // namespace plenora::lumen
