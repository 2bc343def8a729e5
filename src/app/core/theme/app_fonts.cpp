/*
 * Registers fonts in two rounds: first the faces the first screen needs, then the rest of the same
 * folder after the first frame. The folder is remembered between the rounds and cleared when the
 * second round runs, so the second round happens at most once.
 */
#include "core/theme/app_fonts.h"

#include "platform/ui/first_frame.h"
#include "platform/ui/font_loader.h"

#include <QCoreApplication>

namespace plenora {

namespace {

// Empty until registerFirstScreenFaces runs, and emptied again once the remaining faces are
// registered.
QString& remainingFolder()
{
    static QString folder;
    return folder;
}

}  // namespace

bool AppFonts::isFirstScreenFace(const QString& fileName)
{
    // These are matched as file-name prefixes, so each entry covers every file that starts with
    // it.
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
    // Cleared before registering, so a later call returns early.
    remainingFolder().clear();
    platform::ui::FontLoader::registerFolder(folder);
}

void AppFonts::registerRemainingAfterFirstFrame()
{
    // Without a QCoreApplication there is nothing to attach the callback to, so nothing is
    // scheduled; registerRemainingFaces can still be called directly.
    if (remainingFolder().isEmpty() || !QCoreApplication::instance()) {
        return;
    }
    platform::ui::FirstFrame::watch();
    platform::ui::FirstFrame::after(QCoreApplication::instance(), [] { AppFonts::registerRemainingFaces(); });
}

}  // namespace plenora
