/*
 * Checks that a ThemeController built over a SystemBrightness that listens on a private session
 * bus follows the SettingChanged signals of a fake settings portal. The portal runs its own
 * dbus-daemon, reads the bus address from the daemon's first line of output, opens a named
 * connection and claims the portal's service name; the test skips when any of that fails. The test
 * then checks four things: the habits page turns dark, a CrossFade overlay appears and then goes
 * away, other keys and namespaces are ignored, and value 0 brings back the starting light text
 * colour. It is built only when PLENORA_HAVE_DBUS is defined.
 */
#include "ux_fixture.h"

#include "core/theme/app_colors.h"
#include "core/theme/theme_controller.h"
#include "features/habits/habits_screen.h"
#include "platform/ui/brightness.h"
#include "platform/ui/cross_fade.h"
#include "platform/ui/system_brightness.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#if defined(PLENORA_HAVE_DBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

namespace plenora::test {
namespace {

#if defined(PLENORA_HAVE_DBUS)
// A private D-Bus bus with a stand-in for the desktop's settings portal, which announces
// setting changes the way the real one does.
class FakePortal {
public:
    FakePortal()
    {
        // Without dbus-daemon on PATH, ok_ stays false and the test skips instead of failing.
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty()) {
            return;
        }
        // With --nofork the started process is the daemon itself, so kill() in the destructor ends
        // it; --print-address writes the bus address to stdout.
        process_.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        // Waits up to 5000 ms for the address line; a daemon that prints nothing leaves ok_ false.
        if (!process_.waitForStarted() || !process_.waitForReadyRead(5000)) {
            return;
        }
        // trimmed() drops the trailing newline so connectToBus gets the bare address.
        address_ = QString::fromUtf8(process_.readLine()).trimmed();
        QDBusConnection bus = QDBusConnection::connectToBus(address_, QStringLiteral("fakePortal"));
        ok_ = bus.isConnected() && bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }
    ~FakePortal()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("fakePortal"));
        process_.kill();
        process_.waitForFinished();
    }
    bool ok() const { return ok_; }
    QString address() const { return address_; }

    // The value is wrapped in a QDBusVariant so it travels as a variant holding a uint, the shape
    // of a SettingChanged argument.
    void settingChanged(const QString& ns, const QString& key, uint value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << ns << key << QVariant::fromValue(QDBusVariant(QVariant::fromValue(value)));
        // Looks up, by name, the connection opened in the constructor.
        QDBusConnection(QStringLiteral("fakePortal")).send(signal);
    }

private:
    QProcess process_;
    QString address_;
    bool ok_ = false;
};

TEST_F(RouterViewTest, TheDesktopsColourSchemeSwitchesTheShownPageLiveWithABlend)
{
    FakePortal portal;
    if (!portal.ok()) {
        GTEST_SKIP() << "no dbus-daemon here";
    }
    std::unique_ptr<platform::ui::SystemBrightness> system = platform::ui::SystemBrightness::onBus(portal.address());
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->brightness(), Brightness::light);  // no portal answers the first read
    // Parented to qApp, not the window, so TearDown does not destroy it; the test deletes it at
    // the end.
    auto* controller = new ThemeController(qApp, system.get());
    tapSection(4);
    auto* habits = current<HabitsScreen>();
    ASSERT_NE(habits, nullptr);
    // Lets the page take the current brightness before the light text colour is captured.
    QApplication::processEvents();
    EXPECT_EQ(platform::ui::brightnessOf(habits), Brightness::light);
    const QColor lightText = habits->palette().color(QPalette::WindowText);

    portal.settingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
    // Polls because the signal arrives asynchronously over the bus.
    ASSERT_TRUE(waitUntil([&] { return controller->brightness() == Brightness::dark; }));
    EXPECT_EQ(platform::ui::brightnessOf(habits), Brightness::dark);
    EXPECT_NE(habits->palette().color(QPalette::WindowText), lightText);
    // The old look lies over the window and fades out within the switch's time.
    auto* fade = window->findChild<platform::ui::CrossFade*>();
    ASSERT_NE(fade, nullptr);
    EXPECT_TRUE(waitUntil([&] { return window->findChild<platform::ui::CrossFade*>() == nullptr; },
                          std::chrono::milliseconds(2000)));

    // Other settings are not the colour scheme; "no preference" (0) reads as light.
    portal.settingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 2);
    // Only the namespace differs from a real colour-scheme change, so the controller staying dark
    // shows both the key and the namespace are checked.
    portal.settingChanged(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 2);
    QTest::qWait(100);  // a quiet time: the signals come over the bus, not through a queue here
    EXPECT_EQ(controller->brightness(), Brightness::dark);
    portal.settingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 0);
    ASSERT_TRUE(waitUntil([&] { return controller->brightness() == Brightness::light; }));
    // Light again restores exactly the colour captured at the start.
    EXPECT_EQ(habits->palette().color(QPalette::WindowText), lightText);
    delete controller;
}
#endif

}  // namespace
}  // namespace plenora::test
