// What a start reads or makes for the first screen and keeps for the next one: the pictures of
// the style sheet's icons and the shapes of the icons drawn from SVG files in the cache folder,
// and the desktop's light or dark setting read over a bus connection made beside the rest of
// the start.
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "platform/system/folders.h"
#include "platform/ui/icon_loader.h"
#include "platform/ui/system_brightness.h"
#include "support/await.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#if defined(PLENORA_HAVE_DBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

#include <atomic>

#include <gtest/gtest.h>

using namespace plenora;
using platform::ui::Brightness;

namespace {

QStringList imageFiles(const QString& sheet)
{
    static const QRegularExpression url(QStringLiteral("image: url\\(([^)]*)\\)"));
    QStringList files;
    for (auto it = url.globalMatch(sheet); it.hasNext();) {
        files.append(it.next().captured(1));
    }
    return files;
}

QImage plain(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

TEST(StartupReuse, TheStyleSheetsIconsAreDrawnIntoTheCacheFolderOncePerIconAndColour)
{
    test::TempDir cache;
    platform::Folders::setCacheForTesting(cache.path());
    const QString light = AppTheme::styleSheet(AppTheme::build(Brightness::light));
    const QString again = AppTheme::styleSheet(AppTheme::build(Brightness::light));
    const QString dark = AppTheme::styleSheet(AppTheme::build(Brightness::dark));
    platform::Folders::setCacheForTesting({});

    // The drop-down arrow, the tick, and the two chevrons of a tab bar's scroll buttons.
    const QStringList lightFiles = imageFiles(light);
    ASSERT_EQ(lightFiles.size(), 4) << light.toStdString();
    EXPECT_EQ(imageFiles(again), lightFiles);
    const QString folder = QDir(cache.path()).filePath(QStringLiteral("style-icons"));
    for (const QString& file : lightFiles) {
        EXPECT_EQ(QFileInfo(file).absolutePath(), folder) << file.toStdString();
    }
    // The arrow and the chevrons take the text colour, the tick is ink in both: seven pictures.
    const QStringList darkFiles = imageFiles(dark);
    ASSERT_EQ(darkFiles.size(), 4);
    EXPECT_NE(darkFiles[0], lightFiles[0]);
    EXPECT_EQ(darkFiles[1], lightFiles[1]);
    EXPECT_NE(darkFiles[2], lightFiles[2]);
    EXPECT_NE(darkFiles[3], lightFiles[3]);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 7);

    // Each is the icon as drawn in its colour at twice its size.
    const struct {
        QString file;
        const char* icon;
        QColor colour;
        int size;
    } cases[] = {{lightFiles[0], "keyboard_arrow_down", AppColors::ink, 18},
                 {darkFiles[0], "keyboard_arrow_down", AppColors::cream, 18},
                 {lightFiles[1], "check", AppColors::ink, 16},
                 {lightFiles[2], "chevron_left", AppColors::ink, 20},
                 {darkFiles[3], "chevron_right", AppColors::cream, 20}};
    for (const auto& c : cases) {
        const QImage stored(c.file);
        const QImage drawn = platform::ui::IconLoader::pixmap(QString::fromLatin1(c.icon), c.colour, c.size, 2.0).toImage();
        ASSERT_FALSE(drawn.isNull()) << c.icon;
        EXPECT_EQ(stored.size(), QSize(2 * c.size, 2 * c.size)) << c.icon;
        EXPECT_EQ(plain(stored), plain(drawn)) << c.icon;
    }
}

TEST(StartupReuse, IconShapesAreKeptInTheCacheFolderAndReadFromThereByALaterStart)
{
    using platform::ui::IconLoader;
    if (!IconLoader::sourcePath(QStringLiteral("check")).endsWith(QLatin1String(".svg")) ||
        !IconLoader::exists(QStringLiteral("check"))) {
        GTEST_SKIP() << "icons not drawn from SVG files here";
    }
    test::TempDir cache;
    platform::Folders::setCacheForTesting(cache.path());
    const QDir folder(QDir(cache.path()).filePath(QStringLiteral("icon-masks")));
    const auto draw = [](const QColor& colour) {
        IconLoader::forgetDrawnForTesting();  // as in a new start: only the cache folder is left
        return plain(IconLoader::pixmap(QStringLiteral("check"), colour, 21, 1.0).toImage());
    };

    const QImage first = draw(QColor(20, 120, 60));
    ASSERT_FALSE(first.isNull());
    const QStringList files = folder.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1) << "one shape per icon and size";
    const QString file = folder.filePath(files.first());

    // Read back, in any colour, the same as drawn from the file.
    EXPECT_EQ(draw(QColor(20, 120, 60)), first);
    const QImage red = draw(QColor(200, 30, 40));
    EXPECT_EQ(red.convertToFormat(QImage::Format_Alpha8), first.convertToFormat(QImage::Format_Alpha8));
    int opaque = 0;
    for (int y = 0; y < red.height(); ++y) {
        for (int x = 0; x < red.width(); ++x) {
            if (qAlpha(red.pixel(x, y)) == 255) {
                ++opaque;
                EXPECT_EQ(red.pixel(x, y), qRgb(200, 30, 40));
            }
        }
    }
    EXPECT_GT(opaque, 4);
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 1) << "the colour is not part of the shape";

    // What the file holds is what is drawn: a shape changed in the file shows.
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadWrite));
    QByteArray bytes = stored.readAll();
    const qsizetype header = bytes.size() - 21 * 21;
    ASSERT_GT(header, 0);
    bytes.replace(header, 21 * 21, QByteArray(21 * 21, '\xff'));
    stored.seek(0);
    stored.write(bytes);
    stored.close();
    const QImage filled = draw(Qt::black);
    EXPECT_EQ(filled.pixel(0, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(filled.pixel(20, 20), qRgba(0, 0, 0, 255));

    // A file that is not a whole shape is passed over: the icon is drawn from its SVG again
    // and the file made anew.
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stored.write("PLN");
    stored.close();
    EXPECT_EQ(draw(QColor(20, 120, 60)), first);
    EXPECT_GT(QFileInfo(file).size(), 21 * 21);
    EXPECT_EQ(draw(QColor(20, 120, 60)), first);

    platform::Folders::setCacheForTesting({});
    IconLoader::forgetDrawnForTesting();
}

#if defined(PLENORA_HAVE_DBUS)
// The desktop's settings portal on a private bus, answering reads of the colour scheme from a
// thread of its own (the program reads the setting with a blocking call).
class PortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint scheme = 0;
    std::atomic<int> reads{0};
public slots:
    QDBusVariant Read(const QString& ns, const QString& key)
    {
        ++reads;
        const uint value = ns == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme")
                               ? scheme
                               : 0u;
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(value))));
    }
};

class FakePortal {
public:
    explicit FakePortal(uint scheme)
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            return;
        }
        process_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!process_.waitForStarted() || !process_.waitForReadyRead(5000)) {
            return;
        }
        address_ = QString::fromUtf8(process_.readLine()).trimmed();
        QDBusConnection bus = QDBusConnection::connectToBus(address_, QStringLiteral("fakePortal"));
        settings_.scheme = scheme;
        thread_.start();
        settings_.moveToThread(&thread_);
        ok_ = bus.isConnected() && bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")) &&
              bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &settings_,
                                 QDBusConnection::ExportAllSlots);
    }
    ~FakePortal()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("fakePortal"));
        thread_.quit();
        thread_.wait();
        process_.kill();
        process_.waitForFinished();
    }
    bool ok() const { return ok_; }
    int reads() const { return settings_.reads; }
    QString address() const { return address_; }

    void settingChanged(uint value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
        QDBusConnection(QStringLiteral("fakePortal")).send(signal);
    }

private:
    QProcess process_;
    QThread thread_;
    PortalSettings settings_;
    QString address_;
    bool ok_ = false;
};

// The one test of this program that uses the session bus: the bus is the fake portal's.
TEST(StartupReuse, TheDesktopsSettingIsReadOverTheSessionBusConnectedBesideTheStart)
{
    FakePortal portal(1);  // prefers dark
    if (!portal.ok()) {
        GTEST_SKIP() << "no dbus-daemon here";
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", portal.address().toUtf8());
    platform::ui::SystemBrightness::connectInBackground();
    platform::ui::SystemBrightness::connectInBackground();  // once is enough; again does nothing
    platform::ui::SystemBrightness& system = platform::ui::SystemBrightness::instance();
    EXPECT_EQ(system.brightness(), Brightness::dark);
    // Read once, on the connecting thread; the UI thread took that answer.
    EXPECT_EQ(portal.reads(), 1);
    system.refresh();
    EXPECT_EQ(portal.reads(), 2);
    EXPECT_EQ(system.brightness(), Brightness::dark);
    // The portal's change notices are followed on that connection.
    portal.settingChanged(2);
    EXPECT_TRUE(test::waitUntil([&] { return system.brightness() == Brightness::light; }));
}
#endif

}  // namespace

#if defined(PLENORA_HAVE_DBUS)
#include "startup_reuse_test.moc"
#endif
