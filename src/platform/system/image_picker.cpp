/*
 * Lets the user choose an image in a Qt file dialog laid out in Spanish, and keeps a re-encoded
 * copy of it under the application-support folder. A single process-wide picker serves every
 * caller; it is made on first use as a DialogImagePicker and can be replaced through install.
 * pickImage opens a window-modal dialog, awaits its finished signal and passes the chosen path to
 * storeCopy. storeCopy decodes the image within the requested width and saves it under a fresh
 * UUID name, as PNG when it has an alpha channel and JPEG otherwise. Failures raise Failure, and a
 * cancel gives none.
 */
#include "platform/system/image_picker.h"

#include "platform/system/failure.h"
#include "platform/system/folders.h"
#include "platform/system/image_reading.h"
#include "platform/system/uuid.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QSplitter>
#include <QTreeView>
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
// The installed picker; it stays empty until instance() or install() fills it.
std::shared_ptr<ImagePicker>& current()
{
    static std::shared_ptr<ImagePicker> p;
    return p;
}
// The file dialog's columns in Spanish: its own texts come from Qt's translations, but the type
// names and dates of its file list follow the system's language.
class SpanishFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only the horizontal display texts are replaced; other sections, orientations and roles
        // come from the source model.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            switch (section) {
            case 0: return QStringLiteral("Nombre");
            case 1: return QStringLiteral("Tamaño");
            case 2: return QStringLiteral("Tipo");
            case 3: return QStringLiteral("Fecha de modificación");
            default: break;
            }
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        // Column 0 (the name), other roles and a source that is not a QFileSystemModel keep the
        // model's own data.
        if (!files || role != Qt::DisplayRole || index.column() < 1 || index.column() > 3) {
            return QIdentityProxyModel::data(index, role);
        }
        const QFileInfo info = files->fileInfo(mapToSource(index));
        const QLocale spanish(QLocale::Spanish, QLocale::Spain);
        switch (index.column()) {
        // Folders show no size; files get a 1024-based size with one decimal, so 1,536 bytes shows
        // as one and a half kilobytes.
        case 1: return info.isDir() ? QString() : spanish.formattedDataSize(info.size(), 1, QLocale::DataSizeTraditionalFormat);
        case 2: return typeName(info);
        default: return spanish.toString(info.lastModified(), QStringLiteral("d MMM yyyy H:mm"));
        }
    }

    static QString typeName(const QFileInfo& info)
    {
        if (info.isDir()) {
            return QStringLiteral("Carpeta");
        }
        // The suffix is lowered first, so "PHOTO.JPG" matches jpg; "a.tar.gz" gives "Archivo GZ",
        // and a name with no suffix gives "Archivo".
        const QString suffix = info.suffix().toLower();
        if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) {
            return QStringLiteral("Imagen JPEG");
        }
        if (suffix == QLatin1String("png") || suffix == QLatin1String("gif") || suffix == QLatin1String("bmp")) {
            return QStringLiteral("Imagen ") + suffix.toUpper();
        }
        if (suffix == QLatin1String("webp")) {
            return QStringLiteral("Imagen WebP");
        }
        return suffix.isEmpty() ? QStringLiteral("Archivo") : QStringLiteral("Archivo ") + suffix.toUpper();
    }
};

}  // namespace

ImagePicker& ImagePicker::instance()
{
    QMutexLocker lock(&mutex());
    // The default picker is made here on first use, under the same lock that install takes.
    if (!current()) {
        current() = std::make_shared<DialogImagePicker>();
    }
    return *current();
}

std::shared_ptr<ImagePicker> ImagePicker::install(std::shared_ptr<ImagePicker> picker)
{
    // Returns the replaced picker so a test can put it back afterward.
    QMutexLocker lock(&mutex());
    auto old = std::move(current());
    current() = std::move(picker);
    return old;
}

QString ImagePicker::copiesFolder() { return QDir(Folders::appSupport()).filePath(QStringLiteral("picked_images")); }

QString ImagePicker::storeCopy(const QString& source, const QString& folder, ImagePickOptions options)
{
    QImageReader reader(source);
    // Decoded at most the width asked (its height as long as its proportions make it).
    constexpr int kAnyLength = 1 << 24;
    // Example: maxWidth 800 asks for at most 800 × 16,777,216; with no maxWidth, or a value of 0
    // or less, the width is 16,777,216, which is no practical limit.
    const int width = options.maxWidth && *options.maxWidth > 0 ? *options.maxWidth : kAnyLength;
    const QImage image = readImageWithin(reader, QSize(width, kAnyLength));
    if (image.isNull()) {
        throw Failure(QStringLiteral("No se pudo leer la imagen elegida."));
    }
    // The copies folder is created on demand, together with any missing parents.
    if (!QDir().mkpath(folder)) {
        throw Failure(QStringLiteral("No se pudo guardar la copia de la imagen."));
    }
    const bool alpha = image.hasAlphaChannel();
    // A fresh UUID name keeps copies of the same file from overwriting each other; PNG keeps
    // transparency, and JPEG is used otherwise.
    const QString name = uuidV4() + (alpha ? QStringLiteral(".png") : QStringLiteral(".jpg"));
    const QString path = QDir(folder).filePath(name);
    // Quality is held to 0..100, so 120 becomes 100; no value gives -1, Qt's default quality.
    const int quality = options.imageQuality ? std::clamp(*options.imageQuality, 0, 100) : -1;
    if (!image.save(path, alpha ? "PNG" : "JPG", quality)) {
        // A half-written file is removed so that no unreadable copy stays in the folder.
        QFile::remove(path);
        throw Failure(QStringLiteral("No se pudo guardar la copia de la imagen."));
    }
    return path;
}

QFileDialog* DialogImagePicker::makeDialog(QWidget* window, const QString& start)
{
    auto* dialog = new QFileDialog(window, QStringLiteral("Elegir foto"), start);
    dialog->setWindowTitle(QStringLiteral("Elegir foto"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters({QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.webp *.bmp *.gif)"),
                            QStringLiteral("Todos los archivos (*)")});
    // Window-modal, it blocks only its parent window; open() returns at once, so the caller awaits
    // finished instead.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Nombre:"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    // The toolkit's own dialog (the system's, where there is one, speaks the system's language).
    dialog->setProxyModel(new SpanishFileColumns(dialog));
    dialog->setViewMode(QFileDialog::Detail);
    // The tree view and the splitter are found by object name inside Qt's own dialog; when either
    // is not found, that part keeps Qt's layout.
    if (auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // The name takes the room left; the other columns are as wide as what they show.
        list->header()->setStretchLastSection(false);
        list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < 4; ++c) {
            list->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        }
    }
    if (auto* split = dialog->findChild<QSplitter*>(QStringLiteral("splitter"))) {
        split->setSizes({170, 600});  // the places at the left read whole
    }
    if (window) {
        // The dialog is 80 pixels smaller than the window, held between 560×380 and 900×600: a
        // 1280×800 window gives 900×600, and a 600×400 one gives 560×380.
        dialog->resize(std::clamp(window->width() - 80, 560, 900), std::clamp(window->height() - 80, 380, 600));
    } else {
        dialog->resize(760, 480);
    }
    return dialog;
}

QCoro::Task<std::optional<QString>> DialogImagePicker::pickImage(QWidget* context, ImagePickOptions options)
{
    QWidget* window = context ? context->window() : nullptr;
    // Starts in the pictures folder, or in the home folder when there is no pictures folder or it
    // does not exist.
    QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (start.isEmpty() || !QDir(start).exists()) {
        start = QDir::homePath();
    }
    // Held by a QPointer, so if the dialog is deleted while open (for example with its parent
    // window) the pointer reads as null and never dangles.
    QPointer<QFileDialog> dialog = makeDialog(window, start);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    // The dialog was destroyed during the wait; this is treated as a cancel.
    if (!dialog) {
        co_return std::nullopt;
    }
    const QStringList chosen = dialog->selectedFiles();
    // The selection is read before deletion is queued; deleteLater is used because the finished
    // signal may still be in the middle of its emission.
    dialog->deleteLater();
    if (result != QDialog::Accepted || chosen.isEmpty()) {
        co_return std::nullopt;
    }
    // Only an accepted dialog with a chosen file gets here; a Failure from storeCopy propagates to
    // the awaiting caller.
    co_return storeCopy(chosen.first(), copiesFolder(), options);
}

}  // namespace plenora::platform
