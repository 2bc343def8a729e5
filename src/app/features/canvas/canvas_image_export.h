#pragma once

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

class QDateTime;
class QWidget;

namespace plenora {

// What an export left behind.
struct CanvasExport {
    QImage image;         // the page area, one pixel per logical pixel, RGBA
    qsizetype byteCount;  // its raw RGBA bytes
    QString filePath;     // the PNG written, empty when the write failed
};

// The export of a page area as a PNG into the "Plenora" folder of the Pictures folder: rendered
// on the UI thread, encoded and written off it, one export at a time (so that two never pick the
// same free name).
class CanvasImageExport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Renders `area` and writes it under a name made of `title` and the time. None when the area
    // is not shown or an export is still being written.
    QCoro::Task<std::optional<CanvasExport>> run(QWidget* area, QString title);

    // The file name of an export: a safe form of the title and the time, ".png".
    static QString fileName(const QString& title, const QDateTime& when);

private:
    bool exporting_ = false;
};

}  // namespace plenora
