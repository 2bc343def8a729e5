#pragma once

#include "core/theme/app_colors.h"
#include "platform/state/provider.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

namespace gallery {

struct Scene {
    QString name;
    QSize size;
    std::function<QWidget*(plenora::Brightness)> build;
    std::function<void(QWidget*)> afterShow;  // e.g. opens a sheet once the page stands
    int settleMs = 500;
};

QList<Scene> scenes();
// The mind-games pages.
QList<Scene> gameScenes();
// The canvas editor and its sheets.
QList<Scene> canvasScenes();
// The planner pages.
QList<Scene> plannerScenes();
// The meals page.
QList<Scene> mealScenes();
// The update banner with an error, and the study page's list.
QList<Scene> statusScenes();

// The container the scenes that read or write data share: a database in a temporary folder.
plenora::platform::ProviderContainer& sceneContainer();
// Closes that database; main calls it before the application goes.
void releaseSceneContainer();

}  // namespace gallery
