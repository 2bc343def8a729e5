#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace plenora::platform::ui {

enum class IconStyle { rounded, outlined, sharp };

// Material Symbols icons by name ("arrow_back", "home"), drawn in a colour at a size in logical
// pixels. The icons are the SVG files of data/lumen_assets/icons/<style>/<name>.svg; an unknown
// name gives an empty picture and one debug line. A shape drawn from its file is kept in the
// cache folder (icon-masks/) and read from there by later starts.
class IconLoader {
public:
    // The folder that holds the <style> folders; by default data/lumen_assets/icons beside the
    // running program.
    static void setFolder(const QString& folder);
    static QString folder();
    // Forgets the shapes and pictures drawn so far in this process (not those in the cache folder).
    static void forgetDrawnForTesting();

    static bool exists(const QString& name, IconStyle style = IconStyle::rounded);
    // The file the icon is drawn from; empty for a name no icon can have.
    static QString sourcePath(const QString& name, IconStyle style = IconStyle::rounded);
    // The icon drawn at size × dpr device pixels.
    static QPixmap pixmap(const QString& name, const QColor& color, double size, qreal dpr = 1.0,
                          IconStyle style = IconStyle::rounded);
    // The icon with pictures for 1× and 2× screens.
    static QIcon icon(const QString& name, const QColor& color, double size, IconStyle style = IconStyle::rounded);
    // Draws the icon into rect at the painter's resolution.
    static void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color,
                      IconStyle style = IconStyle::rounded);
};

}  // namespace plenora::platform::ui
