#include "platform/system/image_picker.h"

#include "platform/system/failure.h"
#include "platform/system/folders.h"
#include "platform/system/uuid.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

#include <QCoroSignal>

#include <algorithm>

namespace plenora::platform {

namespace {
QMutex& mutex()
{
    static QMutex m;
    return m;
}
std::shared_ptr<ImagePicker>& current()
{
    static std::shared_ptr<ImagePicker> p;
    return p;
}
}  // namespace

ImagePicker& ImagePicker::instance()
{
    QMutexLocker lock(&mutex());
    if (!current()) {
        current() = std::make_shared<DialogImagePicker>();
    }
    return *current();
}

std::shared_ptr<ImagePicker> ImagePicker::install(std::shared_ptr<ImagePicker> picker)
{
    QMutexLocker lock(&mutex());
    auto old = std::move(current());
    current() = std::move(picker);
    return old;
}

QString ImagePicker::copiesFolder() { return QDir(Folders::appSupport()).filePath(QStringLiteral("picked_images")); }

QString ImagePicker::storeCopy(const QString& source, const QString& folder, ImagePickOptions options)
{
    QImageReader reader(source);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        throw Failure(QStringLiteral("No se pudo leer la imagen elegida."));
    }
    if (options.maxWidth && *options.maxWidth > 0 && image.width() > *options.maxWidth) {
        image = image.scaledToWidth(*options.maxWidth, Qt::SmoothTransformation);
    }
    if (!QDir().mkpath(folder)) {
        throw Failure(QStringLiteral("No se pudo guardar la copia de la imagen."));
    }
    const bool alpha = image.hasAlphaChannel();
    const QString name = uuidV4() + (alpha ? QStringLiteral(".png") : QStringLiteral(".jpg"));
    const QString path = QDir(folder).filePath(name);
    const int quality = options.imageQuality ? std::clamp(*options.imageQuality, 0, 100) : -1;
    if (!image.save(path, alpha ? "PNG" : "JPG", quality)) {
        QFile::remove(path);
        throw Failure(QStringLiteral("No se pudo guardar la copia de la imagen."));
    }
    return path;
}

QCoro::Task<std::optional<QString>> DialogImagePicker::pickImage(QWidget* context, ImagePickOptions options)
{
    QWidget* window = context ? context->window() : nullptr;
    QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (start.isEmpty() || !QDir(start).exists()) {
        start = QDir::homePath();
    }
    QPointer<QFileDialog> dialog = new QFileDialog(window, QStringLiteral("Elegir foto"), start);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters({QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.webp *.bmp *.gif)"),
                            QStringLiteral("Todos los archivos (*)")});
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Nombre:"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog) {
        co_return std::nullopt;
    }
    const QStringList chosen = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != QDialog::Accepted || chosen.isEmpty()) {
        co_return std::nullopt;
    }
    co_return storeCopy(chosen.first(), copiesFolder(), options);
}

}  // namespace plenora::platform
