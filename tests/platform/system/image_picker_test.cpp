// The photo picker's file dialog reads Spanish, whatever the language of the system.
#include "platform/system/image_picker.h"
#include "platform/ui/qt_translations.h"
#include "support/temp_dir.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace plenora::platform {
namespace {

TEST(ImagePickerDialog, TitleColumnsTypesAndDatesAreSpanish)
{
    // The Spanish translations go onto qApp before the dialog is built, so both the dialog's own
    // strings and Qt's are Spanish.
    ui::QtTranslations::installSpanish(qApp);
    test::TempDir dir;
    // A folder and a JPEG file give two rows whose type column reads differently: "Carpeta" and
    // "Imagen JPEG".
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Viajes")));
    const QString photo = dir.file(QStringLiteral("playa.jpg"));
    {
        QFile f(photo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // At 2048 bytes the size column shows about 2.0 KiB, written with a Spanish decimal comma,
        // hence the "2,0" check further down.
        f.write(QByteArray(2048, 'x'));
        f.close();
        // The file is reopened because QFile::setFileTime works only on an open file.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A fixed modification time gives a known text to expect in the date column.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 17), QTime(9, 5)), QFileDevice::FileModificationTime));
    }
    QWidget window;
    // The window is made wide so the dialog's width, taken from its parent, can be checked at the
    // end.
    window.resize(1280, 800);
    std::unique_ptr<QFileDialog> dialog(DialogImagePicker::makeDialog(&window, dir.path()));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Elegir foto"));
    dialog->show();
    // Headers and cells are read through the proxy set over the QFileSystemModel; rows found in
    // the source model are mapped into it.
    auto* columns = dialog->proxyModel();
    ASSERT_TRUE(columns) << "the toolkit's own dialog takes the Spanish columns";
    auto* files = qobject_cast<QFileSystemModel*>(columns->sourceModel());
    ASSERT_TRUE(files);
    QStringList headers;
    for (int c = 0; c < 4; ++c) {
        headers << columns->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Nombre"), QStringLiteral("Tamaño"), QStringLiteral("Tipo"),
                                    QStringLiteral("Fecha de modificación")}));
    const QModelIndex jpg = columns->mapFromSource(files->index(photo));
    const QModelIndex folder = columns->mapFromSource(files->index(dir.file(QStringLiteral("Viajes"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return jpg.isValid() && folder.isValid(); }));
    // Reads the display text of another column in the same row, through the proxy, as the dialog
    // shows it.
    auto cell = [&](const QModelIndex& row, int column) {
        return columns->data(row.siblingAtColumn(column), Qt::DisplayRole).toString();
    };
    EXPECT_EQ(cell(jpg, 2), QStringLiteral("Imagen JPEG"));
    EXPECT_EQ(cell(folder, 2), QStringLiteral("Carpeta"));
    EXPECT_EQ(cell(jpg, 3), QStringLiteral("17 dic 2026 9:05"));
    // Only "2,0" is required, so the wording of the unit stays up to the translation.
    EXPECT_TRUE(cell(jpg, 1).contains(QStringLiteral("2,0"))) << cell(jpg, 1).toStdString();
    // Qt's own parts come from its Spanish translation.
    auto* up = dialog->findChild<QToolButton*>(QStringLiteral("toParentButton"));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->toolTip(), QStringLiteral("Directorio superior"));
    // Sized to the window, wide enough for its four columns.
    EXPECT_GE(dialog->width(), 760);
}

}  // namespace
}  // namespace plenora::platform
