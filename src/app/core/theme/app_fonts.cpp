#include "core/theme/app_fonts.h"

#include "platform/ui/font_loader.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace plenora {

namespace {

QString& remainingFolder()
{
    static QString folder;
    return folder;
}

// Waits for the first paint of a widget on screen (a widget of a window that is shown; the
// engine's own first frame paints a hidden window), then registers the rest from the loop.
class FirstFrameWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A widget can be marked visible inside a hidden window: the window itself must be shown.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isVisible() && static_cast<QWidget*>(watched)->window()->isVisible()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, QCoreApplication::instance(), [] { AppFonts::registerRemainingFaces(); });
            deleteLater();
        }
        return false;
    }
};

}  // namespace

bool AppFonts::isFirstScreenFace(const QString& fileName)
{
    static const char* const faces[] = {"plus-jakarta-sans-", "great-vibes-", "dm-sans-latin-400-",
                                        "dm-sans-latin-ext-400-", "dm-sans-latin-600-", "dm-sans-latin-ext-600-"};
    for (const char* face : faces) {
        if (fileName.startsWith(QLatin1String(face))) {
            return true;
        }
    }
    return false;
}

void AppFonts::registerFirstScreenFaces(const QString& folder)
{
    remainingFolder() = folder;
    platform::ui::FontLoader::registerFolder(folder, &AppFonts::isFirstScreenFace);
}

void AppFonts::registerRemainingFaces()
{
    if (remainingFolder().isEmpty()) {
        return;
    }
    const QString folder = remainingFolder();
    remainingFolder().clear();
    platform::ui::FontLoader::registerFolder(folder);
}

void AppFonts::registerRemainingAfterFirstFrame()
{
    if (remainingFolder().isEmpty() || !QCoreApplication::instance()) {
        return;
    }
    QCoreApplication::instance()->installEventFilter(new FirstFrameWatch());
}

}  // namespace plenora
